#include "IoTestSupport.h"

#include "io/TextImport.h"

using namespace ostrel;
using namespace ostrel::iotest;

TEST(TextImport, FirstLineChoosesTheReaderWithoutRegardToCase) {
    struct Case {
        const char* line;
        TextFileKind kind;
    };
    const Case cases[] = {
        {"ZorAredo.dat_4.0", TextFileKind::ForwardModel}, {"zoraredo.DAT_4.0", TextFileKind::ForwardModel},
        {"ZORAREDO.DAT_2.7", TextFileKind::ForwardModel}, {"VadUzeroVivIzov.dat", TextFileKind::AdHocBeds},
        {"vaduzerovivizov.dat", TextFileKind::AdHocBeds}, {"ZorAredo.dat_4.0 ", TextFileKind::None},
        {"ZorAredo.dat_4.1", TextFileKind::None},         {"", TextFileKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFileKindOf(QString::fromLatin1(c.line)), c.kind) << '"' << c.line << '"';
}

TEST(TextImport, CancelledDialogDoesNothing) {
    ModelState m = DefaultLikeModel();
    PlotMarks marks{true, true, false};
    const QString before = Fingerprint(m, marks);
    ScriptedPlatform ui;
    const ImportResult result = ImportTextFile(m, marks, ui);
    EXPECT_FALSE(result.chosen);
    EXPECT_EQ(result.read, TextFileKind::None);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(Fingerprint(m, marks), before);
}

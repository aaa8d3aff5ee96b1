// Every reader opens only regular files: a named pipe chosen in a file dialog would block the window
// in open or read until something writes to it, and a folder or a device is no file to read. A
// refusal says why.

#include "IoTestSupport.h"
#include "SpecialFiles.h"

#include "gridsearch/InterimFile.h"
#include "io/OpenFile.h"
#include "io/Picture.h"
#include "io/TextImport.h"

using namespace ostrel;
using namespace ostrel::iotest;
using namespace ostrel::filetest;

TEST(OpenFile, OnlyARegularFileIsOpened) {
    Fifo fifo;
    ASSERT_TRUE(fifo.Made());
    QTemporaryDir dir;
    const QString text = WriteFile(dir, QStringLiteral("plain.txt"), "some text\n");
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(text, link));
    const QString missing = QStringLiteral("there is no such file or folder");
    const struct {
        QString path;
        QString reason; // empty: opened
    } cases[] = {{text, {}},
                 {link, {}},
                 {fifo.Path(), kNotARegularFile},
                 {fifo.Folder(), kNotARegularFile},
                 {"/dev/null", kNotARegularFile},
                 {dir.filePath("missing.txt"), missing},
                 {QString(), missing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QFile file;
        bool opened = false;
        QString reason;
        EXPECT_LT(Elapsed([&] { opened = OpenRegularFile(file, c.path, &reason); }), kAtOnceMs);
        EXPECT_EQ(opened, c.reason.isEmpty());
        EXPECT_EQ(file.isOpen(), opened);
        EXPECT_EQ(reason, c.reason);
        if (opened) {
            EXPECT_EQ(file.readAll(), QByteArray("some text\n"));
        }
    }
}

TEST(OpenFile, EveryReaderGivesItsOwnMessageForAPipeAtOnce) {
    Fifo fifo;
    ASSERT_TRUE(fifo.Made());
    ScriptedPlatform ui;
    ScopedPlatform scoped(ui);

    // File > Import Text File: a model text file or ad hoc beds.
    ModelState m = DefaultLikeModel();
    m.dbeds = true; // Resume Grid Search asks for ad hoc beds first
    PlotMarks marks;
    const QString before = Fingerprint(m, marks);
    ui.openFiles = {fifo.Path(), fifo.Path()};
    EXPECT_LT(Elapsed([&] { ImportTextFile(m, marks, ui); }), kAtOnceMs);
    // Restore > Resume Grid Search: the interim file.
    GridSearchState search;
    EXPECT_LT(Elapsed([&] { EXPECT_FALSE(PrepareResume(search, m)); }), kAtOnceMs);
    EXPECT_EQ(ui.messages, (QStringList{kFileNotOpened, kFileNotOpened}));
    EXPECT_EQ(Fingerprint(m, marks), before);

    // File > Open > Picture.
    ui.messages.clear();
    ui.openFiles = {fifo.Path()};
    PictureShape shape;
    EXPECT_LT(Elapsed([&] { EXPECT_EQ(OpenPicture(m, shape, ui), PictureOpened::Failed); }), kAtOnceMs);
    EXPECT_EQ(ui.messages,
              QStringList{QStringLiteral("The picture \"%1\" could not be opened: it is not a regular "
                                         "file.")
                              .arg(fifo.Path())});
    EXPECT_TRUE(m.xSec.isNull());
}

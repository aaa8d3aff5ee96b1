/*
 * Checks that damaged or out-of-range model files and ad hoc bed files are refused with the
 * expected message and leave the target untouched. Valid text comes from ForwardModelText of
 * SmallModel or from the two-bed fixture. Each test then damages it by cutting off lines or by
 * rewriting one TAB-separated field or a whole line, and imports it through a ScriptedPlatform.
 * ExpectRefused takes a Fingerprint of the target model and marks before and after the import, so
 * even a partial write fails the test. Further tests cover an old-fault count of -1, which must
 * read back, and files that cannot be opened or have too many lines.
 */
#include "IoTestSupport.h"

#include "io/LineSplit.h"
#include "io/OpenFile.h"
#include "io/TextImport.h"

#include <functional>

using namespace ostrel;
using namespace ostrel::iotest;

namespace {

// A model whose file has every block: two segments (so a kink line), five beds, a marker, a
// particle path, an old fault and a surface.
ModelState SmallModel() {
    ModelState m = DefaultLikeModel();
    m.nr = 2;
    m.xyf(3) = {600.0, 300.0};
    // The segment's angle, slope and vertices must agree; the damage cases below rely on this to
    // produce the angle-against-vertices refusal.
    m.ramp(2) = -0.7853981633974483; // rising 45 degrees to its tip, as its vertices do
    m.rampSlope(2) = -1.0;
    m.slopeKink(1) = 2.0;
    m.e(1) = -300.0;
    m.n_ellipse = 1;
    m.ptperEllps = 2;
    m.nPP = 1;
    m.nPPsteps(1) = 2;
    m.nfaults = 1;
    // The old fault gets its full kOldFaultPoints points, which makes the long block that the cut
    // test skips through.
    for (Integer k = 1; k <= kOldFaultPoints; ++k)
        m.oldFaults(1, k) = {static_cast<double>(k), 1.0};
    m.nSurfVert = 2;
    m.surface(1) = {0.0, 480.0};
    m.surface(2) = {500.0, 480.0};
    return m;
}

// Lines are 0-based and fields 1-based: SetField(l, 2, 6, v) rewrites the sixth TAB-separated
// value on the file's third line. Splitting and joining on TAB leaves the other fields as they
// were.
void SetField(QStringList& lines, qsizetype line, qsizetype field, const QString& value) {
    QStringList fields = lines[line].split(QLatin1Char('\t'));
    fields[field - 1] = value;
    lines[line] = fields.join(QLatin1Char('\t'));
}

// The model and marks an import is tried on; a refused file must leave all of it as it was.
struct Target {
    // The target differs from a default model in several places (a digitized bed, a hidden bed,
    // x0), so a refused import that reset anything toward defaults would change the fingerprint.
    ModelState model = DefaultLikeModel();
    PlotMarks marks{true, false, true};
    Target() {
        model.nDbeds = 1;
        model.dBed(1).nVert = 2;
        model.defBeds(1, 2) = {4.0, 5.0};
        model.bed(3).shown = false;
        model.x0 = 42.0;
    }
};

// Imports text through File > Import Text File and expects it refused with the format message, or with
// the message that says why, where one is given (%1 the file).
void ExpectRefused(const QString& text, const std::string& what, const QString& why = QString()) {
    // Each call writes to its own temporary directory, which is removed when the call returns.
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("damaged.txt"), text.toUtf8());
    Target t;
    const QString before = Fingerprint(t.model, t.marks);
    ScriptedPlatform ui;
    ui.openFiles.push_back(path);
    const ImportResult result = ImportTextFile(t.model, t.marks, ui, TestStyles());
    // chosen is true because a file was picked; read is None because nothing was taken from it.
    EXPECT_TRUE(result.chosen) << what;
    EXPECT_EQ(result.read, TextFileKind::None) << what;
    // With no reason given, the generic format message is expected; with one, FileNotReadMessage
    // wraps the reason together with the path.
    EXPECT_EQ(ui.messages, QStringList{why.isEmpty() ? QStringLiteral("File chosen is not the correct format")
                                                     : FileNotReadMessage(path, why)})
        << what;
    EXPECT_EQ(Fingerprint(t.model, t.marks), before) << what;
}

// Every line, the last included, ends in a newline, so a cut file still ends with a complete line
// and fails only for the lines it lacks.
QString Joined(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

TEST(DamagedFile, ModelFileCutBeforeAnyExpectedLineIsRefused) {
    const QStringList lines = SplitLines(ForwardModelText(SmallModel(), {}));
    // The old-fault count line marks where the point block begins; that block is long enough that
    // trying a cut at every point would be slow.
    const qsizetype oldFault = lines.indexOf(QStringLiteral("number of old faults = 1"));
    ASSERT_GT(oldFault, 0);
    {
        Target t; // the whole file reads: the cuts below fail for being cut, nothing else
        ASSERT_EQ(ImportText(Joined(lines), t.model, t.marks), TextFileKind::ForwardModel);
    }
    for (qsizetype keep = 0; keep < lines.size(); ++keep) {
        // Inside the 500 points of the old fault, a cut after the first and before the last will do.
        if (keep > oldFault + 3 && keep < oldFault + 2 + kOldFaultPoints - 1)
            continue;
        // Keeping zero lines must give truly empty text, because joining an empty list would still
        // produce a single newline.
        ExpectRefused(keep == 0 ? QString() : Joined(lines.mid(0, keep)),
                      "kept " + std::to_string(keep) + " lines");
    }
}

TEST(DamagedFile, AdHocBedFileCutBeforeAnyExpectedLineIsRefused) {
    // The fixture's six lines are the header, the bed count 2, the first bed's count 2, its two
    // points, and the second bed's count 0. Cuts start at one line, since the empty file is
    // checked separately.
    const QStringList lines = SplitLines(ReadFixture(QStringLiteral("two_ad_hoc_beds.txt")));
    ASSERT_EQ(lines.size(), 6);
    for (qsizetype keep = 1; keep < lines.size(); ++keep)
        ExpectRefused(Joined(lines.mid(0, keep)), "kept " + std::to_string(keep) + " lines");
}

TEST(DamagedFile, CountsOutsideTheModelAndBadScalesAreRefused) {
    const QStringList model = SplitLines(ForwardModelText(SmallModel(), {}));
    // indexOf finds each label, and +1 moves to the count line below it. These indices are
    // 0-based, so a message that numbers lines from 1 names bedCount + 1.
    const qsizetype bedCount = model.indexOf(QStringLiteral("bed = 1")) + 1;
    const qsizetype pathCount = model.indexOf(QStringLiteral("particle path = 1")) + 1;
    const QStringList adHoc = SplitLines(ReadFixture(QStringLiteral("two_ad_hoc_beds.txt")));

    struct Case {
        const char* what;
        std::function<void(QStringList&)> damage;
        bool adHocFile = false;
        QString why = QString(); // the reason the message gives, where it gives one
    };
    // Each helper returns a lambda that holds its field and value by copy, so every case in the
    // table carries its damage as plain data.
    const auto line3 = [](qsizetype field, const char* value) {
        return [=](QStringList& l) { SetField(l, 2, field, QString::fromLatin1(value)); };
    };
    const auto line2 = [](qsizetype field, const char* value) {
        return [=](QStringList& l) { SetField(l, 1, field, QString::fromLatin1(value)); };
    };
    const auto whole = [](qsizetype line, const char* value) {
        return [=](QStringList& l) { l[line] = QString::fromLatin1(value); };
    };
    // Cases without a reason expect the generic format message. Cases with one give the exact
    // words the importer reports, with its 1-based line and value numbers. Turning the facing to
    // -1 contradicts the segments, so that refusal names segment 2's angle rather than the facing.
    const Case cases[] = {
        {"fault segments past the fault arrays", line3(6, "100")},
        {"negative fault segments", line3(6, "-1"), false,
         "its line 3 gives the fault -1 segments (value 6), and a fault has at least one"},
        {"no fault segment", line3(6, "0"), false,
         "its line 3 gives the fault 0 segments (value 6), and a fault has at least one"},
        {"a fault facing neither way", line2(7, "0"), false,
         "its line 2 gives the fault's facing as 0 (value 7), and a fault faces 1 (to the right) or -1 (to "
         "the "
         "left)"},
        {"a fault facing right twice over", line2(7, "2"), false,
         "its line 2 gives the fault's facing as 2 (value 7), and a fault faces 1 (to the right) or -1 (to "
         "the "
         "left)"},
        {"a fault facing left against its segments", line2(7, "-1"), false,
         "its line 10 gives segment 2 of the fault an angle (value 4) that runs another way than the segment "
         "runs from its vertex to the next"},
        {"the first segment's angle a half turn against its vertices",
         [](QStringList& l) { SetField(l, 8, 4, "2.617993877991494"); }, false,
         "its line 9 gives segment 1 of the fault an angle (value 4) that runs another way than the segment "
         "runs from its vertex to the next"},
        {"a propagation to slip ratio no model takes", line2(2, "1e300"), false,
         "its line 2 gives a propagation to slip ratio of 1e300 (value 2), beyond the largest a model takes "
         "(1000000000)"},
        {"an apical angle no zone has", line2(1, "-1e300"), false,
         "its line 2 gives the trishear zone a half apical angle of -1e300 radians (value 1), beyond any "
         "angle "
         "of a zone"},
        {"a segment angle against its vertices", [](QStringList& l) { SetField(l, 9, 4, "-1.2"); }, false,
         "its line 10 gives segment 2 of the fault an angle (value 4) that runs another way than the segment "
         "runs from its vertex to the next"},
        {"negative bed count", line3(1, "-1")},
        {"more beds than lines left", line3(1, "1000000000000")},
        {"markers past the marker array", line3(2, "3745")},
        {"negative marker count", line3(2, "-1")},
        {"points per marker past 24", line3(7, "25")},
        {"negative points per marker", line3(7, "-1")},
        {"particle paths past the path array", line3(8, "937")},
        {"negative particle paths", line3(8, "-2")},
        {"old faults past 34", line3(9, "35")},
        {"old faults below -1", line3(9, "-2")},
        {"surface past 2000 points", line2(8, "2001")},
        {"negative surface count", line2(8, "-1")},
        {"zero scale", line2(6, "0")},
        {"negative scale", line2(6, "-0.5")},
        {"infinite scale", line2(6, "1e999"), false,
         "value 6 of its line 2 is not a number, or too large a one"},
        {"an apical angle that is not a number", line2(1, "nan"), false,
         "value 1 of its line 2 is not a number, or too large a one"},
        {"a fault vertex that is not a number", [](QStringList& l) { SetField(l, 8, 2, "-NaN"); }, false,
         "value 2 of its line 9 is not a number, or too large a one"},
        {"scale that is not a number", line2(6, "abc")},
        {"negative bed vertices", whole(bedCount, "-1")},
        {"bed vertices that are not a number", whole(bedCount, "nan"), false,
         QStringLiteral("its line %1 is not a number, or too large a one").arg(bedCount + 1)},
        {"more bed vertices than lines left", whole(bedCount, "100000")},
        {"path points past 500", whole(pathCount, "501")},
        {"negative path points", whole(pathCount, "-1")},
        {"unknown version", whole(0, "ZorAredo.dat_3.0")},
        {"header followed by a blank", whole(0, "ZorAredo.dat_4.0 ")},
        {"header followed by a TAB", whole(0, "ZorAredo.dat_4.0\t")},
        {"ad hoc beds past 20", whole(1, "21"), true},
        {"negative ad hoc bed count", whole(1, "-1"), true},
        {"ad hoc points past 1000", whole(2, "1001"), true},
        {"negative ad hoc points", whole(5, "-1"), true},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy of the model or fixture lines, so one case's damage never
        // carries into the next.
        QStringList lines = c.adHocFile ? adHoc : model;
        c.damage(lines);
        ExpectRefused(Joined(lines), c.what, c.why);
    }
    ExpectRefused(QString(), "empty file");
    // The old layout gives no facing: its fault takes it from its first segment, and a second segment
    // that then runs another way than its angle is refused.
    QStringList old = SplitLines(ReadFixture(QStringLiteral("model_v27.txt")));
    SetField(old, 1, 3, QStringLiteral("0.7853981633974483")); // falling 45 degrees, the vertices rising
    // The target faces left, so a refusal must also leave that facing as it was.
    Target left;
    left.model.neg = -1;
    const QString before = Fingerprint(left.model, left.marks);
    QString reason;
    // Called directly on the lines rather than through a dialog, so the reason comes back through
    // the pointer instead of as a message.
    EXPECT_FALSE(ImportForwardModel(left.model, left.marks, old, TestStyles(), &reason));
    EXPECT_EQ(reason.toStdString(),
              "segment 2 of its fault runs from its vertex to the next another way than its "
              "angle (line 2, value 3) says");
    EXPECT_EQ(Fingerprint(left.model, left.marks), before);
}

TEST(DamagedFile, ModelWaitingForItsFaultReadsBack) {
    ModelState waiting = SmallModel();
    // An old-fault count of -1 is accepted, while the damage cases show that -2 is refused.
    waiting.nfaults = -1;
    Target t;
    ASSERT_EQ(ImportText(ForwardModelText(waiting, {}), t.model, t.marks), TextFileKind::ForwardModel);
    EXPECT_EQ(t.model.nfaults, -1);
    // The surface is written after the old-fault block and is still read, so a count of -1 does
    // not shift the reading of later lines.
    EXPECT_EQ(t.model.nSurfVert, 2);
}

TEST(DamagedFile, FileThatCannotBeOpenedOrIsPastTheShapeOfAModelFileIsReportedAndChangesNothing) {
    QTemporaryDir dir;
    Target t;
    const QString before = Fingerprint(t.model, t.marks);
    // A model file with more empty lines after it than a model text file has lines in all.
    const QString manyLines = dir.filePath(QStringLiteral("many lines.txt"));
    {
        QFile file(manyLines);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The header followed by one more empty line than the limit, so the line count alone is
        // what exceeds it.
        file.write(kModelHeader40.toUtf8() + QByteArray(kLargestModelFileLines + 1, '\n'));
    }
    const struct {
        QString path;
        QString why;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.txt")), QStringLiteral("there is no such file or folder")},
        {dir.path(), kNotARegularFile},
        {manyLines, QStringLiteral("it has more lines than a model text file (at most %1)")
                        .arg(kLargestModelFileLines)}};
    for (const auto& c : cases) {
        ScriptedPlatform ui;
        ui.openFiles.push_back(c.path);
        // No styles are passed, since none of these files gets as far as being read.
        const ImportResult result = ImportTextFile(t.model, t.marks, ui);
        EXPECT_TRUE(result.chosen);
        EXPECT_EQ(result.read, TextFileKind::None);
        EXPECT_EQ(ui.messages, QStringList{FileNotReadMessage(c.path, c.why)}) << c.path.toStdString();
    }
    // One fingerprint check after all three cases shows that none of them changed the model or the
    // marks.
    EXPECT_EQ(Fingerprint(t.model, t.marks), before);
}

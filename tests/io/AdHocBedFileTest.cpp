/*
 * Tests the ad hoc bed text format. DigitizedBedsText builds the file text, ExportDigitizedBeds
 * writes it to a path from a save dialog, and ImportTextFile or ImportText read it back into a
 * ModelState and its PlotMarks. ScriptedPlatform stands in for the user: queued paths answer the
 * save and open dialogs, and any messages are collected for checking. An import is expected to
 * change only the digitized beds, the dbeds flag and the PlotDigitizedBeds mark.
 */
#include "IoTestSupport.h"

#include "io/LineSplit.h"
#include "io/TextImport.h"

using namespace ostrel;
using namespace ostrel::iotest;

// Only the first nVert points of each bed are written. Bed 2 has a count of zero, so the point
// stored at its index 1 must not appear in the fixture text.
TEST(AdHocBedFile, TwoBedFileHasTheFixedLineLayout) {
    ModelState m;
    m.nDbeds = 2;
    m.dBed(1).nVert = 2;
    m.defBeds(1, 1) = {10.5, 20.0};
    m.defBeds(1, 2) = {-3.0, 4.25};
    m.dBed(2).nVert = 0;
    m.defBeds(2, 1) = {99.0, 99.0}; // not live
    EXPECT_EQ(DigitizedBedsText(m), ReadFixture(QStringLiteral("two_ad_hoc_beds.txt")));

    // A default model has no digitized beds, so its text is only the header line and a bed count
    // of zero.
    ModelState none;
    EXPECT_EQ(DigitizedBedsText(none), QStringLiteral("VadUzeroVivIzov.dat\n0\n"));
}

TEST(AdHocBedFile, ExportThenImportGivesBackThePointsInTheAdHocColour) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("beds.txt"));
    ModelState source;
    source.nDbeds = 3;
    // A repeating fraction, a negative zero, a tiny value and a large one with fractional digits:
    // the checks below compare bits, so each must come back exactly, including the sign of -0.0.
    const double xs[] = {1.0 / 3.0, -0.0, 1e-7, 123456.789};
    for (Integer i = 1; i <= 3; ++i) {
        // The middle bed is empty, so an empty bed between two full ones must keep its place
        // through the round trip.
        source.dBed(i).nVert = i == 2 ? 0 : 4;
        source.dBed(i).color = 0x010203;
        for (Integer k = 1; k <= source.dBed(i).nVert; ++k)
            source.defBeds(i, k) = {xs[k - 1] * static_cast<double>(i), -xs[4 - k]};
    }
    // The save and open dialogs both answer with the same path, so the import reads back the file
    // the export just wrote.
    ScriptedPlatform ui;
    ui.saveFiles.push_back(path);
    ui.openFiles.push_back(path);
    ASSERT_TRUE(ExportDigitizedBeds(source, ui));
    EXPECT_EQ(ui.lastDefaultName, QStringLiteral("Ad Hoc beds.txt"));

    ModelState m = DefaultLikeModel();
    ModelState before = m;
    before.dbeds = true; // the one model value an ad hoc bed file sets
    PlotMarks marks{true, false, false};
    const ImportResult result = ImportTextFile(m, marks, ui, TestStyles());
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(result.read, TextFileKind::AdHocBeds);
    ASSERT_EQ(m.nDbeds, 3);
    for (Integer i = 1; i <= 3; ++i) {
        ASSERT_EQ(m.dBed(i).nVert, source.dBed(i).nVert);
        // Imported beds take the ad hoc colour from the styles, not the 0x010203 the source beds
        // carried, so colour does not travel in the file.
        EXPECT_EQ(m.dBed(i).color, TestStyles().DefBedsColor);
        for (Integer k = 1; k <= m.dBed(i).nVert; ++k) {
            EXPECT_SAME_BITS(m.defBeds(i, k).x, source.defBeds(i, k).x);
            EXPECT_SAME_BITS(m.defBeds(i, k).y, source.defBeds(i, k).y);
        }
    }
    EXPECT_TRUE(m.dbeds);
    EXPECT_TRUE(marks.PlotDigitizedBeds);
    EXPECT_TRUE(marks.PlotLNFEs);                                     // other marks untouched
    // The forward-model text of the result is compared with a copy that differs only in dbeds,
    // which shows the import changed no other model value.
    EXPECT_EQ(ForwardModelText(m, {}), ForwardModelText(before, {})); // the model itself untouched
}

TEST(AdHocBedFile, FileWithoutBedsStillSwitchesTheLayerOn) {
    ModelState m;
    PlotMarks marks;
    // A bed count of zero is still a valid file: it reads as ad hoc beds and turns the layer on,
    // though no bed is added.
    ASSERT_EQ(ImportText(QStringLiteral("VadUzeroVivIzov.dat\n0\n"), m, marks), TextFileKind::AdHocBeds);
    EXPECT_EQ(m.nDbeds, 0);
    EXPECT_TRUE(m.dbeds);
    EXPECT_TRUE(marks.PlotDigitizedBeds);
}

TEST(AdHocBedFile, PointLinesAreSplitByTheirOwnSeparator) {
    ModelState m;
    // Points 4 and 5 are set beforehand so the test can tell which of them an import overwrites
    // and which it leaves alone.
    m.defBeds(1, 4) = {-1.0, -2.0};
    m.defBeds(1, 5) = {-3.0, -4.0};
    PlotMarks marks;
    // The header is matched without regard to letter case, and CRLF line ends are accepted.
    const QString text = QStringLiteral("vaduzerovivizov.DAT\r\n"
                                        "1.9\r\n"
                                        "3.7\r\n"
                                        "  1   2\r\n"      // blanks, several and leading
                                        "\t3\t\t4 5\t\r\n" // TABs only: "4 5" is one field
                                        "6 7 8\r\n"        // a third value is ignored
                                        "9\r\n"            // one value: y keeps its value
                                        "\r\n");           // none: the point keeps its values
    ASSERT_EQ(ImportText(text, m, marks), TextFileKind::AdHocBeds);
    // Counts are truncated toward zero: 1.9 gives one bed and 3.7 gives three points.
    EXPECT_EQ(m.nDbeds, 1);
    EXPECT_EQ(m.dBed(1).nVert, 3);
    EXPECT_EQ(m.defBeds(1, 1), (Vertex{1.0, 2.0}));
    // With TABs as the separator, the field "4 5" still reads as 4, its leading number.
    EXPECT_EQ(m.defBeds(1, 2), (Vertex{3.0, 4.0}));
    EXPECT_EQ(m.defBeds(1, 3), (Vertex{6.0, 7.0}));

    // The two lines past the count are ignored; with a count of 5 they are read.
    const QString five = QString(text).replace(QStringLiteral("3.7"), QStringLiteral("5"));
    ASSERT_EQ(ImportText(five, m, marks), TextFileKind::AdHocBeds);
    // With a count of five, the one-value line sets only x and keeps y at the -2.0 set before the
    // import, and the empty line leaves point 5 as it was.
    EXPECT_EQ(m.defBeds(1, 4), (Vertex{9.0, -2.0}));
    EXPECT_EQ(m.defBeds(1, 5), (Vertex{-3.0, -4.0}));
}

// No save path is queued, so the dialog counts as cancelled: the export returns false and reports
// nothing.
TEST(AdHocBedFile, CancelledOrFailedExportWritesNothing) {
    QTemporaryDir dir;
    ModelState m;
    ScriptedPlatform cancelled;
    EXPECT_FALSE(ExportDigitizedBeds(m, cancelled));
    EXPECT_TRUE(cancelled.messages.isEmpty());

    ScriptedPlatform failing;
    const QString path = dir.filePath(QStringLiteral("missing/beds.txt"));
    failing.saveFiles.push_back(path);
    // A path inside a folder that does not exist still counts as chosen, so the export returns
    // true, but it reports the failed write and saves nothing.
    EXPECT_TRUE(ExportDigitizedBeds(m, failing));
    EXPECT_EQ(failing.messages,
              QStringList{QStringLiteral("The file \"%1\" could not be written: there is no "
                                         "such file or folder. Nothing was saved.")
                              .arg(path)});
}

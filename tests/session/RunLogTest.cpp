/*
 * Tests the run log text built from a model. RunLogReportLines gives two carriage-return-ended
 * lines with the tip's X and Y, slip, propagation, P/S, ramp angle, Zoraredo angle and bed count.
 * MakeRunLogRecord puts a title, or a padded and dated header, before those lines and records
 * which characters are header. RunStatusLine sums up the same values on one line. A fixture builds
 * the default model and fixes one timestamp; each test changes a few fields and compares whole
 * strings.
 */
#include "session/RunLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace ostrel {
namespace {

struct RunLogFixture : ::testing::Test {
    std::unique_ptr<ModelState> model = std::make_unique<ModelState>();
    // Members initialise in declaration order, so model is built before m binds to it.
    ModelState& m = *model;
    DefaultsState defaults;
    const QDateTime when{QDate(2024, 3, 9), QTime(14, 5)};

    RunLogFixture() { m.SetDefaultValues(defaults, 565); }
};

// Lines end in a bare carriage return, and both are padded with five leading spaces.
const QString kDefaultLines = QStringLiteral("     X = 300\tY = 0\t\tSlip = 0\tProp. = 0     P/S = 1.5\r"
                                             "     Ramp angle = 30.0\tZoraredo Angle = 60\t# of beds = 5\r");

TEST_F(RunLogFixture, DefaultModelReportsTipSlipAndParameters) {
    EXPECT_EQ(RunLogReportLines(m), kDefaultLines);
}

TEST_F(RunLogFixture, AnyOtherTitleIsWrittenAsItIsBeforeTheLines) {
    for (const QString& title : {QStringLiteral("End of Run"), QStringLiteral("Modify Model"), QString()}) {
        const RunLogRecord r = MakeRunLogRecord(m, title, when, QLocale::c());
        // An empty title still yields a leading "\r". A headerLength of 0 means nothing is marked
        // as header.
        EXPECT_EQ(r.text, title + "\r" + kDefaultLines);
        EXPECT_EQ(r.headerLength, 0);
    }
}

TEST_F(RunLogFixture, StartOfRunInAnyCaseOpensWithTheHeader) {
    const QLocale c = QLocale::c();
    // The header is centred by 32 spaces on each side, with date and time in the locale's short
    // formats.
    const QString header = QString(32, ' ') + "Start of Run | " +
                           c.toString(when.date(), QLocale::ShortFormat) + " at " +
                           c.toString(when.time(), QLocale::ShortFormat) + QString(32, ' ');
    for (const QString& title :
         {QStringLiteral("Start of Run"), QStringLiteral("START OF RUN"), QStringLiteral("start of run")}) {
        const RunLogRecord r = MakeRunLogRecord(m, title, when, c);
        EXPECT_EQ(r.text, "\r" + header + "\r" + kDefaultLines) << title.toStdString();
        // Only the header's own characters are styled: not the empty line before it, not its break.
        EXPECT_EQ(r.headerStart, 1);
        EXPECT_EQ(r.headerLength, header.size());
        EXPECT_EQ(r.text.mid(r.headerStart, r.headerLength), header);
    }
}

TEST_F(RunLogFixture, ScaleMultipliesLengthsButNotRatiosOrAngles) {
    // Lengths are multiplied by scale: X 300 becomes 3000, slip 4 becomes 40, prop 6.04 becomes
    // 60.4 and is shown as 60. P/S 2.25 shows as 2.3, untouched by scale.
    m.scale = 10.0;
    m.displ = 4.0;
    m.prop = 6.04;
    m.PS_ratio = 2.25;
    m.gamma = 29.8 / kDegPerRad; // a 59.6 degree zone shows as 60
    EXPECT_EQ(RunLogReportLines(m), "     X = 3000\tY = 0\t\tSlip = 40\tProp. = 60     P/S = 2.3\r"
                                    "     Ramp angle = 30.0\tZoraredo Angle = 60\t# of beds = 5\r");
}

// Below scale 1 the lengths keep their whole pixels: 100 pixels = 2e-07 units.
TEST_F(RunLogFixture, BelowScaleOneLengthsKeepTheirPixels) {
    // Lengths come out as 300 × 2e-9 = 6e-7, 40 × 2e-9 = 8e-8 and 61 × 2e-9 = 1.22e-7, written
    // without a leading zero.
    m.scale = 2e-9;
    m.displ = 40.0;
    m.prop = 61.0;
    EXPECT_EQ(RunLogReportLines(m),
              "     X = .0000006\tY = 0\t\tSlip = .00000008\tProp. = .000000122     P/S = 1.5\r"
              "     Ramp angle = 30.0\tZoraredo Angle = 60\t# of beds = 5\r");
    EXPECT_EQ(RunStatusLine(m), "Ramp = 30.0;    Zoraredo angle = 60;    P/S = 1.5;    Slip = .00000008");
}

TEST_F(RunLogFixture, LastSegmentGivesTheTipAndTheRampAngle) {
    // With nr = 3 the tip is xyf(4), the end of segment 3, and the ramp angle comes from ramp(3).
    // The angle is shown as 45.0 without its minus sign, while the slip keeps its sign.
    m.nr = 3;
    m.ramp(3) = -45.0 / kDegPerRad;
    m.xyf(4) = {130.0, 475.0};
    m.displ = -12.0;
    EXPECT_EQ(RunLogReportLines(m), "     X = 100\tY = 40\t\tSlip = -12\tProp. = 0     P/S = 1.5\r"
                                    "     Ramp angle = 45.0\tZoraredo Angle = 60\t# of beds = 5\r");
}

TEST_F(RunLogFixture, StatusLineOfTheDefaultRun) {
    EXPECT_EQ(RunStatusLine(m), "Ramp = 30.0;    Zoraredo angle = 60;    P/S = 1.5;    Slip = 0");
    m.displ = 100.0;
    EXPECT_EQ(RunStatusLine(m), "Ramp = 30.0;    Zoraredo angle = 60;    P/S = 1.5;    Slip = 100");
    // The status line flips the ramp's sign, so +20 degrees shows as -20.0. A slip of -37.6 rounds
    // to -38.
    m.ramp(1) = 20.0 / kDegPerRad; // a normal fault dipping the other way
    m.displ = -37.6;
    EXPECT_EQ(RunStatusLine(m), "Ramp = -20.0;    Zoraredo angle = 60;    P/S = 1.5;    Slip = -38");
}

} // namespace
} // namespace ostrel

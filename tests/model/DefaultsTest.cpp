#include "model/ModelState.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ostrel;

namespace {

constexpr double kTol = 1e-9; // positions built from a few exact steps

struct DefaultModel : ::testing::Test {
    ModelState m;
    DefaultsState styles;
    void SetUp() override { m.SetDefaultValues(styles, 600); }
};

} // namespace

TEST_F(DefaultModel, HasFiveFlatBedsThirtyUnitsApartFromElevationZero) {
    ASSERT_EQ(m.nbeds, 5);
    EXPECT_EQ(m.nbedsStart, 5);
    for (Integer i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const BedProperties& b = m.bed(i);
        EXPECT_EQ(b.nVert, 500);
        EXPECT_EQ(b.top, 30.0 * static_cast<double>(i - 1));
        EXPECT_EQ(b.color, 0x000000u);
        EXPECT_EQ(b.weight, 1.0f);
        EXPECT_TRUE(b.shown);
        const double y = 550.0 - b.top;
        // From model x = 50 (canvas 80), 2 units apart, all level.
        EXPECT_EQ(m.beds(i, 1), (Vertex{80.0, y}));
        EXPECT_NEAR(m.beds(i, 500).x, 80.0 + 499 * 2.0, kTol);
        for (Integer k = 1; k <= 500; ++k)
            ASSERT_EQ(m.beds(i, k).y, y) << k;
    }
    // Rows beyond the live beds are prepared but not live.
    for (Integer i = 6; i <= m.bed.ub(); ++i) {
        EXPECT_EQ(m.bed(i).top, -100.0);
        EXPECT_EQ(m.bed(i).nVert, 500);
        EXPECT_EQ(m.bed(i).color, 0u);
    }
}

TEST_F(DefaultModel, HasFourRowsOfFortyEightMarkersMidwayBetweenTheBeds) {
    ASSERT_EQ(m.n_ellipse, 192);
    EXPECT_EQ(m.ptperEllps, 15);
    EXPECT_EQ(m.nPP, 0);
    // Marker centres start 20 units right of the beds' first vertices, 20 apart, midway between beds.
    for (Integer row = 0; row < 4; ++row)
        for (Integer i = 0; i < 48; ++i) {
            const Integer n = row * 48 + i + 1;
            const double cx = 100.0 + 20.0 * static_cast<double>(i);
            const double cy = 535.0 - 30.0 * static_cast<double>(row);
            // The last point of a marker lies at 360 degrees, on the left of the circle.
            EXPECT_NEAR(m.ellipse(n, 15).x, cx - 7.0, kTol) << n;
            EXPECT_NEAR(m.ellipse(n, 15).y, cy, kTol) << n;
            // Point 5 lies at 120 degrees: (x - r cos, y + r sin).
            EXPECT_NEAR(m.ellipse(n, 5).x, cx + 3.5, kTol) << n;
            EXPECT_NEAR(m.ellipse(n, 5).y, cy + 7.0 * std::sin(120.0 / kDegPerRad), kTol) << n;
        }
}

TEST_F(DefaultModel, FaultIsAnOpenThirtyDegreeSegmentWithItsTipOnTheLowestBed) {
    ASSERT_EQ(m.nr, 1);
    EXPECT_EQ(m.neg, 1);
    EXPECT_EQ(m.ramp(1), -0.5235987755981373);
    EXPECT_EQ(m.xyf(2), (Vertex{330.0, 550.0}));
    // The lower end lies 200 below the deepest bed vertex, on the line through the tip.
    EXPECT_EQ(m.xyf(1).y, 750.0);
    EXPECT_NEAR(m.xyf(1).x, 330.0 - 200.0 / std::tan(30.0 / kDegPerRad), kTol);
    EXPECT_NEAR(m.xyf(1).x, -16.41016151377546, 1e-9);
    EXPECT_EQ(m.ramplength(1), kOpenSegmentLength);
    EXPECT_EQ(m.rampDispl(1), 0.0);
    EXPECT_EQ(m.rampSlope(1), std::tan(m.ramp(1)));
    EXPECT_EQ(m.x_old, 330.0);
    EXPECT_EQ(m.y_old, 550.0);
    EXPECT_EQ(m.Slip, 100.0);
    EXPECT_EQ(m.firstSlip, 100.0);
    EXPECT_EQ(m.slipIncr(1), 2.0);
    EXPECT_EQ(m.PS_ratio, 1.5);
    EXPECT_EQ(m.displ, 0.0);
    EXPECT_EQ(m.prop, 0.0);
}

TEST_F(DefaultModel, FootwallBoundaryIsExactlyHorizontalThroughTheTip) {
    // A 30 degree ramp with a 60 degree zone: the footwall boundary's slope must be exactly 0.
    EXPECT_EQ(m.fwbSlope, 0.0);
    EXPECT_NEAR(m.hwbSlope, std::tan(-60.0 / kDegPerRad), 1e-12);
    EXPECT_EQ(m.c, 550.0);
    EXPECT_EQ(m.b, 550.0 - 330.0 * m.hwbSlope);
    EXPECT_EQ(m.d(1), m.xyf(1).y - m.rampSlope(1) * m.xyf(1).x);
}

TEST_F(DefaultModel, OptionsAndStyles) {
    EXPECT_TRUE(m.parallel);
    EXPECT_FALSE(m.AsymmTS);
    EXPECT_TRUE(m.JinGroshong);
    EXPECT_TRUE(m.NormVelField);
    EXPECT_TRUE(m.calcStrain);
    EXPECT_TRUE(m.ClipGrowth);
    EXPECT_FALSE(m.plotPP);
    EXPECT_EQ(m.i_display, 2);
    EXPECT_EQ(m.HWpercent, 0.5);
    EXPECT_EQ(m.radius, 7.0);

    struct Style {
        const char* name;
        Color color;
        Color expected;
    };
    const Style colours[] = {
        {"growth strata", styles.GrowthStrataColor, 0xFF8000},
        {"pre-growth", styles.preGrowthColor, 0x000000},
        {"old faults", styles.OFcolor, 0x808080},
        {"ad hoc beds", styles.DefBedsColor, 0x804000},
        {"fault", m.Fault.faultColor, 0x000000},
        {"kink axes", m.Fault.kinkColor, 0x00B300},
        {"zone", m.Fault.tsColor, 0xB3B3B3},
        {"selected", m.strn.selColor, 0xFCDE21},
        {"markers", m.strn.ellColor, 0xFF0000},
        {"fifth markers", m.strn.ell5Color, 0x0000FF},
        {"axes", m.strn.axesColor, 0xDD428C},
        {"lnfe", m.strn.lnfeColor, 0x0080FF},
    };
    for (const Style& s : colours)
        EXPECT_EQ(s.color, s.expected) << s.name;
    EXPECT_EQ(styles.OFweight, 2.0f);
    EXPECT_EQ(m.Fault.faultWeight, 2.0f);
    EXPECT_EQ(m.Fault.kinkWeight, 1.0f);
    EXPECT_EQ(m.Fault.tsWeight, 1.0f);
    EXPECT_EQ(styles.GrowthStrataWeight, 1.0f);
    EXPECT_EQ(styles.DefBedsWeight, 1.0f);
    EXPECT_FALSE(m.strn.fillByStrain);
}

TEST(Defaults, ElevationZeroLiesFiftyPixelsAboveTheCanvasBottom) {
    for (Integer height : {600, 565, 1000}) {
        ModelState m;
        DefaultsState styles;
        m.SetDefaultValues(styles, height);
        EXPECT_EQ(m.OriginY, height - 50);
        EXPECT_EQ(m.OriginX, 30);
        EXPECT_EQ(m.xyf(2), (Vertex{330.0, static_cast<double>(height - 50)}));
        EXPECT_EQ(m.beds(1, 1).y, static_cast<double>(height - 50));
    }
}

TEST(Defaults, ClearsEveryParticlePathCount) {
    ModelState m;
    DefaultsState styles;
    for (Integer p = 1; p <= m.nPPsteps.ub(); ++p)
        m.nPPsteps(p) = 7;
    m.SetDefaultValues(styles, 600);
    for (Integer p = 1; p <= m.nPPsteps.ub(); ++p)
        ASSERT_EQ(m.nPPsteps(p), 0) << p;
}

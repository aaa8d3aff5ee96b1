#include "session/InfoTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

namespace ostrel {
namespace {

struct TablesFixture : ::testing::Test {
    std::unique_ptr<ModelState> model = std::make_unique<ModelState>();
    ModelState& m = *model;
    DefaultsState defaults;

    TablesFixture() { m.SetDefaultValues(defaults, 565); }

    // Bed i through the given internal points.
    void SetBed(Integer i, const std::vector<Vertex>& vertices) {
        for (size_t k = 0; k < vertices.size(); ++k)
            m.beds(i, static_cast<Integer>(k) + 1) = vertices[k];
        m.bed(i).nVert = static_cast<Integer>(vertices.size());
    }

    void SetMarker(Integer n, double x, double y, double a, double b) {
        for (Integer k = 1; k <= m.ptperEllps; ++k) {
            const double t = 2.0 * M_PI * static_cast<double>(k - 1) / static_cast<double>(m.ptperEllps);
            m.ellipse(n, k) = {x + a * std::cos(t), y + b * std::sin(t)};
        }
    }
};

using Cells7 = std::array<QString, kBedTableColumns>;

TEST_F(TablesFixture, DefaultBedsAreListedWithAreasToTheBedBelow) {
    const std::vector<BedTableRow> rows = BedTableRows(m);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].cells, (Cells7{"  1", "500", "50.0, 0.0", "1048.0, 0.0", "998.0", "--", "0.0"}));
    EXPECT_EQ(rows[1].cells, (Cells7{"  2", "500", "50.0, 30.0", "1048.0, 30.0", "998.0", "29940.0", "0.0"}));
    EXPECT_EQ(rows[4].cells[0], "  5");
    EXPECT_EQ(rows[4].cells[2], "50.0, 120.0");
    for (const BedTableRow& row : rows) {
        EXPECT_TRUE(row.checked);
        EXPECT_FALSE(row.selected);
    }
}

TEST_F(TablesFixture, RowFlagsComeFromTheBedRecord) {
    m.bed(3).shown = false;
    m.bed(4).selected = true;
    const std::vector<BedTableRow> rows = BedTableRows(m);
    EXPECT_FALSE(rows[2].checked);
    EXPECT_TRUE(rows[3].selected);
    EXPECT_TRUE(rows[3].checked);
}

TEST(InfoTables, RowNumbersArePaddedToThreeCharacters) {
    EXPECT_EQ(RowNumberText(1), "  1");
    EXPECT_EQ(RowNumberText(10), " 10");
    EXPECT_EQ(RowNumberText(100), "100");
    EXPECT_EQ(RowNumberText(3744), "3744");
}

TEST_F(TablesFixture, StraightBedInModelUnits) {
    std::vector<Vertex> v;
    for (int k = 0; k <= 10; ++k)
        v.push_back({30.0 + 10.0 * k, 515.0});
    SetBed(1, v);
    const BedTableRow row = BedTableRowOf(m, 1);
    EXPECT_EQ(row.cells[1], "11");
    EXPECT_EQ(row.cells[2], "0.0, 0.0");
    EXPECT_EQ(row.cells[3], "100.0, 0.0");
    EXPECT_EQ(row.cells[4], "100.0");
    EXPECT_EQ(row.cells[6], "0.0");
}

TEST_F(TablesFixture, AverageDipIsPositiveForABedRisingToTheRight) {
    const double slope = std::tan(10.0 / kDegPerRad);
    std::vector<Vertex> rising, falling;
    for (int k = 0; k < 20; ++k) {
        rising.push_back({100.0 + 5.0 * k, 400.0 - 5.0 * k * slope}); // y down: rising means y decreasing
        falling.push_back({100.0 + 5.0 * k, 400.0 + 5.0 * k * slope});
    }
    SetBed(1, rising);
    SetBed(2, falling);
    EXPECT_NEAR(BedAverageDip(m, 1), 10.0, 1e-9);
    EXPECT_EQ(BedTableRowOf(m, 1).cells[6], "10.0");
    EXPECT_EQ(BedTableRowOf(m, 2).cells[6], "-10.0");
}

TEST_F(TablesFixture, LengthLeavesOutStepsLongerThan25) {
    SetBed(1, {{0, 0}, {10, 0}, {40, 0}, {50, 0}, {75, 0}, {85, 0}});
    // The step of 30 is a gap; the step of exactly 25 counts.
    EXPECT_DOUBLE_EQ(BedLengthWithoutGaps(m, 1), 10.0 + 10.0 + 25.0 + 10.0);
    EXPECT_EQ(BedTableRowOf(m, 1).cells[4], "55.0");
}

TEST_F(TablesFixture, ScaleChangesCoordinatesAndAreaButNotLengthOrDip) {
    const BedTableRow at1 = BedTableRowOf(m, 2);
    m.scale = 2.0;
    const BedTableRow at2 = BedTableRowOf(m, 2);
    EXPECT_EQ(at2.cells[2], "100.0, 60.0");
    EXPECT_EQ(at2.cells[3], "2096.0, 60.0");
    EXPECT_EQ(at2.cells[4], at1.cells[4]);
    EXPECT_EQ(at2.cells[5], "119760.0");
    EXPECT_EQ(at2.cells[6], at1.cells[6]);
    // Below scale 1 the coordinates keep a tenth of a pixel: 100 pixels = 2e-07 units, and 0.5.
    m.n_ellipse = 1;
    SetMarker(1, 130.0, 415.0, m.radius, m.radius);
    for (const auto& [scale, first, centre] :
         {std::tuple{2e-9, "0.0000001, 0.00000006", "0.0000002"}, std::tuple{0.5, "25.0, 15.0", "50.0"},
          std::tuple{0.25, "12.5, 7.5", "25.0"}}) {
        m.scale = scale;
        EXPECT_EQ(BedTableRowOf(m, 2).cells[2], first) << scale;
        EXPECT_EQ(StrainTableRowOf(m, 1).cells[1], centre) << scale;
        EXPECT_EQ(StrainTableRowOf(m, 1).cells[3], "14.0") << scale; // a marker's axes are in pixels
    }
}

TEST_F(TablesFixture, EmptyModelGivesEmptyTables) {
    m.nbeds = 0;
    m.n_ellipse = 0;
    EXPECT_TRUE(BedTableRows(m).empty());
    EXPECT_TRUE(StrainTableRows(m).empty());
}

using Cells11 = std::array<QString, kStrainTableColumns>;

TEST_F(TablesFixture, UndeformedMarkerHasNoLinesOfNoFiniteElongation) {
    m.n_ellipse = 1;
    SetMarker(1, 130.0, 415.0, m.radius, m.radius);
    const StrainTableRow row = StrainTableRowOf(m, 1);
    EXPECT_EQ(row.cells[0], "  1");
    EXPECT_EQ(row.cells[1], "100.0");
    EXPECT_EQ(row.cells[2], "100.0");
    EXPECT_EQ(row.cells[3], "14.0");
    EXPECT_EQ(row.cells[4], "1.0");
    EXPECT_EQ(row.cells[6], "14.0");
    EXPECT_EQ(row.cells[7], "1.0");
    EXPECT_TRUE(row.cells[5].endsWith(QChar(0x00B0)));
    EXPECT_EQ(row.cells[9], "--");
    EXPECT_EQ(row.cells[10], "--");
}

TEST_F(TablesFixture, StretchedMarkerListsBothAxesAndBothLines) {
    m.n_ellipse = 2;
    SetMarker(2, 130.0, 415.0, 2.0 * m.radius, 0.5 * m.radius);
    m.ellipSelected(2) = true;
    const StrainTableRow row = StrainTableRowOf(m, 2);
    const QString deg = QString(QChar(0x00B0));
    EXPECT_EQ(row.cells, (Cells11{"  2", "100.0", "100.0", "28.0", "2.0", ".0" + deg, "7.0", ".5",
                                  "90.0" + deg, "-26.6" + deg, "26.6" + deg}));
    EXPECT_TRUE(row.selected);
}

TEST_F(TablesFixture, RejectedFitShowsOnlyTheCentre) {
    m.n_ellipse = 1;
    SetMarker(1, 130.0, 415.0, 3.0 * m.radius, 3.0 * m.radius); // nine times the area
    const StrainTableRow row = StrainTableRowOf(m, 1);
    EXPECT_EQ(row.cells[1], "100.0");
    EXPECT_EQ(row.cells[2], "100.0");
    for (int c = 3; c < kStrainTableColumns; ++c)
        EXPECT_EQ(row.cells[c], "--") << c;
}

} // namespace
} // namespace ostrel

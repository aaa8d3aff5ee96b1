/*
 * Tests picking a strain marker under the pointer and the report made for it. A marker is an
 * outline of ptperEllps points. PickStrainMarker returns the marker's number, 0 for none, and
 * whether an ellipse could be fitted. StrainReport gives carriage-return-separated lines: a title,
 * one line per axis with length, stretch and orientation in degrees, and an LNFE line once the
 * marker is deformed. Helpers find a marker's centre and stretch it about that centre.
 */
#include "session/StrainPick.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// The start-up model: undeformed circles between the beds.
ModelState DefaultModel() {
    ModelState m;
    DefaultsState styles;
    m.SetDefaultValues(styles, 565);
    return m;
}

// The centre is the mean of the outline's points.
Vertex CentreOf(const ModelState& m, Integer n) {
    Vertex c{0.0, 0.0};
    for (Integer k = 1; k <= m.ptperEllps; ++k) {
        c.x += m.ellipse(n, k).x / m.ptperEllps;
        c.y += m.ellipse(n, k).y / m.ptperEllps;
    }
    return c;
}

// Stretches marker n about its centre by sx across and sy down.
void Deform(ModelState& m, Integer n, double sx, double sy) {
    const Vertex c = CentreOf(m, n);
    for (Integer k = 1; k <= m.ptperEllps; ++k) {
        Vertex& p = m.ellipse(n, k);
        p = {c.x + (p.x - c.x) * sx, c.y + (p.y - c.y) * sy};
    }
}

QStringList ReportLines(const StrainPick& pick) {
    QString report = StrainReport(pick);
    // The report ends in a carriage return, which is chopped so the split leaves no empty last
    // line.
    EXPECT_TRUE(report.endsWith(QChar(13)));
    report.chop(1);
    return report.split(QChar(13));
}

} // namespace

TEST(StrainPick, UndeformedCircleHasStretchesOfOneAndNoLnfeLine) {
    ModelState m = DefaultModel();
    ASSERT_GE(m.n_ellipse, 3);
    const Vertex c = CentreOf(m, 3);
    // The pointer is one pixel off the centre in each direction, well within reach.
    const StrainPick pick = PickStrainMarker(m, c.x + 1.0, c.y - 1.0);
    ASSERT_EQ(pick.marker, 3);
    ASSERT_TRUE(pick.fitted);
    const QStringList lines = ReportLines(pick);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Ellipse Strain Details");
    // An undeformed axis is the circle's diameter, 2 × radius, to one decimal.
    const QString diameter = QString::number(2.0 * m.radius, 'f', 1);
    for (int axis : {1, 2}) {
        const QStringList fields = lines[axis].split(QChar(9));
        ASSERT_EQ(fields.size(), 4) << lines[axis].toStdString();
        EXPECT_EQ(fields[0], QString("     Axis %1:").arg(axis));
        EXPECT_EQ(fields[1], "Length = " + diameter);
        EXPECT_EQ(fields[2], "Stretch = 1.0");
        // 0xB0 is the degree sign.
        EXPECT_TRUE(fields[3].startsWith("orientation = ") && fields[3].endsWith(QChar(0xB0)));
    }
}

TEST(StrainPick, DeformedMarkerReportsItsLinesOfNoFiniteElongation) {
    ModelState m = DefaultModel();
    Deform(m, 3, 1.1, 1.0 / 1.1); // area kept
    const Vertex c = CentreOf(m, 3);
    const StrainPick pick = PickStrainMarker(m, c.x, c.y);
    ASSERT_TRUE(pick.fitted);
    const QStringList lines = ReportLines(pick);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].split(QChar(9))[2], "Stretch = 1.1");
    // 1/1.1 ≈ 0.909 shows as .91, without a leading zero.
    EXPECT_EQ(lines[2].split(QChar(9))[2], "Stretch = .91");
    // The line appears only when one stretch is above 1 and the other below. It gives two angles
    // joined by "  &  ".
    EXPECT_TRUE(lines[3].startsWith("     LNFEs at = ")) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(QString(QChar(0xB0)) + "  &  "));
}

TEST(StrainPick, FirstMarkerWithinReachIsTakenAndReachGrowsWithScale) {
    ModelState m = DefaultModel();
    // Marker 4 moved onto marker 3, 2 pixels to its right: the pointer between them reaches both.
    const Vertex c3 = CentreOf(m, 3);
    const Vertex c4 = CentreOf(m, 4);
    // Marker 4 is moved so it sits 2 pixels right of marker 3. A pointer 1 pixel right of centre
    // reaches both, and marker 3 is returned.
    for (Integer k = 1; k <= m.ptperEllps; ++k)
        m.ellipse(4, k) = {m.ellipse(4, k).x - c4.x + c3.x + 2.0, m.ellipse(4, k).y - c4.y + c3.y};
    EXPECT_EQ(PickStrainMarker(m, c3.x + 1.0, c3.y).marker, 3);

    const struct {
        double scale, distance;
        Integer marker;
    } cases[] = {
        {1.0, 7.0, 3},  // 49 < 50
        {1.0, 7.1, 0},  // 50.41
        {4.0, 14.1, 3}, // 198.81 < 200
        {4.0, 14.2, 0},
    };
    // A fresh default model is used, so marker 3 is back at c3 and marker 4 is no longer
    // overlapping it.
    ModelState one = DefaultModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", " << c.distance << " pixels away");
        one.scale = c.scale;
        EXPECT_EQ(PickStrainMarker(one, c3.x, c3.y + c.distance).marker, c.marker);
    }
}

TEST(StrainPick, TooDistortedMarkerIsHitButNotFitted) {
    const struct {
        const char* what;
        double sx, sy;
    } cases[] = {
        {"half as much area again", 1.5, 1.0},
        {"lengthened every way: no line keeps its length", 1.06, 1.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelState m = DefaultModel();
        Deform(m, 3, c.sx, c.sy);
        const Vertex centre = CentreOf(m, 3);
        const StrainPick pick = PickStrainMarker(m, centre.x, centre.y);
        EXPECT_EQ(pick.marker, 3);
        EXPECT_FALSE(pick.fitted);
    }
}

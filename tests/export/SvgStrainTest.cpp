/*
 * Checks SvgModule::DrawSVGStrain, which writes one or more elements per strain marker. A marker
 * is a ring of ptperEllps points in m.ellipse, placed by SetMarker; the writer fits it with
 * ModelState::EllipseFit. By the fit and the switches it writes a circle, an outline or filled
 * ellipse, line segments for a torn ring, or lines of no finite elongation and principal axes.
 * Write clears t and wraps the bare elements in an svg element so ParseSvg returns them in order.
 * FitOf reruns the fit, so expectations follow the writer's own numbers.
 */
#include "ExportTestSupport.h"

#include "export/SvgModule.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

namespace ostrel::testing {
namespace {

struct SvgStrain : ::testing::Test {
    Model model;
    ModelState& m = model.m();
    PlotSwitches sw;
    SvgModule svg;

    SvgStrain() {
        LoadDefaultModel(model);
        m.n_ellipse = 0;
        // Outlines are on by default; tests that want only lines turn this off.
        sw.PlotEllipses = true;
    }

    // Marker n: an ellipse of semi-axes a (along angle degrees, anticlockwise on the screen) and b
    // about (x, y), its points stepDeg apart from the start of the major axis on.
    void SetMarker(Integer n, double x, double y, double a, double b, double angle = 0.0,
                   double stepDeg = 24.0) {
        // The angle is given in degrees, and the point angles t are converted the same way.
        const double c = std::cos(angle / kDegPerRad), s = std::sin(angle / kDegPerRad);
        for (Integer k = 1; k <= m.ptperEllps; ++k) {
            const double t = stepDeg * static_cast<double>(k - 1) / kDegPerRad;
            const double u = a * std::cos(t), v = b * std::sin(t);
            // Subtracting from y makes a positive angle turn anticlockwise on the y-down canvas.
            m.ellipse(n, k) = {x + u * c - v * s, y - (u * s + v * c)};
        }
        // Markers may be set in any order; the count covers the highest one.
        m.n_ellipse = std::max(m.n_ellipse, n);
    }

    std::vector<SvgElement> Write() {
        // DrawSVGStrain appends to t, so each call starts from empty.
        svg.t.clear();
        svg.DrawSVGStrain(m, sw);
        return ParseSvg("<svg>" + svg.t + "</svg>");
    }

    struct Fit {
        // The fields follow EllipseFit's parameter order. The tests use L1 and L2 as full axis
        // lengths, S1 for the fill colour, and cx, cy as the centre.
        double L1 = 0, L2 = 0, S1 = 0, S2 = 0, t1 = 0, t2 = 0, l1 = 0, l2 = 0, cx = 0, cy = 0;
    };
    Fit FitOf(Integer n) const {
        Fit f;
        m.EllipseFit(n, f.L1, f.L2, f.S1, f.S2, f.t1, f.t2, f.l1, f.l2, f.cx, f.cy);
        return f;
    }
};

double Length(const SvgElement& line) {
    return std::hypot(line.Number("x2") - line.Number("x1"), line.Number("y2") - line.Number("y1"));
}

TEST_F(SvgStrain, NoMarkersWriteNothing) {
    // Every switch is on, yet with no markers nothing is written.
    sw = AllSwitches();
    Write();
    EXPECT_EQ(svg.t, "");
}

TEST_F(SvgStrain, EveryFifthMarkerOfARowHasItsOwnStyle) {
    m.strn.ell5Weight = 2.5f;
    struct Case {
        double BedLength;
        Integer fifthOf; // the row length that restarts the count, 0 when it never restarts
        bool anyFifth;
    };
    // By the cases' own fifthOf, bed lengths 1000, 40 and 110 give rows of 48 markers, one
    // unbroken row, and rows of 4.
    for (const Case c : {Case{1000, 48, true}, Case{40, 0, true}, Case{110, 4, false}}) {
        SCOPED_TRACE(c.BedLength);
        m.BedLength = c.BedLength;
        for (Integer n = 1; n <= 100; ++n)
            SetMarker(n, 20.0 * static_cast<double>(n), 100, m.radius, m.radius);
        const std::vector<SvgElement> circles = Write();
        ASSERT_EQ(circles.size(), 100u);
        bool sawFifth = false;
        for (Integer n = 1; n <= 100; ++n) {
            // k is the marker's place in its row. With rows of 48, marker 53 is k = 5 in the
            // second row, so it takes the blue, 2.5-wide style.
            const Integer k = c.fifthOf > 0 ? (n - 1) % c.fifthOf + 1 : n;
            const bool fifth = k % 5 == 0;
            sawFifth = sawFifth || fifth;
            const SvgElement& e = circles[static_cast<size_t>(n - 1)];
            EXPECT_EQ(e.name, "circle");
            EXPECT_EQ(e.style.value("stroke"), fifth ? "#0000FF" : "#FF0000") << n;
            EXPECT_EQ(e.style.value("stroke-width"), fifth ? "2.5" : "1") << n;
            EXPECT_EQ(e.style.value("fill"), "none");
            EXPECT_EQ(e.Number("r"), m.radius);
            EXPECT_NEAR(e.Number("cx"), 20.0 * static_cast<double>(n), 1e-9);
        }
        EXPECT_EQ(sawFifth, c.anyFifth);
    }
}

TEST_F(SvgStrain, TornMarkerIsWrittenAsItsShortSidesWithoutTheClosingOne) {
    sw = AllSwitches();
    // An open ring: 15 points 18 degrees apart leave a closing side of 108 degrees.
    SetMarker(1, 100, 100, m.radius, m.radius, 0.0, 18.0);
    // A ring cut across: its second half moved 30 to the right.
    SetMarker(2, 200, 100, m.radius, m.radius);
    for (Integer k = 8; k <= m.ptperEllps; ++k)
        m.ellipse(2, k).x += 30.0;
    const std::vector<SvgElement> elements = Write();
    // Ring 1 gives its 14 sides without the closing one; ring 2 gives its 15 sides less the two
    // across the cut.
    ASSERT_EQ(elements.size(), 14u + 13u);
    for (const SvgElement& e : elements) {
        EXPECT_EQ(e.name, "line");
        EXPECT_EQ(e.style.value("stroke"), "#FF0000");
        // Every side written is shorter than the chord of a quarter circle of radius m.radius.
        EXPECT_LT(Length(e), m.radius * std::sqrt(2.0));
    }
    EXPECT_EQ(elements[0].Number("x1"), m.ellipse(1, 1).x);
    EXPECT_EQ(elements[13].Number("x2"), m.ellipse(1, 15).x);

    sw.PlotEllipses = false; // torn markers have no lines of their own
    Write();
    EXPECT_EQ(svg.t, "");
}

TEST_F(SvgStrain, FilledMarkerIsWrittenFirstAsItsFillThenAsItsOutline) {
    m.strn.fillByStrain = true;
    m.strn.ellWeight = 3.0f;
    // The fill goes first, in EllipseColor of S1 with stroke opacity 0, then a red outline of
    // width ellWeight 3.
    SetMarker(1, 100, 100, 2.0 * m.radius, 0.5 * m.radius, 30.0);
    SetMarker(2, 200, 100, 1.5 * m.radius, m.radius / 1.5);
    const std::vector<SvgElement> e = Write();
    ASSERT_EQ(e.size(), 4u);
    for (Integer n : {1, 2}) {
        const Fit fit = FitOf(n);
        const SvgElement& fill = e[static_cast<size_t>(2 * n - 2)];
        const SvgElement& outline = e[static_cast<size_t>(2 * n - 1)];
        const QString fillColour =
            QStringLiteral("#%1").arg(EllipseColor(fit.S1), 6, 16, QLatin1Char('0')).toUpper();
        EXPECT_EQ(fill.name, "ellipse");
        EXPECT_EQ(fill.style.value("fill"), fillColour);
        EXPECT_EQ(fill.style.value("stroke"), fillColour);
        EXPECT_EQ(fill.style.value("stroke-opacity"), "0");
        // The fill carries the outline width chosen for the marker before it.
        EXPECT_EQ(fill.style.value("stroke-width"), n == 1 ? "0" : "3");
        EXPECT_EQ(outline.name, "ellipse");
        EXPECT_EQ(outline.style.value("fill"), "none");
        EXPECT_EQ(outline.style.value("stroke"), "#FF0000");
        EXPECT_EQ(outline.style.value("stroke-width"), "3");
        for (const SvgElement* el : {&fill, &outline}) {
            // rx and ry are half the fitted axis lengths.
            EXPECT_NEAR(el->Number("rx"), fit.L1 / 2.0, 1e-9);
            EXPECT_NEAR(el->Number("ry"), fit.L2 / 2.0, 1e-9);
            EXPECT_NEAR(el->Number("cx"), fit.cx, 1e-9);
        }
    }
    // The first marker's long axis lies 30 degrees anticlockwise: the figure turns it back by -30.
    const QRegularExpressionMatch r = QRegularExpression("rotate\\(([-0-9.]+),([-0-9.]+),([-0-9.]+)\\)")
                                          .match(e[1].attributes.value("transform"));
    ASSERT_TRUE(r.hasMatch()) << e[1].attributes.value("transform").toStdString();
    EXPECT_NEAR(r.captured(1).toDouble(), -30.0, 1e-6);
    EXPECT_NEAR(r.captured(2).toDouble(), 100.0, 1e-6); // about the marker's own centre
    EXPECT_NEAR(r.captured(3).toDouble(), 100.0, 1e-6);
}

TEST_F(SvgStrain, NearlyCircularFilledMarkerIsAFilledEllipseUnderACircle) {
    m.strn.fillByStrain = true;
    SetMarker(1, 100, 100, m.radius * 1.003, m.radius / 1.003);
    // The fitted axes differ by between 0.01 and 0.1, the band the two assertions below require.
    const double D = std::fabs(FitOf(1).L1 - FitOf(1).L2);
    ASSERT_GT(D, 0.01);
    ASSERT_LT(D, 0.1);
    sw = AllSwitches();
    // With every switch on, only two elements appear, so this marker gets no lines.
    const std::vector<SvgElement> e = Write();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].name, "ellipse");
    EXPECT_EQ(e[0].style.value("fill"), "#FFCCCC");
    EXPECT_EQ(e[1].name, "circle");
    // The outline is a circle of the undeformed radius, not the fitted ellipse.
    EXPECT_EQ(e[1].Number("r"), m.radius);
}

TEST_F(SvgStrain, LinesOnlyWhenOnlyLinesAreChecked) {
    sw.PlotEllipses = false;
    sw.PlotLNFEs = sw.PlotPrincipalAxes = true;
    SetMarker(1, 50, 100, m.radius, m.radius);                    // circle: nothing
    SetMarker(2, 100, 100, 2.0 * m.radius, 0.5 * m.radius, 20.0); // stretched: four lines
    SetMarker(3, 150, 100, m.radius, m.radius, 0.0, 18.0);        // torn: nothing
    const std::vector<SvgElement> e = Write();
    ASSERT_EQ(e.size(), 4u);
    const Fit fit = FitOf(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e[static_cast<size_t>(i)].name, "line");
        // Each line is centred on the fitted centre.
        EXPECT_NEAR((e[static_cast<size_t>(i)].Number("x1") + e[static_cast<size_t>(i)].Number("x2")) / 2,
                    fit.cx, 1e-9);
        EXPECT_NEAR((e[static_cast<size_t>(i)].Number("y1") + e[static_cast<size_t>(i)].Number("y2")) / 2,
                    fit.cy, 1e-9);
    }
    // Lines of no finite elongation span the undeformed diameter, the axes the fitted ellipse.
    EXPECT_EQ(e[0].style.value("stroke"), "#0080FF");
    EXPECT_EQ(e[1].style.value("stroke"), "#0080FF");
    EXPECT_NEAR(Length(e[0]), 2.0 * m.radius, 1e-9);
    EXPECT_NEAR(Length(e[1]), 2.0 * m.radius, 1e-9);
    EXPECT_EQ(e[2].style.value("stroke"), "#DD428C");
    EXPECT_NEAR(Length(e[2]), fit.L1, 1e-9);
    EXPECT_NEAR(Length(e[3]), fit.L2, 1e-9);
    // The long axis points 20 degrees anticlockwise: up and to the right on the y-down canvas.
    EXPECT_NEAR(std::atan2(e[2].Number("y1") - e[2].Number("y2"), e[2].Number("x2") - e[2].Number("x1")) *
                    kDegPerRad,
                20.0, 1e-6);
}

TEST_F(SvgStrain, RejectedFitKeepsItsOutlineAndAxesButHasNoFillAndNoLnfes) {
    sw = AllSwitches();
    m.strn.fillByStrain = true;
    // Twice the undeformed area makes EllipseFit report S1 as 0.
    SetMarker(1, 100, 100, 2.0 * m.radius, m.radius); // twice the undeformed area
    ASSERT_EQ(FitOf(1).S1, 0.0);
    const std::vector<SvgElement> e = Write();
    // The outline and the two principal axes; there is no fill element and no line of no finite
    // elongation.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].name, "ellipse");
    EXPECT_EQ(e[0].style.value("fill"), "none");
    EXPECT_EQ(e[1].style.value("stroke"), "#DD428C");
    EXPECT_EQ(e[2].style.value("stroke"), "#DD428C");
}

} // namespace
} // namespace ostrel::testing

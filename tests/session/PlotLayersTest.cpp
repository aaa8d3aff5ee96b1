/*
 * Checks BuildPlot, which turns the model, the default styles, the layer switches and the view
 * state into a PlotScene with three outputs. Group shapes carry a colour and a width; direct
 * canvas operations draw the axes, polygons, numbers and the rubber band, with polygon points in a
 * shared buffer; overlays hold the drag shapes. Each test changes the start-up model, switches or
 * view, rebuilds, and counts or inspects shapes by colour and width, and the scroll offsets dx and
 * dy shift every coordinate. Bed and old-fault segments longer than five pixels are dropped as
 * gaps, and non-finite coordinates never reach a shape. Strain markers become ovals, lines or
 * loose pieces according to their shape and switches.
 */
#include "session/PlotLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace ostrel {
namespace {

constexpr double kTol = 1e-9;

// The default model on a canvas of the main window's size, with the layers checked at start-up.
struct PlotFixture : ::testing::Test {
    std::unique_ptr<ModelState> model = std::make_unique<ModelState>();
    ModelState& m = *model;
    DefaultsState defaults;
    PlotSwitches sw;
    PlotView view;
    PlotScene scene;

    PlotFixture() {
        m.SetDefaultValues(defaults, 565);
        sw.PlotBeds = sw.PlotFault = sw.PlotOldFaults = sw.PlotTrishearZone = sw.PlotKinkAxes = true;
        view.canvasWidth = 1158;
        view.canvasHeight = 565;
    }

    // Rebuilds into the same scene, which the tests expect to be refilled from scratch on each
    // call.
    void Build() { BuildPlot(m, defaults, sw, view, scene); }

    // Counts group shapes of exactly this colour and width, which is how the tests tell the layers
    // apart.
    int CountGroup(Color color, double width) const {
        int n = 0;
        for (const PlotShape& s : scene.group)
            n += s.color == color && s.width == width ? 1 : 0;
        return n;
    }

    // Places a flat bed 1 of the given vertices.
    void SetBed(std::initializer_list<Vertex> vertices) {
        // Makes bed 1 the only bed, so the other start-up beds are not drawn.
        m.nbeds = 1;
        Integer k = 0;
        for (const Vertex& v : vertices)
            m.beds(1, ++k) = v;
        m.bed(1).nVert = k;
        m.bed(1).shown = true;
        m.bed(1).color = 0x123456;
        m.bed(1).weight = 3.0f;
    }

    // Strain marker n as a circle of the model's radius about (x, y), or an ellipse with axes a, b.
    void SetMarker(Integer n, double x, double y, double a, double b) {
        // Spaces ptperEllps points evenly from angle 0, so point 1 lies at (x + a, y) and no point
        // repeats.
        for (Integer k = 1; k <= m.ptperEllps; ++k) {
            const double t = 2.0 * M_PI * static_cast<double>(k - 1) / static_cast<double>(m.ptperEllps);
            m.ellipse(n, k) = {x + a * std::cos(t), y + b * std::sin(t)};
        }
    }
};

TEST_F(PlotFixture, DefaultModelShowsFiveFlatBedsTheFaultAndTheTrishearZone) {
    Build();
    // 500 vertices per bed, 2 pixels apart: 499 segments each, none a gap.
    EXPECT_EQ(CountGroup(0x000000, 1.0), 5 * 499);
    // The fault is a single shape of width 2, and the trishear zone adds its two boundary lines.
    EXPECT_EQ(CountGroup(m.Fault.faultColor, 2.0), 1);
    EXPECT_EQ(CountGroup(m.Fault.tsColor, 1.0), 2);
    EXPECT_EQ(CountGroup(m.Fault.kinkColor, 1.0), 0); // one segment: no kink axes
    // Besides the bed segments come three shapes: the fault and the two zone lines.
    EXPECT_EQ(scene.group.size(), 5u * 499u + 3u);
    // With no drag in progress there is neither a picture nor an overlay.
    EXPECT_FALSE(scene.picture);
    EXPECT_TRUE(scene.overlay.empty());
    // Bed 1 comes first, at its internal coordinates with both scroll bars centred.
    EXPECT_NEAR(scene.group[0].x1, m.beds(1, 1).x, kTol);
    EXPECT_NEAR(scene.group[0].y1, m.beds(1, 1).y, kTol);
}

TEST_F(PlotFixture, ScrollOffsetsShiftEveryLayer) {
    view.dx = 40;
    view.dy = -7;
    Build();
    const PlotShape& first = scene.group.front();
    EXPECT_NEAR(first.x1, m.beds(1, 1).x + 40, kTol);
    EXPECT_NEAR(first.y1, m.beds(1, 1).y - 7, kTol);
    // The fault follows all 5 × 499 bed segments in the group, and its end is the tip shifted by
    // the same offsets.
    const PlotShape& fault = scene.group[5 * 499];
    EXPECT_NEAR(fault.x2, m.xyf(2).x + 40, kTol);
    EXPECT_NEAR(fault.y2, m.xyf(2).y - 7, kTol);
}

TEST_F(PlotFixture, NothingCheckedLeavesTheScaleAxesOnly) {
    sw = PlotSwitches{};
    Build();
    // With every switch off, only the grey scale-axis operations remain, all of them direct.
    EXPECT_TRUE(scene.group.empty());
    ASSERT_FALSE(scene.direct.empty());
    for (const CanvasOp& op : scene.direct)
        EXPECT_EQ(op.pen.color, 0xB3B3B3u);
}

TEST_F(PlotFixture, BedSegmentsLongerThanFivePixelsAreGaps) {
    struct Case {
        double dx, dy;
        bool drawn;
    } cases[] = {{5.0, 0.0, true}, {3.0, 4.0, true}, {5.0, 0.001, false}, {6.0, 0.0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(BedSegmentDrawn({0, 0}, {c.dx, c.dy}), c.drawn) << c.dx << ", " << c.dy;
        EXPECT_EQ(OldFaultSegmentDrawn({0, 0}, {c.dx, c.dy}), c.drawn) << c.dx << ", " << c.dy;
    }
    // Steps of 4, 10 and 5: the 10-pixel step is a gap, which leaves two segments, the second
    // starting at x = 114.
    SetBed({{100, 100}, {104, 100}, {114, 100}, {119, 100}});
    sw = PlotSwitches{};
    sw.PlotBeds = true;
    Build();
    ASSERT_EQ(scene.group.size(), 2u);
    EXPECT_EQ(scene.group[0].color, 0x123456u);
    // The width comes from the bed's own weight of 3.
    EXPECT_EQ(scene.group[0].width, 3.0);
    EXPECT_NEAR(scene.group[1].x1, 114.0, kTol);
}

TEST_F(PlotFixture, UncheckedBedIsNotDrawn) {
    m.bed(2).shown = false;
    sw = PlotSwitches{};
    sw.PlotBeds = true;
    Build();
    // Hiding bed 2 removes exactly its 499 segments.
    EXPECT_EQ(scene.group.size(), 4u * 499u);
    for (const PlotShape& s : scene.group)
        EXPECT_NE(s.y1, m.beds(2, 1).y);
}

TEST_F(PlotFixture, OldFaultsUseTheirStyleAndTheirGapRule) {
    m.nfaults = 1;
    for (Integer k = 1; k <= kOldFaultPoints; ++k)
        m.oldFaults(1, k) = {static_cast<double>(k) * (k == 250 ? 5.0 : 1.0), 10.0};
    sw = PlotSwitches{};
    sw.PlotOldFaults = true;
    Build();
    // The jumps to point 250 and back from it are longer than 5.
    EXPECT_EQ(scene.group.size(), 497u);
    // Old faults take the default old-fault colour and weight.
    EXPECT_EQ(CountGroup(defaults.OFcolor, defaults.OFweight), 497);
}

TEST_F(PlotFixture, ParticlePathsNeedTheirSwitchAndPaths) {
    sw = PlotSwitches{};
    sw.PlotParticlePaths = true;
    m.nPP = 1;
    m.nPPsteps(1) = 3;
    m.PP(1, 1) = {10, 10};
    m.PP(1, 2) = {20, 10};
    m.PP(1, 3) = {90, 10}; // no gap rule for paths
    // The model's plotPP must also be set; the switch alone draws nothing.
    m.plotPP = false;
    Build();
    EXPECT_TRUE(scene.group.empty());
    m.plotPP = true;
    Build();
    // Three points give two magenta segments, including the 70-pixel step that a bed would drop.
    EXPECT_EQ(CountGroup(0xFF00FF, 1.0), 2);
}

TEST_F(PlotFixture, AdHocBedsAndTheirNumbers) {
    m.nDbeds = 3;
    for (Integer i = 1; i <= 3; ++i) {
        m.dBed(i).nVert = 3;
        m.dBed(i).color = 0x804000;
        for (Integer k = 1; k <= 3; ++k)
            m.defBeds(i, k) = {100.0 + 2.0 * static_cast<double>(k), 50.0 * static_cast<double>(i)};
    }
    sw = PlotSwitches{};
    sw.PlotDigitizedBeds = true;
    view.ShowDefBedNumbers = true;
    view.dx = 1;
    Build();
    // Three beds of three vertices give six segments, in each bed's colour and the default ad hoc
    // weight.
    EXPECT_EQ(CountGroup(0x804000, defaults.DefBedsWeight), 6);
    // Black numbers are the bed labels, which keeps the grey axis numbers out of the count.
    std::vector<CanvasOp> numbers;
    for (const CanvasOp& op : scene.direct)
        if (op.kind == CanvasOp::Kind::Number && op.pen.color == 0x000000)
            numbers.push_back(op);
    ASSERT_EQ(numbers.size(), 6u);
    // Bed 3: ten pixels left of its first vertex and five right of its last.
    EXPECT_EQ(numbers[4].number, 3);
    // Bed 3's first vertex is at x = 102 and its last at 106, and dx = 1 shifts both labels.
    EXPECT_NEAR(numbers[4].x1, 102.0 - 10.0 + 1.0, kTol);
    EXPECT_NEAR(numbers[4].y1, 150.0, kTol);
    EXPECT_NEAR(numbers[5].x1, 106.0 + 5.0 + 1.0, kTol);
}

TEST_F(PlotFixture, KinkAxesRunToTheTopEdgeAndSkipAxesWithoutAnEnd) {
    m.nr = 3;
    m.xyf(3) = {400, 300};
    m.xyf(4) = {500, 250};
    m.slopeKink(1) = -2.0;
    m.e(1) = 400.0;
    m.slopeKink(2) = 0.0; // horizontal: never meets y = 0
    sw = PlotSwitches{};
    sw.PlotKinkAxes = true;
    Build();
    // Only axis 1 is drawn, because axis 2 has no end on the top edge.
    ASSERT_EQ(scene.group.size(), 1u);
    EXPECT_NEAR(scene.group[0].x1, m.xyf(2).x, kTol);
    EXPECT_NEAR(scene.group[0].x2, 200.0, kTol);
    EXPECT_NEAR(scene.group[0].y2, 0.0, kTol);
    EXPECT_EQ(scene.group[0].color, m.Fault.kinkColor);

    // A single segment has no axes.
    m.nr = 1;
    Build();
    EXPECT_TRUE(scene.group.empty());
}

TEST_F(PlotFixture, NoShapeWithANonFiniteCoordinateIsBuilt) {
    m.xyf(1).x = std::numeric_limits<double>::infinity();
    m.beds(2, 10).y = std::numeric_limits<double>::quiet_NaN();
    m.hwbSlope = 1e-320; // -b / hwbSlope overflows
    Build();
    for (const PlotShape& s : scene.group)
        EXPECT_TRUE(s.IsFinite());
    // The fault's first vertex is infinite, so no fault shape is built at all.
    EXPECT_EQ(CountGroup(m.Fault.faultColor, 2.0), 0);
    // The NaN vertex removes only the two bed segments that touch it.
    EXPECT_EQ(CountGroup(0x000000, 1.0), 5 * 499 - 2);
}

TEST_F(PlotFixture, FaultBeingDrawnShowsOnlyItsRubberBand) {
    view.DrawingMBfault = true;
    view.Xdown = 10;
    view.Ydown = 20;
    view.Xnow = 30;
    view.Ynow = 40;
    // Between gestures the first segment is placed: it is drawn as it lies, as after a later
    // segment was refused.
    struct Case {
        Integer nr;
        bool rampUp;
        bool dragging;
        bool band;
    } cases[] = {{1, false, true, true}, {2, true, true, true},    {2, false, true, false},
                 {1, true, true, false}, {1, false, false, false}, {2, true, false, false}};
    for (const Case& c : cases) {
        m.nr = c.nr;
        m.RampUp = c.rampUp;
        view.draggingMouse = c.dragging;
        // Each row starts from the same third fault vertex.
        m.xyf(3) = m.xyf(2);
        sw = PlotSwitches{};
        sw.PlotFault = true;
        Build();
        const CanvasOp& last = scene.direct.back();
        const bool band =
            last.kind == CanvasOp::Kind::Line && last.pen.color == 0x000000 && last.x1 == 10 && last.y2 == 40;
        EXPECT_EQ(band, c.band) << c.nr << " " << c.rampUp << " " << c.dragging;
        EXPECT_EQ(scene.group.empty(), c.band);
        if (c.band) {
            EXPECT_EQ(last.pen, (PlotPen{0x000000, 1.0}));
        }
    }
}

TEST_F(PlotFixture, DragOverlays) {
    view.draggingMouse = true;
    view.Xdown = 300;
    view.Ydown = 200;
    view.Xnow = 100;
    view.Ynow = 50;

    view.draggingMouseForGridSearch = true;
    view.rectRegion = true;
    // The rectangle is stored from its top-left corner (100, 50), with width 300 − 100 = 200 and
    // height 200 − 50 = 150 as x2 and y2.
    Build();
    ASSERT_EQ(scene.overlay.size(), 1u);
    const CanvasOp rect = scene.overlay[0];
    EXPECT_EQ(rect.kind, CanvasOp::Kind::Rect);
    EXPECT_EQ(rect.pen, (PlotPen{0xFF0000, 2.0}));
    EXPECT_EQ(rect.x1, 100);
    EXPECT_EQ(rect.y1, 50);
    EXPECT_EQ(rect.x2, 200);
    EXPECT_EQ(rect.y2, 150);

    // Without rectRegion the grid-search drag shows a red line instead.
    view.rectRegion = false;
    Build();
    ASSERT_EQ(scene.overlay.size(), 1u);
    EXPECT_EQ(scene.overlay[0].kind, CanvasOp::Kind::Line);
    EXPECT_EQ(scene.overlay[0].pen.color, 0xFF0000u);

    // Digitizing a bed: from the fixed vertex before the dragged one, shifted and truncated.
    Array1<Vertex> temp(100);
    temp(1) = {20.7, 30.2};
    temp(2) = {99, 99};
    view.draggingMouseForGridSearch = false;
    view.DrawingBedWithMouse = true;
    view.tempVert = &temp;
    view.nTempVert = 2;
    view.dx = 5;
    Build();
    ASSERT_EQ(scene.overlay.size(), 1u);
    EXPECT_EQ(scene.overlay[0].x1, 25);
    EXPECT_EQ(scene.overlay[0].y1, 30);
    EXPECT_EQ(scene.overlay[0].x2, 100);

    // While a fault is drawn a drag shows no overlay; without a drag nothing at all.
    view.DrawingBedWithMouse = false;
    view.DrawingMBfault = true;
    Build();
    EXPECT_TRUE(scene.overlay.empty());
    view.DrawingMBfault = false;
    view.draggingMouse = false;
    Build();
    EXPECT_TRUE(scene.overlay.empty());
}

TEST(EllipseColor, ThirteenStepsOfOneSixth) {
    struct Case {
        double s;
        Color color;
    } cases[] = {
        {0.5, 0x000000},    {1.0, 0x000000},
        {1.0001, 0xFFCCCC}, {1.167, 0xFFCCCC},
        {1.1671, 0xFFAAAA}, {1.333, 0xFFAAAA},
        {1.5, 0xFF8888},    {1.6, 0xFF6666},
        {1.8, 0xFF4444},    {2.0, 0xFF2222},
        {2.1, 0xFF0000},    {2.3, 0xDD0000},
        {2.5, 0xBB0000},    {2.6, 0x990000},
        {2.8, 0x770000},    {3.0, 0x550000},
        {3.0001, 0x330000}, {3.5, 0x330000},
        {1e300, 0x330000},  {std::numeric_limits<double>::quiet_NaN(), 0x000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EllipseColor(c.s), c.color) << c.s;
}

TEST_F(PlotFixture, CircleMarkerIsAnUnfilledOvalWithoutLines) {
    // Start-up markers are circles, so fill, LNFEs and axes add nothing, and each marker is one
    // unfilled oval.
    ASSERT_GT(m.n_ellipse, 0);
    m.strn.fillByStrain = true;
    sw = PlotSwitches{};
    sw.PlotEllipses = sw.PlotLNFEs = sw.PlotPrincipalAxes = true;
    Build();
    ASSERT_EQ(static_cast<Integer>(scene.group.size()), m.n_ellipse);
    const PlotShape& oval = scene.group[0];
    EXPECT_EQ(oval.kind, PlotShape::Kind::Oval);
    // An oval's x2 and y2 hold its width and height, here the diameter 2 × radius.
    EXPECT_NEAR(oval.x2, 2.0 * m.radius, 1e-6);
    EXPECT_NEAR(oval.y2, 2.0 * m.radius, 1e-6);
    EXPECT_FALSE(oval.filled);
    EXPECT_EQ(oval.color, m.strn.ellColor);
}

TEST_F(PlotFixture, EveryFifthMarkerOfARowHasItsOwnStyle) {
    // A row holds 48 markers, so markers 49 to 60 start a second row and count their fifths from 1
    // again.
    ASSERT_EQ(MarkerRowLength(m), 48);
    m.n_ellipse = 60;
    for (Integer n = 1; n <= 60; ++n)
        SetMarker(n, 20.0 * static_cast<double>(n), 100.0, m.radius, m.radius);
    m.strn.ell5Weight = 2.5f;
    sw = PlotSwitches{};
    sw.PlotEllipses = true;
    Build();
    ASSERT_EQ(scene.group.size(), 60u);
    for (Integer n = 1; n <= 60; ++n) {
        const Integer inRow = n <= 48 ? n : n - 48;
        const bool fifth = inRow % 5 == 0;
        EXPECT_EQ(scene.group[n - 1].color, fifth ? m.strn.ell5Color : m.strn.ellColor) << n;
        EXPECT_EQ(scene.group[n - 1].width, fifth ? 2.0 : 1.0) << n; // widths truncated
    }
}

TEST_F(PlotFixture, StretchedMarkerHasFillLinesAndAxes) {
    m.n_ellipse = 1;
    // Same area as the circle: stretch 2 along x, 0.5 along y.
    SetMarker(1, 200.0, 100.0, 2.0 * m.radius, 0.5 * m.radius);
    m.strn.fillByStrain = true;
    sw = PlotSwitches{};
    sw.PlotEllipses = sw.PlotLNFEs = sw.PlotPrincipalAxes = true;
    view.dy = 10;
    Build();
    // Five shapes: the oval, two LNFEs and two principal axes.
    ASSERT_EQ(scene.group.size(), 5u);
    const PlotShape& oval = scene.group[0];
    EXPECT_TRUE(oval.filled);
    EXPECT_TRUE(oval.fill == 0xFF0000 || oval.fill == 0xFF2222) << std::hex << oval.fill; // stretch 2
    EXPECT_NEAR(oval.x1, 200.0, 1e-6);
    EXPECT_NEAR(oval.y1, 110.0, 1e-6);
    // Width 28 and height 7 are the axes 2 × 2r and 2 × 0.5r.
    EXPECT_NEAR(oval.x2, 28.0, 1e-3);
    EXPECT_NEAR(oval.y2, 7.0, 1e-3);
    // The rotation is a multiple of π because the long axis lies along x.
    EXPECT_NEAR(std::fmod(std::fabs(oval.rotation), M_PI), 0.0, 1e-6);
    // LNFEs span the undeformed diameter; the first principal axis spans the long axis along x.
    for (int i = 1; i <= 2; ++i) {
        const PlotShape& l = scene.group[i];
        EXPECT_EQ(l.color, m.strn.lnfeColor);
        EXPECT_NEAR(std::hypot(l.x2 - l.x1, l.y2 - l.y1), 2.0 * m.radius, 1e-6);
    }
    const PlotShape& axis1 = scene.group[3];
    EXPECT_EQ(axis1.color, m.strn.axesColor);
    EXPECT_NEAR(std::fabs(axis1.x2 - axis1.x1), 28.0, 1e-3);
    // dy = 10 moves the centre from y = 100 to y = 110.
    EXPECT_NEAR(axis1.y1, 110.0, 1e-3);
}

TEST_F(PlotFixture, TiltedOvalLiesAlongItsFirstPrincipalAxis) {
    // A marker stretched along a line that rises to the right at 30 degrees on the screen.
    const double phi = 30.0 / kDegPerRad;
    m.n_ellipse = 1;
    for (Integer k = 1; k <= m.ptperEllps; ++k) {
        const double t = 2.0 * M_PI * static_cast<double>(k - 1) / static_cast<double>(m.ptperEllps);
        const double u = 2.0 * m.radius * std::cos(t), v = 0.5 * m.radius * std::sin(t);
        // Canvas y grows downward, so the rotated y is subtracted to make the long axis rise to
        // the right.
        m.ellipse(1, k) = {200.0 + u * std::cos(phi) - v * std::sin(phi),
                           100.0 - (u * std::sin(phi) + v * std::cos(phi))};
    }
    sw = PlotSwitches{};
    sw.PlotEllipses = sw.PlotPrincipalAxes = true;
    Build();
    ASSERT_EQ(scene.group.size(), 3u);
    const PlotShape& oval = scene.group[0];
    const PlotShape& axis1 = scene.group[1];
    ASSERT_EQ(oval.kind, PlotShape::Kind::Oval);
    // The oval's width runs along (cos r, sin r) on the y-down canvas: up and to the right.
    const double ax = axis1.x2 - axis1.x1, ay = axis1.y2 - axis1.y1;
    const double len = std::hypot(ax, ay);
    // The oval's width runs parallel to the axis when their dot product equals the axis length;
    // fabs accepts either direction.
    EXPECT_NEAR(std::fabs(std::cos(oval.rotation) * ax + std::sin(oval.rotation) * ay), len, 1e-6 * len);
    // cos(r)cos(phi) − sin(r)sin(phi) = cos(r + phi) must be ±1, so r = −phi modulo π on the
    // y-down canvas.
    EXPECT_NEAR(std::fabs(std::cos(oval.rotation) * std::cos(phi) - std::sin(oval.rotation) * std::sin(phi)),
                1.0, 1e-6);
}

TEST_F(PlotFixture, SelectedMarkerIsOutlinedAndLeavesThePenInItsStyle) {
    m.n_ellipse = 1;
    SetMarker(1, 200.5, 100.5, m.radius, m.radius);
    m.ellipSelected(1) = true;
    m.strn.ellWeight = 1.5f;
    m.nDbeds = 1;
    m.dBed(1).nVert = 2;
    m.defBeds(1, 1) = {10, 10};
    m.defBeds(1, 2) = {12, 10};
    sw = PlotSwitches{};
    sw.PlotEllipses = sw.PlotDigitizedBeds = true;
    view.ShowDefBedNumbers = true;
    Build();
    std::vector<CanvasOp> polys, numbers;
    for (const CanvasOp& op : scene.direct) {
        if (op.kind == CanvasOp::Kind::Polygon)
            polys.push_back(op);
        if (op.kind == CanvasOp::Kind::Number && op.pen.color != 0xB3B3B3)
            numbers.push_back(op);
    }
    // Two polygons: a 4-pixel outline in the selection colour, then the marker at its weight of
    // 1.5 truncated to 1.
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0].pen, (PlotPen{m.strn.selColor, 4.0}));
    EXPECT_EQ(polys[1].pen, (PlotPen{m.strn.ellColor, 1.0}));
    // Each polygon closes by repeating its first point, so it holds ptperEllps + 1 points.
    EXPECT_EQ(polys[0].count, m.ptperEllps + 1);
    const IntPoint first = scene.points[polys[0].first];
    // Point 1 at (200.5 + radius, 100.5) truncates to (207, 100).
    EXPECT_EQ(first, (IntPoint{207, 100})); // truncated toward zero
    EXPECT_EQ(scene.points[polys[0].first + m.ptperEllps], first);
    ASSERT_EQ(numbers.size(), 2u);
    // The bed numbers drawn after the marker use the ellipse pen, so the selection outline's pen
    // was not left in place.
    EXPECT_EQ(numbers[0].pen, (PlotPen{m.strn.ellColor, 1.0}));
}

TEST_F(PlotFixture, MarkerCutOpenIsDrawnAsLoosePieces) {
    m.n_ellipse = 1;
    SetMarker(1, 200.0, 100.0, m.radius, m.radius);
    // Points 8 onwards moved 30 pixels down: the sides 7-8 and 15-1 are broken.
    for (Integer k = 8; k <= m.ptperEllps; ++k)
        m.ellipse(1, k).y += 30.0;
    sw = PlotSwitches{};
    sw.PlotEllipses = sw.PlotLNFEs = sw.PlotPrincipalAxes = true;
    Build();
    // 14 sides without the closing one, less the broken side 7-8.
    ASSERT_EQ(scene.group.size(), 13u);
    for (const PlotShape& s : scene.group) {
        EXPECT_EQ(s.kind, PlotShape::Kind::Line);
        EXPECT_EQ(s.color, m.strn.ellColor);
    }
    m.ellipSelected(1) = true;
    Build();
    // When selected, each piece is drawn twice: a 4-wide piece in the selection colour, then the
    // marker-coloured piece.
    ASSERT_EQ(scene.group.size(), 26u);
    EXPECT_EQ(scene.group[0].color, m.strn.selColor);
    EXPECT_EQ(scene.group[0].width, 4.0);
    EXPECT_EQ(scene.group[1].color, m.strn.ellColor);
}

TEST_F(PlotFixture, OnlyLnfesCheckedDrawsNoOvalsAndNoOutlines) {
    m.n_ellipse = 1;
    SetMarker(1, 200.0, 100.0, 2.0 * m.radius, 0.5 * m.radius);
    m.ellipSelected(1) = true;
    sw = PlotSwitches{};
    sw.PlotLNFEs = true;
    Build();
    // Only the two LNFEs are grouped, and without the ellipse switch no outline polygon is drawn
    // either.
    ASSERT_EQ(scene.group.size(), 2u);
    EXPECT_EQ(scene.group[0].color, m.strn.lnfeColor);
    for (const CanvasOp& op : scene.direct)
        EXPECT_NE(op.kind, CanvasOp::Kind::Polygon);
}

} // namespace
} // namespace ostrel

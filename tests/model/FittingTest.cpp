/*
 * Tests the least-squares line fit and the strain-ellipse fit of ModelState against values worked
 * out by hand. Fit copies point pairs into 1-based arrays and calls FIT. Marker lays out strain
 * marker 1 as a circle, deforms it with a 2 x 2 matrix about its centre, and FitMarker passes it
 * to EllipseFit. The expected lengths, stretches and angles follow analytically from the
 * deformation matrix.
 */
#include "model/ModelState.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace ostrel;

namespace {

// Receives the six outputs of FIT, declared in the order they are passed.
struct LineFit {
    double intercept = 0.0, slope = 0.0, sigIntercept = 0.0, sigSlope = 0.0, chi2 = 0.0, r = 0.0;
};

LineFit Fit(const std::vector<std::array<double, 2>>& points) {
    const Integer n = static_cast<Integer>(points.size());
    Array1<double> x(n), y(n), sig(n);
    // Array1 is indexed from 1 while the vector is indexed from 0, hence the i - 1.
    for (Integer i = 1; i <= n; ++i) {
        x(i) = points[static_cast<size_t>(i - 1)][0];
        y(i) = points[static_cast<size_t>(i - 1)][1];
    }
    LineFit f;
    ModelState::FIT(x, y, n, sig, 0.0, f.intercept, f.slope, f.sigIntercept, f.sigSlope, f.chi2, f.r);
    return f;
}

// A 2 x 2 deformation in the model frame (y up): [[f11, f12], [f21, f22]].
struct Deformation {
    double f11, f12, f21, f22;
};

// Builds a symmetric stretch with principal value stretchAlong along axisDeg and stretchAcross
// across it. For example, axisDeg 90 gives c = 0 and s = 1, so the result is diag(stretchAcross,
// stretchAlong).
Deformation Rotated(double stretchAlong, double stretchAcross, double axisDeg) {
    const double t = axisDeg * kPi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    // R(t) * diag(a, b) * R(-t)
    const double a = stretchAlong, b = stretchAcross;
    return {a * c * c + b * s * s, (a - b) * c * s, (a - b) * c * s, a * s * s + b * c * c};
}

// Strain marker 1 laid out as a circle of radius 7 about (200, 300), ptperEllps points, then deformed.
ModelState Marker(const Deformation& F, Integer points = 15) {
    ModelState m;
    m.radius = 7.0;
    m.ptperEllps = points;
    m.n_ellipse = 1;
    for (Integer k = 1; k <= points; ++k) {
        // Point k sits k * 360 / points degrees round the circle, so with 15 points they lie 24
        // degrees apart. The last point lands back on 360.
        const double a = static_cast<double>(k) * 360.0 / static_cast<double>(points) / kDegPerRad;
        // Offsets of the laid-out circle, turned into the y-up frame.
        const double u = -m.radius * std::cos(a);
        const double v = -m.radius * std::sin(a);
        const double du = F.f11 * u + F.f12 * v;
        const double dv = F.f21 * u + F.f22 * v;
        // The deformed offset dv is subtracted because the stored y runs opposite to the y-up
        // frame of the deformation.
        m.ellipse(1, k) = {200.0 + du, 300.0 - dv};
    }
    return m;
}

struct Ellipse {
    // Each field starts at its own negative value, so a test can see which outputs EllipseFit left
    // unwritten.
    double length1 = -1.0, length2 = -2.0, stretch1 = -3.0, stretch2 = -4.0, orient1 = -5.0, orient2 = -6.0,
           lnfe1 = -7.0, lnfe2 = -8.0, xc = -9.0, yc = -10.0;
};

Ellipse FitMarker(const ModelState& m) {
    Ellipse e;
    m.EllipseFit(1, e.length1, e.length2, e.stretch1, e.stretch2, e.orient1, e.orient2, e.lnfe1, e.lnfe2,
                 e.xc, e.yc);
    return e;
}

// Stretch of the fitted ellipse along a direction, from its principal stretches.
double StretchAlong(const Ellipse& e, double angleDeg) {
    // In the frame of axis 1 the ellipse gives a stretch of 1 / sqrt(cos^2 / S1^2 + sin^2 / S2^2).
    // For example, t = 0 returns stretch1 and t = 90 returns stretch2.
    const double t = (angleDeg - e.orient1) * kPi / 180.0;
    const double c = std::cos(t) / e.stretch1, s = std::sin(t) / e.stretch2;
    return 1.0 / std::sqrt(c * c + s * s);
}

} // namespace

TEST(Fitting, LineFitOfExactAndDegeneratePoints) {
    // The points lie exactly on y = 1 + 2x, so the residuals, chi2 and both standard errors vanish
    // and r is 1.
    const LineFit up = Fit({{0, 1}, {1, 3}, {2, 5}});
    EXPECT_NEAR(up.slope, 2.0, 1e-12);
    EXPECT_NEAR(up.intercept, 1.0, 1e-12);
    EXPECT_NEAR(up.chi2, 0.0, 1e-24);
    EXPECT_NEAR(up.r, 1.0, 1e-12);
    EXPECT_NEAR(up.sigSlope, 0.0, 1e-12);
    EXPECT_NEAR(up.sigIntercept, 0.0, 1e-12);

    EXPECT_NEAR(Fit({{0, 4}, {1, 1}, {2, -2}, {3, -5}}).r, -1.0, 1e-12);

    // Two points leave n - 2 = 0 degrees of freedom, so the error variance is 0 / 0 and both
    // standard errors come out non-finite.
    const LineFit two = Fit({{0, 1}, {1, 3}});
    EXPECT_NEAR(two.slope, 2.0, 1e-12);
    EXPECT_NEAR(two.intercept, 1.0, 1e-12);
    EXPECT_EQ(two.chi2, 0.0);
    EXPECT_FALSE(std::isfinite(two.sigSlope));
    EXPECT_FALSE(std::isfinite(two.sigIntercept));

    // With every x equal there is no spread in x to divide by, so the slope and r are non-finite.
    const LineFit vertical = Fit({{3, 1}, {3, 2}, {3, 7}});
    EXPECT_FALSE(std::isfinite(vertical.slope));
    EXPECT_FALSE(std::isfinite(vertical.r));

    // A level line has no spread in y, so r is 0 / 0, which is NaN.
    const LineFit level = Fit({{0, 5}, {1, 5}, {2, 5}});
    EXPECT_EQ(level.slope, 0.0);
    EXPECT_NEAR(level.intercept, 5.0, 1e-12);
    EXPECT_EQ(level.chi2, 0.0);
    EXPECT_TRUE(std::isnan(level.r));
}

TEST(Fitting, LineFitOfScatteredPointsGivesTheStandardErrors) {
    // Residuals 0.1, 0.2, -0.7, 0.4 about y = -0.1 + 0.9 x; s^2 = 0.7 / 2.
    const LineFit f = Fit({{0, 0}, {1, 1}, {2, 1}, {3, 3}});
    // With mean x 1.5 and mean y 1.25: Sxx = 5, Syy = 4.75 and Sxy = 4.5, giving slope 0.9 and
    // intercept 1.25 - 0.9 * 1.5 = -0.1. The standard errors are s / sqrt(Sxx) and s * sqrt(1/n +
    // xbar^2 / Sxx).
    const double s = std::sqrt(0.35);
    EXPECT_NEAR(f.slope, 0.9, 1e-12);
    EXPECT_NEAR(f.intercept, -0.1, 1e-12);
    EXPECT_NEAR(f.chi2, 0.7, 1e-12);
    EXPECT_NEAR(f.r, 4.5 / std::sqrt(5.0 * 4.75), 1e-12);
    EXPECT_NEAR(f.sigSlope, s / std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(f.sigIntercept, s * std::sqrt(0.25 + 1.5 * 1.5 / 5.0), 1e-12);
}

TEST(Fitting, EllipseOfAMarkerStillACircle) {
    // The identity leaves the circle of radius 7 unchanged, so both axes are 14 long and both
    // stretches are 1.
    const Ellipse e = FitMarker(Marker({1, 0, 0, 1}));
    EXPECT_NEAR(e.length1, 14.0, 1e-9);
    EXPECT_NEAR(e.length2, 14.0, 1e-9);
    EXPECT_NEAR(e.stretch1, 1.0, 1e-9);
    EXPECT_NEAR(e.stretch2, 1.0, 1e-9);
    EXPECT_NEAR(e.xc, 200.0, 1e-9);
    EXPECT_NEAR(e.yc, 300.0, 1e-9);
}

TEST(Fitting, EllipseOfDeformedMarkers) {
    struct Case {
        const char* what;
        Deformation F;
        double length1, length2, stretch1, stretch2, orient1, orient2, lnfe1, lnfe2;
    };
    // Simple shear of 1 has the principal stretches golden and 1 / golden.
    const double golden = (1.0 + std::sqrt(5.0)) / 2.0;
    // With stretches 2 and 0.5, unit stretch needs cos^2 / 4 + 4 sin^2 = 1, so cos^2 = 0.8 and cos
    // 2t = 0.6. The lines of no finite elongation therefore lie omega either side of axis 1.
    const double omega = 0.5 * std::acos(0.6) * 180.0 / kPi; // 26.565 degrees
    const Case cases[] = {
        {"stretched 2 along x and 0.5 along y", {2, 0, 0, 0.5}, 28, 7, 2, 0.5, 0, 90, -omega, omega},
        {"simple shear of 1, top to the right",
         {1, 1, 0, 1},
         14 * golden,
         14 / golden,
         golden,
         1 / golden,
         31.717474411461005,
         -58.282525588538995,
         0,
         63.43494882292201},
        // Axis 1 at 120 degrees comes back folded to -60; the lines of no finite elongation are
        // formed from 120 before the folding.
        {"stretched 2 along 120 degrees", Rotated(2, 0.5, 120), 28, 7, 2, 0.5, -60, 30,
         93.43494882292201 - 180, 146.56505117707799 - 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every deformation acts about the circle's centre, so the fitted centre stays at (200,
        // 300) in each case.
        const Ellipse e = FitMarker(Marker(c.F));
        EXPECT_NEAR(e.length1, c.length1, 1e-8);
        EXPECT_NEAR(e.length2, c.length2, 1e-8);
        EXPECT_NEAR(e.stretch1, c.stretch1, 1e-9);
        EXPECT_NEAR(e.stretch2, c.stretch2, 1e-9);
        EXPECT_NEAR(e.orient1, c.orient1, 1e-7);
        EXPECT_NEAR(e.orient2, c.orient2, 1e-7);
        EXPECT_NEAR(e.lnfe1, c.lnfe1, 1e-7);
        EXPECT_NEAR(e.lnfe2, c.lnfe2, 1e-7);
        EXPECT_NEAR(e.xc, 200.0, 1e-9);
        EXPECT_NEAR(e.yc, 300.0, 1e-9);
    }
}

TEST(Fitting, LinesOfNoFiniteElongationKeepTheirLengthEvenBeyondMinusNinety) {
    // Nearly a circle stretched along -30 degrees: the lines lie far from axis 1, one below -90.
    const Ellipse e = FitMarker(Marker(Rotated(1.1, 0.999, -30)));
    ASSERT_GT(e.stretch1, 0.0);
    EXPECT_NEAR(e.orient1, -30.0, 1e-6);
    EXPECT_LT(e.lnfe1, -90.0);
    EXPECT_NEAR(StretchAlong(e, e.lnfe1), 1.0, 1e-9);
    EXPECT_NEAR(StretchAlong(e, e.lnfe2), 1.0, 1e-9);
    // The two lines lie symmetrically about axis 1.
    EXPECT_NEAR(e.lnfe2 - e.orient1, e.orient1 - e.lnfe1, 1e-9);
}

TEST(Fitting, EllipseWhoseAreaIsOffByMoreThanATenthIsRejectedAsItStands) {
    struct Case {
        double areaRatio;
        bool accepted;
    };
    for (const Case c : {Case{1.05, true}, Case{0.95, true}, Case{1.15, false}, Case{0.85, false}}) {
        SCOPED_TRACE(c.areaRatio);
        // Scaling both stretches by s scales the area by s^2 = areaRatio, since 2 * 0.5 alone
        // keeps the area.
        const double s = std::sqrt(c.areaRatio);
        const Ellipse e = FitMarker(Marker({2 * s, 0, 0, 0.5 * s}));
        if (c.accepted) {
            EXPECT_NEAR(e.stretch1, 2 * s, 1e-9);
            continue;
        }
        // Rejected before the axes are exchanged and the angles folded.
        EXPECT_EQ(e.stretch1, 0.0);
        EXPECT_NEAR(e.length1, 7 * s, 1e-8);
        EXPECT_NEAR(e.length2, 28 * s, 1e-8);
        EXPECT_NEAR(e.stretch2, 2 * s, 1e-9);
        EXPECT_NEAR(e.orient1, 90.0, 1e-9);
        EXPECT_NEAR(e.orient2, 0.0, 1e-9);
        EXPECT_EQ(e.lnfe1, Ellipse{}.lnfe1);
        EXPECT_EQ(e.lnfe2, Ellipse{}.lnfe2);
        EXPECT_NEAR(e.xc, 200.0, 1e-9);
        EXPECT_NEAR(e.yc, 300.0, 1e-9);
    }
}

TEST(Fitting, MarkerWithoutAnEllipseIsRejectedWithoutNonFiniteResults) {
    // Every point on one line: the normal equations are singular.
    const Ellipse flat = FitMarker(Marker({1, 0, 0, 0}));
    EXPECT_EQ(flat.stretch1, 0.0);
    EXPECT_NEAR(flat.xc, 200.0, 1e-9);
    EXPECT_NEAR(flat.yc, 300.0, 1e-9);

    // Points on a hyperbola u^2 - v^2 = 49: no real second axis, and no stale length is used.
    ModelState m;
    m.radius = 7.0;
    m.ptperEllps = 12;
    m.n_ellipse = 1;
    Integer k = 0;
    for (const double t : {-1.2, -0.8, -0.3, 0.3, 0.8, 1.2})
        for (const double side : {-1.0, 1.0})
            m.ellipse(1, ++k) = {200.0 + side * 7.0 * std::cosh(t), 300.0 + 7.0 * std::sinh(t)};
    const Ellipse hyperbola = FitMarker(m);
    EXPECT_EQ(hyperbola.stretch1, 0.0);
    // The sentinels show that no length or second stretch was written for the hyperbola.
    EXPECT_EQ(hyperbola.length1, Ellipse{}.length1);
    EXPECT_EQ(hyperbola.length2, Ellipse{}.length2);
    EXPECT_EQ(hyperbola.stretch2, Ellipse{}.stretch2);

    for (const Ellipse& e : {flat, hyperbola})
        for (const double v :
             {e.length1, e.length2, e.stretch2, e.orient1, e.orient2, e.lnfe1, e.lnfe2, e.xc, e.yc})
            EXPECT_TRUE(std::isfinite(v));
}

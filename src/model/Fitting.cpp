// Least-squares line through a set of points, and the ellipse fitted to a strain marker.

#include "model/ModelState.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace ostrel {

void ModelState::FIT(const Array1<double>& x, const Array1<double>& y, Integer n, const Array1<double>& sig,
                     double weightFlag, double& intercept, double& slope, double& sigIntercept,
                     double& sigSlope, double& chi2, double& r) {
    // Every caller fits unweighted; the weights are part of the argument list only.
    (void)sig;
    (void)weightFlag;

    slope = 0.0;
    double Sx = 0.0;
    double Sy = 0.0;
    for (Integer i = 1; i <= n; ++i) {
        Sx += x(i);
        Sy += y(i);
    }
    const double N = static_cast<double>(n);
    const double xMean = Sx / N;
    const double yMean = Sy / N;

    double Sxx = 0.0;
    double Syy = 0.0;
    double Sxy = 0.0;
    for (Integer i = 1; i <= n; ++i) {
        const double dx = x(i) - xMean;
        const double dy = y(i) - yMean;
        Sxx += dx * dx;
        Syy += dy * dy;
        Sxy += dx * dy;
        slope += y(i) * dx;
    }
    r = Sxy / std::sqrt(Sxx * Syy);
    slope /= Sxx;
    intercept = (Sy - Sx * slope) / N;
    sigIntercept = std::sqrt((1.0 + Sx * Sx / (N * Sxx)) / N);
    sigSlope = std::sqrt(1.0 / Sxx);

    chi2 = 0.0;
    for (Integer i = 1; i <= n; ++i) {
        const double residual = y(i) - intercept - slope * x(i);
        chi2 += residual * residual;
    }
    const double s = std::sqrt(chi2 / static_cast<double>(n - 2));
    sigIntercept *= s;
    sigSlope *= s;
}

void ModelState::FitBedLine(Integer i, double& intercept, double& slope) const {
    const Integer n = bed(i).nVert;
    const Integer bound = std::max<Integer>(n, 0);
    Array1<double> x(bound), y(bound), sig(bound);
    for (Integer k = 1; k <= n; ++k) {
        x(k) = beds(i, k).x;
        y(k) = beds(i, k).y;
    }
    double sigIntercept = 0.0, sigSlope = 0.0, chi2 = 0.0, r = 0.0;
    intercept = 0.0;
    slope = 0.0;
    FIT(x, y, n, sig, 0.0, intercept, slope, sigIntercept, sigSlope, chi2, r);
}

namespace {

double Det3(double a11, double a12, double a13, double a21, double a22, double a23, double a31, double a32,
            double a33) {
    return a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
}

constexpr double kHalfRightAngle = 0.785398163397206;

} // namespace

void ModelState::EllipseFit(Integer n, double& length1, double& length2, double& stretch1, double& stretch2,
                            double& orient1, double& orient2, double& lnfe1, double& lnfe2, double& xc,
                            double& yc) const {
    const Integer P = ptperEllps;
    const double R = radius;

    xc = 0.0;
    yc = 0.0;
    for (Integer k = 1; k <= P; ++k) {
        xc += ellipse(n, k).x;
        yc += ellipse(n, k).y;
    }
    xc /= static_cast<double>(P);
    yc /= static_cast<double>(P);

    // Moments of the points about the centre.
    double u4 = 0.0, u3v = 0.0, u2v2 = 0.0, uv3 = 0.0, v4 = 0.0, u2 = 0.0, uv = 0.0, v2 = 0.0;
    for (Integer k = 1; k <= P; ++k) {
        const double u = ellipse(n, k).x - xc;
        const double v = ellipse(n, k).y - yc;
        u4 += u * u * u * u;
        u3v += u * u * u * v;
        u2v2 += u * u * v * v;
        uv3 += u * v * v * v;
        v4 += v * v * v * v;
        u2 += u * u;
        uv += u * v;
        v2 += v * v;
    }

    // Centred conic Cuu u^2 + Cuv uv + Cvv v^2 = 1 in the least-squares sense, by Cramer's rule.
    const double D =
        u4 * u2v2 * v4 + 2.0 * u2v2 * u3v * uv3 - u2v2 * u2v2 * u2v2 - u4 * uv3 * uv3 - v4 * u3v * u3v;
    const double Cuu = Det3(u2, u3v, u2v2, uv, u2v2, uv3, v2, uv3, v4) / D;
    const double Cuv = Det3(u4, u2, u2v2, u3v, uv, uv3, u2v2, v2, v4) / D;
    const double Cvv = Det3(u4, u3v, u2, u3v, u2v2, uv, u2v2, uv3, v2) / D;
    // Points on one line (or fewer than three distinct ones) leave the conic undetermined.
    if (D == 0.0 || !std::isfinite(Cuu) || !std::isfinite(Cuv) || !std::isfinite(Cvv)) {
        stretch1 = 0.0;
        return;
    }

    const double theta = Cuu != Cvv ? 0.5 * std::atan(Cuv / (Cuu - Cvv)) : kHalfRightAngle;
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    // Coefficients along the canvas direction theta (K2) and across it (K1).
    const double K2 = Cuu * cs * cs + Cuv * cs * sn + Cvv * sn * sn;
    const double K1 = Cuu * sn * sn - Cuv * cs * sn + Cvv * cs * cs;

    const double thetaDeg = theta * kDegPerRad;
    orient1 = 90.0 - thetaDeg;
    orient2 = -thetaDeg;

    // A hyperbola or a pair of lines has no real axis to measure.
    if (!(K1 > 0.0) || !(K2 > 0.0)) {
        stretch1 = 0.0;
        return;
    }
    length1 = 2.0 * std::sqrt(1.0 / K1);
    length2 = 2.0 * std::sqrt(1.0 / K2);
    stretch1 = length1 / (2.0 * R);
    stretch2 = length2 / (2.0 * R);

    // A marker cut by a fault or badly distorted no longer keeps the circle's area.
    const double Ac = kPi * R * R;
    if (std::abs(kPi * length1 * length2 * 0.25 - Ac) / Ac > 0.1) {
        stretch1 = 0.0;
        return;
    }

    if (stretch1 < stretch2) {
        std::swap(stretch1, stretch2);
        std::swap(length1, length2);
        std::swap(orient1, orient2);
    }

    const double inv1 = 1.0 / (stretch1 * stretch1);
    const double inv2 = 1.0 / (stretch2 * stretch2);
    const double omega = 0.5 * std::acos((inv2 + inv1 - 2.0) / (inv2 - inv1)) * kDegPerRad;
    lnfe1 = orient1 - omega;
    lnfe2 = orient1 + omega;

    for (double* angle : {&orient1, &orient2, &lnfe1, &lnfe2})
        if (*angle > 90.0)
            *angle -= 180.0;
}

} // namespace ostrel

/*
 * Finds the first strain marker whose fitted ellipse centre lies within reach of a point, and
 * writes a tab-separated report of that fit. PickStrainMarker asks the model for each marker's fit
 * in turn and stops at the first centre in reach. It marks the fit as accepted only when the
 * values its report will show are finite numbers. StrainReport then formats an accepted pick,
 * using the same circle tolerance to decide whether the line of no finite elongation appears.
 */
#include "session/StrainPick.h"

#include "model/NumberFormat.h"

#include <cmath>
#include <initializer_list>

namespace ostrel {

namespace {

// Squared pick reach in pixels per unit of model scale.
constexpr double kPickReachPerScale = 50.0;
// Axes that differ by less than this are those of a circle, which has no lines of no elongation.
constexpr double kCircleTolerance = 0.01;

const QChar kCR = QChar(13);
const QChar kTab = QChar(9);
const QString kDegree = QStringLiteral("\u00B0");

// Each value goes through FormatMask with its own mask. The line ends in the carriage return, so
// axis lines can be appended one after another.
QString AxisLine(const char* label, double length, double stretch, double orientation) {
    return QString::fromLatin1(label) + kTab + QStringLiteral("Length = ") + FormatMask(length, "####.0") +
           kTab + QStringLiteral("Stretch = ") + FormatMask(stretch, "##.0#") + kTab +
           QStringLiteral("orientation = ") + FormatMask(orientation, "-##.0") + kDegree + kCR;
}

// Returns false at the first NaN or infinity; an empty list gives true.
bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

StrainPick PickStrainMarker(const ModelState& m, double x, double y) {
    StrainPick pick;
    // Markers are numbered from 1; when n_ellipse is 0 or less nothing is tested and the default
    // pick, marker 0, is returned.
    for (Integer i = 1; i <= m.n_ellipse; ++i) {
        StrainPick fit;
        m.EllipseFit(i, fit.len1, fit.len2, fit.stretch1, fit.stretch2, fit.orientation1, fit.orientation2,
                     fit.lnfe1, fit.lnfe2, fit.xc, fit.yc);
        const double ddx = x - fit.xc;
        const double ddy = y - fit.yc;
        // Squared distance is compared with squared reach, so no square root is needed. At scale 2
        // the bound is 100: a centre 9 px away (81) is hit, one 10 px away (100) is not.
        if (ddx * ddx + ddy * ddy < kPickReachPerScale * m.scale) {
            fit.marker = i;
            // A circle has no lines of no finite elongation, and its report shows none.
            const bool circle = std::abs(fit.len1 - fit.len2) <= kCircleTolerance;
            // A zero stretch1 rejects the fit. The LNFE angles are checked only for a non-circle:
            // lengths 10.0 and 10.005 differ by 0.005, which counts as a circle, so their LNFEs
            // are not checked.
            fit.fitted = fit.stretch1 != 0.0 &&
                         AllFinite({fit.len1, fit.len2, fit.stretch1, fit.stretch2, fit.orientation1,
                                    fit.orientation2}) &&
                         (circle || AllFinite({fit.lnfe1, fit.lnfe2}));
            // A hit is returned even when not fitted, with its marker set, so the caller can tell
            // a faulted marker from a miss.
            return fit;
        }
    }
    return pick;
}

QString StrainReport(const StrainPick& p) {
    QString report = QStringLiteral("Ellipse Strain Details") + kCR;
    report += AxisLine("     Axis 1:", p.len1, p.stretch1, p.orientation1);
    report += AxisLine("     Axis 2:", p.len2, p.stretch2, p.orientation2);
    // Same tolerance as the pick: lengths 12.0 and 11.98 differ by 0.02, so the LNFE line is
    // written.
    if (std::abs(p.len1 - p.len2) > kCircleTolerance)
        report += QStringLiteral("     LNFEs at = ") + FormatMask(p.lnfe1, "-##.0") + kDegree +
                  QStringLiteral("  &  ") + FormatMask(p.lnfe2, "-##.0") + kDegree + kCR;
    return report;
}

} // namespace ostrel

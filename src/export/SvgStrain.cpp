#include "export/SvgModule.h"

#include <cmath>

namespace ostrel {

namespace {

constexpr double kFullOpacity = 100.0;

} // namespace

void SvgModule::DrawSVGStrain(const ModelState& m, const PlotSwitches& sw) {
    const Integer N = m.ptperEllps;
    const Integer rowLength = MarkerRowLength(m);
    const double tornSide = 2.0 * m.radius * m.radius; // a side longer than radius * sqrt(2)
    const ModelState::StrainStyles& st = m.strn;
    Integer k = 0;
    Color outlineColor = st.ellColor;
    double outlineWidth = 0.0; // in force until the first marker chooses its style

    const auto segmentTorn = [&](const Vertex& a, const Vertex& b) {
        return Squared(b.x - a.x) + Squared(b.y - a.y) > tornSide;
    };
    const auto chooseStyle = [&] {
        const bool fifth = k % 5 == 0;
        outlineColor = fifth ? st.ell5Color : st.ellColor;
        outlineWidth = fifth ? st.ell5Weight : st.ellWeight;
    };
    // A line through the centre along angle degrees, half-length h either side.
    const auto writeAxisLine = [&](double cx, double cy, double angle, double h, Color color, double width) {
        const double c = std::cos(angle / kDegPerRad);
        const double s = std::sin(angle / kDegPerRad);
        writeSVGLine(cx - h * c, cy + h * s, cx + h * c, cy - h * s, color, kFullOpacity, width);
    };

    for (Integer i = 1; i <= m.n_ellipse; ++i) {
        ++k;
        bool intact = true;
        for (Integer j = 1; j <= N; ++j)
            if (segmentTorn(m.ellipse(i, j), m.ellipse(i, j < N ? j + 1 : 1)))
                intact = false;

        const bool selected = m.ellipSelected(i);
        if (!intact) {
            chooseStyle();
            if (sw.PlotEllipses)
                for (Integer j = 1; j <= N - 1; ++j) {
                    const Vertex a = m.ellipse(i, j);
                    const Vertex b = m.ellipse(i, j + 1);
                    if (segmentTorn(a, b))
                        continue;
                    if (selected)
                        writeSVGLine(a.x, a.y, b.x, b.y, st.selColor, kFullOpacity,
                                     st.ellWeight + kSelectionWidening);
                    writeSVGLine(a.x, a.y, b.x, b.y, outlineColor, kFullOpacity, outlineWidth);
                }
        } else {
            // Results a rejected fit does not reach start from nothing rather than from the marker
            // before: such a marker is written as a plain circle.
            double major = 0, minor = 0, S1 = 0, S2 = 0, majorAngle = 0, minorAngle = 0, lnfe1 = 0, lnfe2 = 0,
                   cx = 0, cy = 0;
            m.EllipseFit(i, major, minor, S1, S2, majorAngle, minorAngle, lnfe1, lnfe2, cx, cy);
            const double D = std::fabs(major - minor);

            if (st.fillByStrain && MarkerDeformed(major, minor, S1) && sw.PlotEllipses) {
                const Color F = EllipseColor(S1);
                writeSVGEllipse(cx, cy, major / 2.0, minor / 2.0, -majorAngle, F, kFullOpacity, F, 0.0,
                                outlineWidth);
            }
            chooseStyle();
            if (selected && sw.PlotEllipses) {
                // The selection outline through the marker's points, closed, under its own outline.
                std::vector<double> points(1);
                for (Integer j = 1; j <= N + 1; ++j) {
                    const Vertex v = m.ellipse(i, j <= N ? j : 1);
                    points.push_back(v.x);
                    points.push_back(v.y);
                }
                writeSVGPolyline(points, 2 * (N + 1), st.selColor, 0.0, st.selColor, kFullOpacity,
                                 outlineWidth + kSelectionWidening);
            }
            if (D < 0.1) {
                if (sw.PlotEllipses)
                    writeSVGCircle(cx, cy, m.radius, outlineColor, 0.0, outlineColor, kFullOpacity,
                                   outlineWidth);
            } else {
                if (sw.PlotEllipses)
                    writeSVGEllipse(cx, cy, major / 2.0, minor / 2.0, -majorAngle, outlineColor, 0.0,
                                    outlineColor, kFullOpacity, outlineWidth);
                // A rejected fit leaves its lines of no finite elongation unknown.
                if (sw.PlotLNFEs && S1 > 0.0) {
                    writeAxisLine(cx, cy, lnfe1, m.radius, st.lnfeColor, st.lnfeWeight);
                    writeAxisLine(cx, cy, lnfe2, m.radius, st.lnfeColor, st.lnfeWeight);
                }
                if (sw.PlotPrincipalAxes) {
                    writeAxisLine(cx, cy, majorAngle, major / 2.0, st.axesColor, st.axesWeight);
                    writeAxisLine(cx, cy, minorAngle, minor / 2.0, st.axesColor, st.axesWeight);
                }
            }
        }
        if (k == rowLength)
            k = 0;
    }
}

} // namespace ostrel

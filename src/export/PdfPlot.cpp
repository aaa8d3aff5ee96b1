#include "export/PdfPlot.h"

#include "io/FileTypes.h"
#include "model/Platform.h"
#include "session/PlotGeometry.h"
#include "session/ScaleAxes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace ostrel {

namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;
constexpr Color kParticlePathColor = 0xFF00FF;
// Half the length of a line of no finite elongation, in points.
constexpr double kLnfeHalfLength = 7.0;
// Ticks and labels this far outside the page are left out.
constexpr double kOffPage = 100.0;

float F(double v) {
    return static_cast<float>(v);
}

// A line between two model points, where the canvas shows them.
void Line(pdfFile& pdf, const Vertex& a, const Vertex& b, const PlotView& view) {
    pdf.drawLine(F(a.x + view.dx), F(a.y + view.dy), F(b.x + view.dx), F(b.y + view.dy));
}

void Line(pdfFile& pdf, const PlotSegment& s, const PlotView& view) {
    Line(pdf, {s.x1, s.y1}, {s.x2, s.y2}, view);
}

// The fit of one marker. Results that a rejected fit does not reach stay 0 instead of carrying
// the marker before's values.
struct MarkerFit {
    double L1 = 0, L2 = 0, S1 = 0, S2 = 0, theta1 = 0, theta2 = 0, lambda1 = 0, lambda2 = 0, cx = 0, cy = 0;

    MarkerFit(const ModelState& m, Integer n) {
        m.EllipseFit(n, L1, L2, S1, S2, theta1, theta2, lambda1, lambda2, cx, cy);
    }
    bool Deformed() const { return MarkerDeformed(L1, L2, S1); }
};

// A line through the marker's centre along angle degrees, h either side of it.
void CentredLine(pdfFile& pdf, const MarkerFit& fit, double angle, double h, const PlotView& view) {
    const double c = std::cos(angle / kDegPerRad);
    const double s = std::sin(angle / kDegPerRad);
    pdf.drawLine(F(fit.cx - h * c + view.dx), F(fit.cy + h * s + view.dy), F(fit.cx + h * c + view.dx),
                 F(fit.cy - h * s + view.dy));
}

// First tick number k >= 1 of a run of ticks at origin + sign * k * step that may reach the page:
// ticks further than kOffPage outside it draw nothing visible.
long long FirstTick(double origin, double offset, double sign, double step, double pageExtent) {
    const double outside =
        sign > 0 ? -kOffPage - (origin + offset) : (origin + offset) - pageExtent - kOffPage;
    if (!(outside > step))
        return 1;
    // A tick so far off the page that its number passes 10^18 is never drawn.
    return static_cast<long long>(std::min(std::floor(outside / step), 1e18));
}

} // namespace

Integer PdfTickInterval(double scale) {
    const Integer N = TickInterval(scale);
    return N >= 10 && N <= 10000 ? N : 0;
}

void DrawScalePDF(pdfFile& pdf, const ModelState& m, const PlotView& view) {
    const double width = view.canvasWidth, height = view.canvasHeight;
    const double dx = view.dx, dy = view.dy;
    const double OX = static_cast<double>(m.OriginX), OY = static_cast<double>(m.OriginY);
    const double top = static_cast<double>(m.ScrOriginY), bottom = top + height;
    const double left = static_cast<double>(m.ScrOriginX), right = left + width;
    const double pageWidth = pdf.width(), pageHeight = pdf.height();

    pdf.foreColor = kScaleAxesColor;
    const Integer N = PdfTickInterval(m.scale);
    const double step = N > 0 ? static_cast<double>(N) / m.scale : 0.0;
    const auto label = [](long long value) { return std::to_string(value); };

    // Vertical axis; ticks and labels on its left while the origin lies in the left half.
    pdf.drawLine(F(OX + dx), F(top), F(OX + dx), F(bottom));
    const double sV = width * 0.5 > OX ? 1.0 : -1.0;
    const double labelX = sV > 0 ? VerticalLabelLeft(OX + dx, 32.0) : OX + dx + 9.0;
    const auto verticalTick = [&](double Y, long long value) {
        pdf.drawLine(F(OX + dx), F(Y), F(OX + dx - 5.0 * sV), F(Y));
        pdf.drawString(label(value), F(labelX), F(Y + 4.0));
    };
    if (N > 0) {
        for (long long k = FirstTick(OY, dy, 1.0, step, pageHeight); OY + k * step <= bottom; ++k)
            verticalTick(OY + k * step + dy, -N * k);
        for (long long k = FirstTick(OY, dy, -1.0, step, pageHeight); OY - k * step >= top; ++k)
            verticalTick(OY - k * step + dy, N * k);
    }

    // Horizontal axis; ticks and labels below it while the origin lies in the lower half.
    pdf.drawLine(F(left), F(OY + dy), F(right), F(OY + dy));
    const double sH = OY > height * 0.5 ? 1.0 : -1.0;
    const double labelY = sH > 0 ? OY + dy + 18.0 : OY + dy - 10.0;
    const auto horizontalTick = [&](double X, long long value) {
        pdf.drawLine(F(X), F(OY + dy), F(X), F(OY + dy + 5.0 * sH));
        pdf.drawString(label(value), F(X - 15.0), F(labelY));
    };
    if (N > 0) {
        for (long long k = FirstTick(OX, dx, 1.0, step, pageWidth); OX + k * step <= right; ++k)
            horizontalTick(OX + k * step + dx, N * k);
        for (long long k = FirstTick(OX, dx, -1.0, step, pageWidth); OX - k * step >= left; ++k)
            horizontalTick(OX - k * step + dx, -N * k);
    }
    pdf.foreColor = kBlack;
}

void DrawEllipsePDF(pdfFile& pdf, const ModelState& m, const PlotView& view) {
    const Integer p = m.ptperEllps;
    const Integer rowLength = MarkerRowLength(m);
    const double tornLength = 100.0 / m.scale; // compared with squared lengths
    const ModelState::StrainStyles& st = m.strn;
    const size_t listSize = static_cast<size_t>(2 * std::max<Integer>(p, 0) + 3);
    std::vector<float> outline(listSize), outlineCopy(listSize);
    Integer counter = 0;

    for (Integer n = 1; n <= m.n_ellipse; ++n) {
        ++counter;
        const bool fifth = counter % 5 == 0;
        const auto setStyle = [&] {
            pdf.foreColor = fifth ? st.ell5Color : st.ellColor;
            pdf.penWidth = fifth ? st.ell5Weight : st.ellWeight;
        };

        const bool selected = m.ellipSelected(n);
        bool torn = false;
        for (Integer j = 1; j <= p; ++j) {
            const Vertex a = m.ellipse(n, j);
            const Vertex b = m.ellipse(n, j < p ? j + 1 : 1);
            outline[static_cast<size_t>(2 * j - 1)] = F(a.x + view.dx);
            outline[static_cast<size_t>(2 * j)] = F(a.y + view.dy);
            if (Squared(b.x - a.x) + Squared(b.y - a.y) > tornLength)
                torn = true;
        }
        outline[static_cast<size_t>(2 * p + 1)] = outline[1];
        outline[static_cast<size_t>(2 * p + 2)] = outline[2];
        outlineCopy = outline;

        if (torn) {
            setStyle();
            const auto drawPieces = [&] {
                for (Integer i = 1; i <= p - 1; ++i) {
                    const double x1 = outline[static_cast<size_t>(2 * i - 1)];
                    const double y1 = outline[static_cast<size_t>(2 * i)];
                    const double x2 = outline[static_cast<size_t>(2 * i + 1)];
                    const double y2 = outline[static_cast<size_t>(2 * i + 2)];
                    if (Squared(x2 - x1) + Squared(y2 - y1) <= tornLength)
                        pdf.drawLine(F(x1), F(y1), F(x2), F(y2));
                }
            };
            if (pdf.penWidth != 0.0f) {
                if (selected) {
                    pdf.foreColor = st.selColor;
                    pdf.penWidth = st.ellWeight + kSelectionWidening;
                    drawPieces();
                    setStyle();
                }
                drawPieces();
            }
        } else {
            const MarkerFit fit(m, n);
            if (st.fillByStrain && fit.Deformed()) {
                pdf.foreColor = EllipseColor(fit.S1);
                pdf.fillPolygon(outline);
            }
            setStyle();
            if (selected && pdf.penWidth > 0.0f) {
                // The selection outline through the marker's points, under its own outline.
                std::vector<float> selection = outline;
                pdf.foreColor = st.selColor;
                pdf.penWidth += kSelectionWidening;
                pdf.drawPolygon(selection);
                setStyle();
            }
            if (pdf.penWidth > 0.0f) {
                if (std::fabs(fit.L1 - fit.L2) < 0.1) {
                    const float r = F(m.radius);
                    pdf.drawOval(F(fit.cx + view.dx - r), F(fit.cy + view.dy - r), 2 * r, 2 * r);
                } else {
                    pdf.drawPolygon(outlineCopy);
                }
            }
        }
        // The row restarts after its last marker, also after a torn marker drawn with no width.
        if (counter == rowLength)
            counter = 0;
    }
}

void DrawLNFEpdf(pdfFile& pdf, const ModelState& m, const PlotView& view) {
    pdf.foreColor = m.strn.lnfeColor;
    pdf.penWidth = m.strn.lnfeWeight;
    for (Integer n = 1; n <= m.n_ellipse; ++n) {
        const MarkerFit fit(m, n);
        if (!fit.Deformed())
            continue;
        CentredLine(pdf, fit, fit.lambda1, kLnfeHalfLength, view);
        CentredLine(pdf, fit, fit.lambda2, kLnfeHalfLength, view);
    }
}

void DrawPrincipalAxesPDF(pdfFile& pdf, const ModelState& m, const PlotView& view) {
    pdf.foreColor = m.strn.axesColor;
    pdf.penWidth = m.strn.axesWeight;
    for (Integer n = 1; n <= m.n_ellipse; ++n) {
        const MarkerFit fit(m, n);
        if (!fit.Deformed())
            continue;
        CentredLine(pdf, fit, fit.theta1, fit.L1 / 2.0, view);
        CentredLine(pdf, fit, fit.theta2, fit.L2 / 2.0, view);
    }
    pdf.foreColor = kBlack;
}

void DrawPlotPDF(pdfFile& pdf, const ModelState& m, const DefaultsState& defaults, const PlotSwitches& sw,
                 const PlotView& view) {
    pdf.foreColor = kWhite;
    pdf.fillRect(0, 0, F(view.canvasWidth), F(view.canvasHeight));
    pdf.foreColor = kBlack;
    DrawScalePDF(pdf, m, view);

    if (sw.PlotEllipses)
        DrawEllipsePDF(pdf, m, view);
    if (sw.PlotLNFEs)
        DrawLNFEpdf(pdf, m, view);
    if (sw.PlotParticlePaths && m.nPP >= 1 && m.plotPP) {
        pdf.foreColor = kParticlePathColor;
        pdf.penWidth = 1;
        for (Integer p = 1; p <= m.nPP; ++p)
            for (Integer s = 1; s <= m.nPPsteps(p) - 1; ++s)
                Line(pdf, m.PP(p, s), m.PP(p, s + 1), view);
    }
    if (sw.PlotPrincipalAxes)
        DrawPrincipalAxesPDF(pdf, m, view);
    if (sw.PlotDigitizedBeds)
        for (Integer i = 1; i <= m.nDbeds; ++i) {
            pdf.foreColor = m.dBed(i).color;
            pdf.penWidth = defaults.DefBedsWeight;
            for (Integer j = 1; j <= m.dBed(i).nVert - 1; ++j)
                if (BedSegmentDrawn(m.defBeds(i, j), m.defBeds(i, j + 1)))
                    Line(pdf, m.defBeds(i, j), m.defBeds(i, j + 1), view);
        }
    if (sw.PlotBeds)
        for (Integer i = 1; i <= m.nbeds; ++i) {
            const BedProperties& bed = m.bed(i);
            if (!bed.shown)
                continue;
            pdf.foreColor = bed.color;
            pdf.penWidth = bed.weight;
            for (Integer j = 1; j <= bed.nVert - 1; ++j)
                if (BedSegmentDrawn(m.beds(i, j), m.beds(i, j + 1)))
                    Line(pdf, m.beds(i, j), m.beds(i, j + 1), view);
        }
    if (sw.PlotOldFaults) {
        pdf.foreColor = defaults.OFcolor;
        pdf.penWidth = defaults.OFweight;
        for (Integer f = 1; f <= m.nfaults; ++f)
            for (Integer j = 1; j <= kOldFaultPoints - 1; ++j)
                if (OldFaultSegmentDrawn(m.oldFaults(f, j), m.oldFaults(f, j + 1)))
                    Line(pdf, m.oldFaults(f, j), m.oldFaults(f, j + 1), view);
    }
    if (sw.PlotFault) {
        pdf.foreColor = m.Fault.faultColor;
        pdf.penWidth = m.Fault.faultWeight;
        for (Integer i = 1; i <= m.nr; ++i)
            Line(pdf, m.xyf(i), m.xyf(i + 1), view);
    }
    if (sw.PlotTrishearZone) {
        pdf.foreColor = m.Fault.tsColor;
        pdf.penWidth = m.Fault.tsWeight;
        const TrishearZoneLines zone = TrishearZoneEnds(m);
        if (zone.hangingWallDrawn)
            Line(pdf, zone.hangingWall, view);
        if (zone.footwallDrawn)
            Line(pdf, zone.footwall, view);
    }
    if (sw.PlotKinkAxes && m.nr > 1) {
        pdf.foreColor = m.Fault.kinkColor;
        pdf.penWidth = m.Fault.kinkWeight;
        for (Integer i = 1; i <= m.nr - 1; ++i) {
            PlotSegment axis;
            if (KinkAxisLine(m, i, axis))
                Line(pdf, axis, view);
        }
    }
}

bool SavePlotAsPDF(const ModelState& m, const DefaultsState& defaults, const PlotSwitches& sw,
                   const PlotView& view) {
    auto pdf = std::make_unique<pdfFile>(F(view.canvasWidth + kPdfPageMargin),
                                         F(view.canvasHeight + kPdfPageMargin));
    pdf->textFont = "Helvetica";
    pdf->textSize = 12;
    DrawPlotPDF(*pdf, m, defaults, sw, view);

    const QString path =
        Platform().GetSaveFile(DialogTypes({&FileTypes1.Pdf()}), QStringLiteral("Ostrel Plot.pdf"));
    if (path.isEmpty())
        return false;
    return WriteFigureFile(path, QByteArray::fromStdString(pdf->data()));
}

} // namespace ostrel

#include "export/SvgModule.h"

#include "io/FileTypes.h"
#include "model/Platform.h"
#include "session/PlotGeometry.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

constexpr Color kParticlePathColor = 0xFF00FF;
constexpr double kFullOpacity = 100.0;

// The figure's frame: it always holds the canvas origin and leaves 100 units beyond the drawn
// geometry on the right and below.
struct Frame {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
};

Frame FigureFrame(const ModelState& m, const PlotSwitches& sw) {
    Frame f;
    ModelState::ShownLayers shown;
    shown.PlotBeds = sw.PlotBeds;
    shown.PlotOldFaults = sw.PlotOldFaults;
    shown.PlotFault = sw.PlotFault;
    shown.PlotDigitizedBeds = sw.PlotDigitizedBeds;
    m.getMaxMin(f.minX, f.minY, f.maxX, f.maxY, shown);
    // A point that is not a number gives the frame no size; the frame falls back to the origin.
    for (double* v : {&f.minX, &f.minY, &f.maxX, &f.maxY})
        if (!std::isfinite(*v))
            *v = 0.0;
    if (f.minY > 0.0)
        f.minY = 0.0;
    if (f.minX > 0.0)
        f.minX = 0.0;
    f.maxX += 100.0;
    f.maxY += 100.0;
    return f;
}

// Gathers the points of one line into polylines, a new one after every gap.
class PolylineWriter {
public:
    PolylineWriter(SvgModule& svg, Integer vertexCount, Color color, double width)
        : svg_(svg), color_(color), width_(width) {
        points_.assign(static_cast<size_t>(2 * std::max<Integer>(vertexCount, 0) + 1), 0.0);
    }
    void Append(const Vertex& v) {
        points_.at(static_cast<size_t>(++count_)) = v.x;
        points_.at(static_cast<size_t>(++count_)) = v.y;
    }
    // Writes the piece gathered so far when it holds two points or more, and starts a new one.
    void Flush() {
        if (count_ > 3)
            WriteAll();
        count_ = 0;
    }
    void WriteAll() {
        svg_.writeSVGPolyline(points_, count_, color_, 0.0, color_, kFullOpacity, width_);
        count_ = 0;
    }

private:
    SvgModule& svg_;
    Color color_;
    double width_;
    std::vector<double> points_;
    Integer count_ = 0;
};

// A line of vertices 1 .. n, broken at its gaps.
template <class VertexAt, class IsGap>
void WriteGappedLine(SvgModule& svg, Integer n, Color color, double width, VertexAt vertexAt, IsGap isGap) {
    PolylineWriter line(svg, n, color, width);
    for (Integer j = 1; j <= n; ++j) {
        line.Append(vertexAt(j));
        if (j < n && isGap(vertexAt(j), vertexAt(j + 1)))
            line.Flush();
    }
    line.Flush();
}

void WriteParticlePaths(SvgModule& svg, const ModelState& m) {
    for (Integer p = 1; p <= m.nPP; ++p) {
        const Integer n = m.nPPsteps(p);
        PolylineWriter path(svg, n, kParticlePathColor, 1.0);
        for (Integer s = 1; s <= n; ++s)
            path.Append(m.PP(p, s));
        path.Flush();
    }
}

void WriteAdHocBeds(SvgModule& svg, const ModelState& m, const DefaultsState& defaults) {
    for (Integer i = 1; i <= m.nDbeds; ++i)
        WriteGappedLine(
            svg, m.dBed(i).nVert, m.dBed(i).color, defaults.DefBedsWeight,
            [&](Integer j) { return m.defBeds(i, j); },
            [](const Vertex& a, const Vertex& b) { return !BedSegmentDrawn(a, b); });
}

void WriteBeds(SvgModule& svg, const ModelState& m) {
    for (Integer i = 1; i <= m.nbeds; ++i) {
        const BedProperties& bed = m.bed(i);
        if (!bed.shown)
            continue;
        WriteGappedLine(
            svg, bed.nVert, bed.color, bed.weight, [&](Integer j) { return m.beds(i, j); },
            [](const Vertex& a, const Vertex& b) { return !BedSegmentDrawn(a, b); });
    }
}

void WriteOldFaults(SvgModule& svg, const ModelState& m, const DefaultsState& defaults) {
    for (Integer f = 1; f <= m.nfaults; ++f)
        WriteGappedLine(
            svg, kOldFaultPoints, defaults.OFcolor, defaults.OFweight,
            [&](Integer j) { return m.oldFaults(f, j); },
            [](const Vertex& a, const Vertex& b) { return !OldFaultSegmentDrawn(a, b); });
}

void WriteFault(SvgModule& svg, const ModelState& m) {
    PolylineWriter fault(svg, m.nr + 1, m.Fault.faultColor, m.Fault.faultWeight);
    for (Integer i = 1; i <= m.nr + 1; ++i)
        fault.Append(m.xyf(i));
    fault.WriteAll();
}

void WriteSegment(SvgModule& svg, const PlotSegment& s, Color color, double width) {
    svg.writeSVGLine(s.x1, s.y1, s.x2, s.y2, color, kFullOpacity, width);
}

void WriteTrishearZone(SvgModule& svg, const ModelState& m) {
    const TrishearZoneLines zone = TrishearZoneEnds(m);
    if (zone.hangingWallDrawn)
        WriteSegment(svg, zone.hangingWall, m.Fault.tsColor, m.Fault.tsWeight);
    if (zone.footwallDrawn)
        WriteSegment(svg, zone.footwall, m.Fault.tsColor, m.Fault.tsWeight);
}

void WriteKinkAxes(SvgModule& svg, const ModelState& m) {
    for (Integer i = 1; i <= m.nr - 1; ++i) {
        PlotSegment axis;
        if (KinkAxisLine(m, i, axis))
            WriteSegment(svg, axis, m.Fault.kinkColor, m.Fault.kinkWeight);
    }
}

} // namespace

void SvgModule::WriteSVGFigure(const ModelState& m, const DefaultsState& defaults, const PlotSwitches& sw) {
    t.clear();
    const Frame f = FigureFrame(m, sw);
    writeSVGHeader(f.maxX - f.minX, f.maxY - f.minY, f.minX, f.minY);

    if (sw.PlotEllipses || sw.PlotLNFEs || sw.PlotPrincipalAxes)
        DrawSVGStrain(m, sw);
    if (sw.PlotParticlePaths && m.nPP >= 1 && m.plotPP)
        WriteParticlePaths(*this, m);
    if (sw.PlotDigitizedBeds)
        WriteAdHocBeds(*this, m, defaults);
    if (sw.PlotBeds)
        WriteBeds(*this, m);
    if (sw.PlotOldFaults)
        WriteOldFaults(*this, m, defaults);
    if (sw.PlotFault)
        WriteFault(*this, m);
    if (sw.PlotTrishearZone)
        WriteTrishearZone(*this, m);
    if (sw.PlotKinkAxes && m.nr > 1)
        WriteKinkAxes(*this, m);

    t += std::string("</g>") + kSvgLineEnd;
    t += std::string("</svg>") + kSvgLineEnd;
}

bool SvgModule::SaveSVG(const ModelState& m, const DefaultsState& defaults, const PlotSwitches& sw) {
    const QString path =
        Platform().GetSaveFile(DialogTypes({&FileTypes1.ImageSvg()}), QStringLiteral("OstrelFigure.svg"));
    if (path.isEmpty())
        return false;
    WriteSVGFigure(m, defaults, sw);
    return WriteFigureFile(path, QByteArray::fromStdString(t));
}

} // namespace ostrel

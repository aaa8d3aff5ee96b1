#pragma once
// The SVG figure of the plot. The element writers turn coordinates, colours, opacities and stroke
// widths into SVG 1.1 markup, one attribute to a line; the figure writer lays the plot's layers
// out through them, each layer only while its Plot item is checked, in canvas units without the
// scroll offsets, shifted by one translation so that the figure starts at the canvas origin or
// at the drawn geometry left of or above it.
//
// Numbers are written in plain decimal notation (no exponent, no trailing zeros), colours as
// #RRGGBB, opacities given in percent as fractions of 1. An element with a number that is not
// finite is left out, and a negative stroke width is written as 0.

#include "export/FigureFiles.h"
#include "model/ModelState.h"
#include "session/PlotLayers.h"

#include <string>
#include <vector>

namespace ostrel {

// What the comment at the head of every figure names in its parentheses: the place to find the
// program. Ostrel has no web page of its own, so the comment names the project.
inline constexpr const char* kProgramAddress = "Ostrel";

// The line end of the figure's text: the platform's own.
#ifdef _WIN32
inline constexpr const char* kSvgLineEnd = "\r\n";
#else
inline constexpr const char* kSvgLineEnd = "\n";
#endif

struct SvgModule {
    // The figure being written: every writer appends its lines here.
    std::string t;

    // XML declaration, comment, the opening svg element of the given size and the opening of the
    // group that moves the canvas point (minX, minY) to the figure's top-left corner.
    void writeSVGHeader(double width, double height, double minX, double minY);
    // Opacities in percent (0 .. 100).
    void writeSVGLine(double x1, double y1, double x2, double y2, Color strokeColor, double strokeOpacity,
                      double strokeWidth);
    // points(1 .. count) hold x1, y1, x2, y2, ...; element 0 is not read and an odd last value is
    // not written. A count of 0 writes nothing. The points end with a lone carriage return.
    void writeSVGPolyline(const std::vector<double>& points, Integer count, Color fillColor,
                          double fillOpacity, Color strokeColor, double strokeOpacity, double strokeWidth);
    void writeSVGCircle(double cx, double cy, double r, Color fillColor, double fillOpacity,
                        Color strokeColor, double strokeOpacity, double strokeWidth);
    // angle: degrees, clockwise on the y-down canvas, about the centre.
    void writeSVGEllipse(double cx, double cy, double rx, double ry, double angle, Color fillColor,
                         double fillOpacity, Color strokeColor, double strokeOpacity, double strokeWidth);

    // The strain markers: intact ones as their fitted ellipses (filled by stretch when asked) with
    // their lines of no finite elongation and principal axes, markers cut open as the pieces of
    // their outline.
    void DrawSVGStrain(const ModelState& m, const PlotSwitches& sw);

    // The whole figure of the model's plot into t (emptied first): header, the checked layers and
    // the closing tags.
    void WriteSVGFigure(const ModelState& m, const DefaultsState& defaults, const PlotSwitches& sw);

    // File > Save Plot as SVG: asks for the file (a cancel changes nothing), writes the figure of
    // the beds shown and puts it in place. False when nothing was written; a failed write has been
    // reported.
    bool SaveSVG(const ModelState& m, const DefaultsState& defaults, const PlotSwitches& sw);
};

// The program's SVG writer.
extern SvgModule svg_Module;

} // namespace ostrel

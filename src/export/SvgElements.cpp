#include "export/SvgModule.h"

#include "model/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace ostrel {

SvgModule svg_Module;

namespace {

constexpr char Q = '"';

std::string Num(double v) {
    return StrStd(v);
}

std::string ColorText(Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(c & 0xFFFFFFu));
    return buf;
}

// SVG has no negative stroke widths.
double StrokeWidth(double w) {
    return w < 0.0 ? 0.0 : w;
}

bool AllFinite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

std::string StrokeStyle(Color strokeColor, double strokeOpacity, double strokeWidth) {
    return "stroke:" + ColorText(strokeColor) + ";stroke-opacity:" + Num(strokeOpacity / 100.0) +
           ";stroke-width:" + Num(StrokeWidth(strokeWidth));
}

// The style of a shape that may be filled: the fill colour is written only when the fill shows.
std::string FillStyle(Color fillColor, double fillOpacity, Color strokeColor, double strokeOpacity,
                      double strokeWidth) {
    const double opacity = fillOpacity / 100.0;
    const std::string fill = opacity != 0.0 ? "fill:" + ColorText(fillColor) : std::string("fill:none");
    return "style=" + std::string(1, Q) + fill + ";fill-opacity:" + Num(opacity) + ";" +
           StrokeStyle(strokeColor, strokeOpacity, strokeWidth) + Q;
}

std::string Attribute(const char* name, double v) {
    return std::string(name) + "=" + Q + Num(v) + Q;
}

} // namespace

void SvgModule::writeSVGHeader(double width, double height, double minX, double minY) {
    const std::string end = kSvgLineEnd;
    t += std::string("<?xml version=") + Q + "1.0" + Q + " encoding=" + Q + "UTF-8" + Q + "?>" + end;
    t += std::string("<!-- Created with OstrelForward 6 (") + kProgramAddress + ") -->" + end;
    t += "<svg" + end;
    t += std::string("version=") + Q + "1.1" + Q + end;
    t += std::string("xmlns=") + Q + "http://www.w3.org/2000/svg" + Q + end;
    t += Attribute("width", width) + end;
    t += Attribute("height", height) + ">" + end;
    t +=
        std::string("<g transform=") + Q + "translate(" + Num(-minX) + "," + Num(-minY) + ")" + Q + ">" + end;
}

void SvgModule::writeSVGLine(double x1, double y1, double x2, double y2, Color strokeColor,
                             double strokeOpacity, double strokeWidth) {
    if (!AllFinite({x1, y1, x2, y2, strokeOpacity, strokeWidth}))
        return;
    const std::string end = kSvgLineEnd;
    t += "<line" + end;
    t += "style=" + std::string(1, Q) + "fill:none;" + StrokeStyle(strokeColor, strokeOpacity, strokeWidth) +
         Q + end;
    t += Attribute("x1", x1) + end;
    t += Attribute("y1", y1) + end;
    t += Attribute("x2", x2) + end;
    t += Attribute("y2", y2) + "/>" + end;
}

void SvgModule::writeSVGPolyline(const std::vector<double>& points, Integer count, Color fillColor,
                                 double fillOpacity, Color strokeColor, double strokeOpacity,
                                 double strokeWidth) {
    if (count <= 0)
        return;
    if (!AllFinite({fillOpacity, strokeOpacity, strokeWidth}))
        return;
    const Integer last = count - (count % 2); // an odd last value is not written
    for (Integer k = 1; k <= last; ++k)
        if (!std::isfinite(points.at(static_cast<size_t>(k))))
            return;
    const std::string end = kSvgLineEnd;
    t += "<polyline" + end;
    t += FillStyle(fillColor, fillOpacity, strokeColor, strokeOpacity, strokeWidth) + end;
    t += std::string("points=") + Q;
    for (Integer k = 1; k <= count - 1; k += 2) {
        if (k > 1)
            t += ' ';
        t += Num(points.at(static_cast<size_t>(k))) + "," + Num(points.at(static_cast<size_t>(k + 1)));
    }
    t += std::string(1, Q) + "/>" + '\r';
}

void SvgModule::writeSVGCircle(double cx, double cy, double r, Color fillColor, double fillOpacity,
                               Color strokeColor, double strokeOpacity, double strokeWidth) {
    if (!AllFinite({cx, cy, r, fillOpacity, strokeOpacity, strokeWidth}))
        return;
    const std::string end = kSvgLineEnd;
    t += "<circle" + end;
    t += FillStyle(fillColor, fillOpacity, strokeColor, strokeOpacity, strokeWidth) + end;
    t += Attribute("cx", cx) + end;
    t += Attribute("cy", cy) + end;
    t += Attribute("r", r) + "/>" + end;
}

void SvgModule::writeSVGEllipse(double cx, double cy, double rx, double ry, double angle, Color fillColor,
                                double fillOpacity, Color strokeColor, double strokeOpacity,
                                double strokeWidth) {
    if (!AllFinite({cx, cy, rx, ry, angle, fillOpacity, strokeOpacity, strokeWidth}))
        return;
    const std::string end = kSvgLineEnd;
    t += std::string("<ellipse transform =") + Q + "rotate(" + Num(angle) + "," + Num(cx) + "," + Num(cy) +
         ")" + Q + end;
    t += FillStyle(fillColor, fillOpacity, strokeColor, strokeOpacity, strokeWidth) + end;
    t += Attribute("cx", cx) + end;
    t += Attribute("cy", cy) + end;
    t += Attribute("rx", rx) + end;
    t += Attribute("ry", ry) + "/>" + end;
}

} // namespace ostrel

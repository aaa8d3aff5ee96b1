#include "ui/main/PlotRenderer.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace ostrel {

namespace {

// Lines are cut to the canvas plus this margin: wide pens and caps still reach the edge.
constexpr double kClipMargin = 64.0;

struct Bounds {
    double left, top, right, bottom;
};

QPen PenOf(Color color, double width) {
    // A border of width 0 draws nothing.
    if (!(width > 0.0))
        return QPen(Qt::NoPen);
    QPen pen(ToQColor(color), width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void DrawLine(QPainter& g, const Bounds& b, double x1, double y1, double x2, double y2) {
    if (!ClipSegment(x1, y1, x2, y2, b.left, b.top, b.right, b.bottom))
        return;
    g.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void DrawOps(QPainter& g, const Bounds& b, const std::vector<CanvasOp>& ops,
             const std::vector<IntPoint>& points) {
    QPolygon polygon;
    for (const CanvasOp& op : ops) {
        switch (op.kind) {
        case CanvasOp::Kind::Line:
            g.setPen(PenOf(op.pen.color, op.pen.width));
            DrawLine(g, b, op.x1, op.y1, op.x2, op.y2);
            break;
        case CanvasOp::Kind::Rect:
            g.setPen(PenOf(op.pen.color, op.pen.width));
            g.setBrush(Qt::NoBrush);
            g.drawRect(QRectF(op.x1, op.y1, op.x2, op.y2));
            break;
        case CanvasOp::Kind::Number:
            if (op.x1 < b.left || op.x1 > b.right || op.y1 < b.top || op.y1 > b.bottom)
                break;
            g.setPen(QPen(ToQColor(op.pen.color)));
            g.drawText(QPointF(op.x1, op.y1), QString::number(op.number));
            break;
        case CanvasOp::Kind::Polygon:
            polygon.clear();
            for (int i = 0; i < op.count; ++i)
                polygon << QPoint(points[op.first + i].x, points[op.first + i].y);
            g.setPen(PenOf(op.pen.color, op.pen.width));
            g.setBrush(Qt::NoBrush);
            g.drawPolygon(polygon);
            break;
        }
    }
}

void DrawGroup(QPainter& g, const Bounds& b, const std::vector<PlotShape>& group) {
    // Neighbouring shapes mostly share their pen (the segments of one bed): set it only on a change.
    bool havePen = false;
    Color penColor = 0;
    double penWidth = 0.0;
    auto usePen = [&](Color color, double width) {
        if (havePen && color == penColor && width == penWidth)
            return;
        g.setPen(PenOf(color, width));
        havePen = true;
        penColor = color;
        penWidth = width;
    };
    g.setRenderHint(QPainter::Antialiasing, false);
    for (const PlotShape& s : group) {
        if (s.kind == PlotShape::Kind::Line) {
            usePen(s.color, s.width);
            DrawLine(g, b, s.x1, s.y1, s.x2, s.y2);
            continue;
        }
        // An oval whose bounding circle misses the canvas is not drawn.
        const double reach = 0.5 * std::hypot(s.x2, s.y2) + s.width;
        if (s.x1 + reach < b.left || s.x1 - reach > b.right || s.y1 + reach < b.top ||
            s.y1 - reach > b.bottom)
            continue;
        g.save();
        g.setRenderHint(QPainter::Antialiasing, true);
        g.translate(s.x1, s.y1);
        g.rotate(s.rotation * kDegPerRad);
        g.setPen(PenOf(s.color, s.width));
        g.setBrush(s.filled ? QBrush(ToQColor(s.fill)) : QBrush(Qt::NoBrush));
        g.drawEllipse(QRectF(-0.5 * s.x2, -0.5 * s.y2, s.x2, s.y2));
        g.restore();
        havePen = false;
    }
    g.setBrush(Qt::NoBrush);
}

void DrawPicture(QPainter& g, const PictureShape& pix, int dx, int dy) {
    if (pix.IsNull() || !std::isfinite(pix.X) || !std::isfinite(pix.Y) || !std::isfinite(pix.scale) ||
        !std::isfinite(pix.rotation) || !std::isfinite(pix.pixelWidth) || !std::isfinite(pix.pixelHeight))
        return;
    g.save();
    g.setOpacity(std::clamp(pix.opacity, 0.0, 100.0) / 100.0);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The centre is drawn at (X, Y) shifted by the scroll offsets, not displaced a second time by
    // its own half size: a picture dragged or offset by some pixels then moves by just as many, and
    // a new picture (centre at half its size) still lies at the top left of the drawing area.
    // Scale and rotation act about that centre. A scan read at a lower resolution is drawn as large
    // as the whole one would be, each side at its own scale.
    g.translate(pix.X + dx, pix.Y + dy);
    g.rotate(pix.rotation * kDegPerRad);
    g.scale(pix.scale * pix.pixelWidth, pix.scale * pix.pixelHeight);
    g.drawImage(QPointF(-0.5 * pix.image.width(), -0.5 * pix.image.height()), pix.image);
    g.restore();
}

} // namespace

bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                 double bottom) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    const double ddx = x2 - x1, ddy = y2 - y1;
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-ddx, ddx, -ddy, ddy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const double ox = x1, oy = y1;
    if (t1 < 1.0) {
        x2 = ox + t1 * ddx;
        y2 = oy + t1 * ddy;
    }
    if (t0 > 0.0) {
        x1 = ox + t0 * ddx;
        y1 = oy + t0 * ddy;
    }
    return true;
}

void PaintPlotScene(QPainter& g, const PlotScene& scene, const PictureShape* picture, int dx, int dy,
                    int width, int height) {
    const Bounds b{-kClipMargin, -kClipMargin, width + kClipMargin, height + kClipMargin};
    g.fillRect(QRect(0, 0, width, height), Qt::white);
    if (scene.picture && picture)
        DrawPicture(g, *picture, dx, dy);
    DrawOps(g, b, scene.direct, scene.points);
    DrawGroup(g, b, scene.group);
    DrawOps(g, b, scene.overlay, scene.points);
    g.setPen(QPen(Qt::black, 1));
}

void PaintShapeGroup(QPainter& g, const std::vector<PlotShape>& group, int width, int height) {
    DrawGroup(g, {-kClipMargin, -kClipMargin, width + kClipMargin, height + kClipMargin}, group);
}

} // namespace ostrel

#include "session/ScaleAxes.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

// Tick values beyond this cannot be multiplied by a tick count and still fit an Integer label.
constexpr Integer kLargestInterval = 1000000000000000; // 1e15

// First tick number whose position lies within reach of the scroll bars; ticks before it would be
// drawn where no scroll position shows them.
long long FirstVisibleTick(double distanceToReach, double t) {
    if (!(distanceToReach > t))
        return 1;
    // A tick so far away that its number passes 10^18 is never reached by a scroll bar.
    return std::max<long long>(1, static_cast<long long>(std::min(std::ceil(distanceToReach / t), 1e18)));
}

void AddLine(std::vector<CanvasOp>& ops, double x1, double y1, double x2, double y2) {
    CanvasOp op;
    op.kind = CanvasOp::Kind::Line;
    op.pen = {kScaleAxesColor, 1.0};
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    ops.push_back(op);
}

void AddLabel(std::vector<CanvasOp>& ops, double x, double y, long long k, Integer interval) {
    const double value = static_cast<double>(k) * static_cast<double>(interval);
    if (!(std::fabs(value) < 9.0e18))
        return;
    CanvasOp op;
    op.kind = CanvasOp::Kind::Number;
    op.pen = {kScaleAxesColor, 1.0};
    op.x1 = x;
    op.y1 = y;
    op.number = k * interval;
    ops.push_back(op);
}

} // namespace

double VerticalLabelLeft(double axisX, double distance) {
    // Near the canvas's left edge a label would start outside it and show only its last digits:
    // it moves right until it starts at the edge, its tick stays on the axis. An axis scrolled out
    // of view takes its labels with it.
    const double left = axisX - distance;
    return axisX >= 0.0 ? std::max(left, 0.0) : left;
}

Integer TickInterval(double scale) {
    if (!std::isfinite(scale) || !(scale > 0.0))
        return 0;
    const double lo = 50.0 * scale;
    const double hi = 100.0 * scale;
    if (hi < 5.0)
        return 1;
    // 5, then 1, 2, 4 and 5 times each power of ten from 10 on. Neighbours differ by a factor of two
    // at most, so one of them always lies in (lo, 2 lo] once the series has passed lo.
    if (lo < 5.0 && 5.0 <= hi)
        return 5;
    for (Integer decade = 10; decade <= kLargestInterval; decade *= 10) {
        for (const Integer factor : {1, 2, 4, 5}) {
            const Integer v = factor * decade;
            if (v > kLargestInterval)
                return 0;
            if (lo < static_cast<double>(v) && static_cast<double>(v) <= hi)
                return v;
        }
    }
    return 0;
}

void DrawScale(const ModelState& m, int canvasWidth, int canvasHeight, int dx, int dy, Integer drawingAreaDim,
               std::vector<CanvasOp>& ops) {
    const double width = canvasWidth, height = canvasHeight;
    const Integer interval = TickInterval(m.scale);
    const double t = interval > 0 ? static_cast<double>(interval) / m.scale : 0.0;
    const double originX = static_cast<double>(m.OriginX);
    const double originY = static_cast<double>(m.OriginY);
    const double dim = static_cast<double>(drawingAreaDim);

    // Vertical axis at model x = 0; ticks and labels on its left while the origin lies in the left
    // half of the canvas.
    const double X0 = originX + dx;
    AddLine(ops, X0, m.ScrOriginY, X0, m.ScrOriginY + height);
    const double sV = m.OriginX < width * 0.5 ? 1.0 : -1.0;
    const double labelX = sV > 0 ? VerticalLabelLeft(X0, 45.0) : X0 + 9;
    if (interval > 0) {
        const double bottom = m.ScrOriginY + dim + height;
        const double top = m.ScrOriginY - dim;
        for (long long k = FirstVisibleTick(top - originY, t); originY + k * t <= bottom; ++k) {
            const double y = originY + dy + k * t;
            AddLine(ops, X0, y, X0 - 5 * sV, y);
            AddLabel(ops, labelX, y + 4, -k, interval);
        }
        for (long long k = FirstVisibleTick(originY - bottom, t); originY - k * t >= top; ++k) {
            const double y = originY + dy - k * t;
            AddLine(ops, X0, y, X0 - 5 * sV, y);
            AddLabel(ops, labelX, y + 4, k, interval);
        }
    }

    // Horizontal axis at elevation 0; ticks and labels below it while the origin lies in the lower
    // half of the canvas.
    const double Y0 = originY + dy;
    AddLine(ops, m.ScrOriginX, Y0, m.ScrOriginX + width, Y0);
    const double sH = m.OriginY > height * 0.5 ? 1.0 : -1.0;
    const double labelY = sH > 0 ? Y0 + 18 : Y0 - 10;
    if (interval > 0) {
        const double right = m.ScrOriginX + dim + width;
        const double left = m.ScrOriginX - dim;
        for (long long k = FirstVisibleTick(left - originX, t); originX + k * t <= right; ++k) {
            const double x = originX + dx + k * t;
            AddLine(ops, x, Y0, x, Y0 + 5 * sH);
            AddLabel(ops, x - 15, labelY, k, interval);
        }
        for (long long k = FirstVisibleTick(originX - right, t); originX - k * t >= left; ++k) {
            const double x = originX + dx - k * t;
            AddLine(ops, x, Y0, x, Y0 + 5 * sH);
            AddLabel(ops, x - 15, labelY, -k, interval);
        }
    }
}

} // namespace ostrel

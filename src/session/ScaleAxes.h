#pragma once
// The two scale axes of the plot through the model origin, with ticks at a fixed interval of model
// units and their values as integer labels.

#include "model/ModelState.h"
#include "session/PlotGeometry.h"

#include <vector>

namespace ostrel {

inline constexpr Color kScaleAxesColor = 0xB3B3B3;

// Tick interval in model units for a scale in model units per pixel: the first value of the
// 1-2-4-5 series 5, 10, 20, 40, 50, 100, 200, ... that puts neighbouring ticks more than 50 and at
// most 100 pixels apart; 1 below scale 0.05. 0 means no ticks: a scale that is not a finite number
// above 0, or one so large that its tick values would not fit an integer.
Integer TickInterval(double scale);

// Left edge of an elevation label written distance pixels left of the vertical axis at canvas x
// axisX: never left of the canvas while the axis itself is on it.
double VerticalLabelLeft(double axisX, double distance);

// Appends the axes, their ticks and their labels, shifted by the scroll offsets (dx, dy), in the
// axes' colour with a pen width of 1. The canvas is canvasWidth x canvasHeight pixels.
// Ticks run to drawingAreaDim pixels beyond each edge of the unscrolled canvas; ticks that no
// scroll position can bring into view are left out.
void DrawScale(const ModelState& m, int canvasWidth, int canvasHeight, int dx, int dy, Integer drawingAreaDim,
               std::vector<CanvasOp>& ops);

} // namespace ostrel

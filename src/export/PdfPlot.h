#pragma once
// The PDF figure of the plot: one page 500 points wider and higher than the canvas, one canvas
// unit to a point, the canvas's top-left corner at the page's, and every model point drawn where
// the canvas shows it, scroll offsets included. The white canvas area and the scale axes come
// first, then the layers that the Plot items select, in the screen's order.

#include "export/FigureFiles.h"
#include "model/ModelState.h"
#include "pdf/PdfFile.h"
#include "session/PlotLayers.h"

#include <vector>

namespace ostrel {

// Margin of the page beyond the canvas's right and bottom edges, in points.
inline constexpr int kPdfPageMargin = 500;

// Tick interval of the figure's scale axes, in model units: the first of 10, 20, 40, 50, 100, ...,
// 5000, 10000 that puts ticks more than 50 and at most 100 points apart; 0 when none does.
Integer PdfTickInterval(double scale);

// The four drawing steps of the figure's strain and scale layers. view gives the scroll offsets
// (dx, dy) and the canvas size; the rest of the view is not read.
//
// The axes through the model origin across the canvas, with ticks and integer labels in the
// document's text font; without ticks when the scale has no tick interval. Leaves the colour black
// and the pen width as it was.
void DrawScalePDF(pdfFile& pdf, const ModelState& m, const PlotView& view);
// Every marker's outline, filled by its stretch when the model asks; a marker cut open as the
// short pieces of its outline.
void DrawEllipsePDF(pdfFile& pdf, const ModelState& m, const PlotView& view);
// Two 14-point lines of no finite elongation through the centre of every deformed marker.
void DrawLNFEpdf(pdfFile& pdf, const ModelState& m, const PlotView& view);
// The two principal axes of every deformed marker, each across the fitted ellipse.
void DrawPrincipalAxesPDF(pdfFile& pdf, const ModelState& m, const PlotView& view);

// Draws the whole figure into pdf, whose page is the figure's page: the white canvas area, the
// scale and the checked layers. The beds' shown flags are taken as they stand.
void DrawPlotPDF(pdfFile& pdf, const ModelState& m, const DefaultsState& defaults, const PlotSwitches& sw,
                 const PlotView& view);

// File > Save Plot as PDF: draws the figure of the beds shown, then asks for the file (a cancel
// writes nothing) and puts the document there in one piece. False when nothing was written; a
// failed write has been reported.
bool SavePlotAsPDF(const ModelState& m, const DefaultsState& defaults, const PlotSwitches& sw,
                   const PlotView& view);

} // namespace ostrel

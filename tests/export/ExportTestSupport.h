#pragma once
// Models, switches and outside readers shared by the figure tests.

#include "export/FigureFiles.h"
#include "model/ModelState.h"
#include "session/InfoTables.h"
#include "session/PlotLayers.h"

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ostrel::testing {

// The main window's canvas.
inline constexpr int kCanvasWidth = 1158;
inline constexpr int kCanvasHeight = 565;

// The colour and width the small fixture gives bed 3, thick enough for a pixel test.
inline constexpr Color kThickBedColor = 0x2080C0;
inline constexpr float kThickBedWeight = 6.0f;

// A model on the heap: the state is large.
struct Model {
    std::unique_ptr<ModelState> state = std::make_unique<ModelState>();
    DefaultsState defaults;
    ModelState& m() { return *state; }
};

// The start-up model on the main window's canvas.
void LoadDefaultModel(Model& model);
// Runs the model forward until its total slip is reached.
void RunForward(ModelState& m);
// The default model with a second, flat fault segment beyond a bend, an old fault, two ad hoc beds
// (one with a gap), markers filled by strain and bed 3 drawn thick in kThickBedColor; not yet run.
void LoadSmallFixture(Model& model);

// The layers checked at start-up, and every layer.
PlotSwitches StartupSwitches();
PlotSwitches AllSwitches();

// The bed table as the main window would show it for the model.
std::vector<BedTableCheck> BedTableOf(const ModelState& m);

// An outside program's run. A program that cannot be started fails the calling test.
struct ToolRun {
    bool started = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
ToolRun RunTool(const QString& program, const QStringList& arguments);

// Checks a run: started, exit code 0 and, when asked, nothing on standard error.
::testing::AssertionResult ToolSucceeded(const ToolRun& run, bool quiet);

// Loads a picture; an empty picture fails the test that uses it.
QImage LoadPicture(const QString& path);

// Whether the colour of pixel (x, y) lies within tolerance of colour in each channel (an image
// with alpha is flattened on white first).
::testing::AssertionResult PixelIs(const QImage& image, int x, int y, Color colour, int tolerance);

// Whether any pixel of the picture lies within tolerance of colour.
bool AnyPixelNear(const QImage& image, Color colour, int tolerance);

} // namespace ostrel::testing

namespace ostrel::testing {

// One drawing element of an SVG figure: its name, its attributes, the parts of its style and, for
// a polyline, its points.
struct SvgElement {
    QString name;
    QMap<QString, QString> attributes;
    QMap<QString, QString> style;
    std::vector<QPointF> points;
    double Number(const QString& attribute) const { return attributes.value(attribute).toDouble(); }
};

// The drawing elements of a figure in document order (the svg element and its group left out);
// a figure that is not well-formed XML fails the calling test.
std::vector<SvgElement> ParseSvg(const std::string& figure);

// The elements of the given name whose stroke is the given colour.
std::vector<SvgElement> Stroked(const std::vector<SvgElement>& elements, const QString& name, Color colour);

} // namespace ostrel::testing

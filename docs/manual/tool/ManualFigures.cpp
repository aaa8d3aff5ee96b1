#include "ManualFigures.h"
#include "ManualMarkup.h"

#include "gridsearch/GridSearchSetup.h"
#include "gridsearch/InterimFile.h"
#include "gridsearch/SearchJob.h"
#include "gridsearch/SearchLoops.h"
#include "gridsearch/SearchReport.h"
#include "model/AdHocBeds.h"
#include "model/ForwardRun.h"
#include "model/Kinematics.h"
#include "model/ModelState.h"
#include "model/MouseDrawing.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "session/ModelDialogs.h"
#include "session/PlotLayers.h"
#include "session/RunRefusal.h"
#include "ui/editing/MoveModelDialog.h"
#include "ui/editing/SetScaleOriginDialog.h"
#include "ui/gridsearch/GridSearchLaunch.h"
#include "ui/gridsearch/GridSearchProgressWindow.h"
#include "ui/gridsearch/GridSearchWindow.h"
#include "ui/inspector/Inspector.h"
#include "ui/main/ListBox.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/ViewState.h"
#include "ui/main/Window1.h"
#include "ui/model_dialogs/BedList.h"
#include "ui/model_dialogs/ModifyModel.h"
#include "ui/model_dialogs/NewModel.h"
#include "ui/shell/App.h"
#include "ui/shell/MenuBar1.h"
#include "ui/shell/MenuCommands.h"
#include "ui/shell/StartUpState.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ostrel::manual {

namespace {

// Figures are painted at twice the screen's resolution, so that lines and text stay sharp in print;
// the files say so (192 dots per inch), and a figure printed at that resolution is as large as it is
// on the screen.
constexpr int kFigureScale = 2;
constexpr double kScreenDpi = 96.0;
// The window's size while a figure is taken: a canvas large enough for every figure's frame. The
// model keeps the origin it was laid out with at start-up, so a larger canvas only shows more.
const QSize kFigureWindowSize(1500, 1150);
// Pixel size of the plot's texts in a figure.
constexpr int kFigureTextPixels = 14;

// A step of the manual's examples that did not go as the manual says.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Window1& Window() {
    return Window1::Instance();
}

// ---- the user's side: menus, dialogs, the mouse ----------------------------------------------

class User {
public:
    explicit User(const QString& folder) : folder_(folder), platform_(ui) {}

    ScriptedPlatform ui;

    QString Path(const QString& name) const { return QDir(folder_).filePath(name); }

    // A menu command, as chosen from the menu bar; nothing may be said unless the step expects it.
    void Choose(const char* item) {
        MenuBar1::Instance().Choose(QString::fromLatin1(item));
        Settle();
        Silent(item);
    }

    // Fails when the program said something the manual does not mention.
    void Silent(const char* step) {
        if (!ui.messages.isEmpty())
            throw Failure(std::string(step) + ": the program said \"" +
                          ui.messages.join(" | ").toStdString() + "\"");
    }

    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    static void Type(QLineEdit* field, const QString& text) {
        field->setText(text);
        emit field->editingFinished();
    }

    // Model > Run, waiting until the run has closed.
    void Run() {
        Choose("ModelRun");
        WaitForRun();
    }

    // Model > Continue, waiting until the run has closed.
    void Continue() {
        Choose("ModelContinue");
        WaitForRun();
    }

    // Waits until the run going on has closed.
    static void WaitForRun() {
        QElapsedTimer clock;
        clock.start();
        while (Window().RunGoing() && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (Window().RunGoing())
            throw Failure("the forward run did not end");
        Settle();
    }

    // OK of the grid-search form, waiting until the search has reported.
    void RunSearch(GridSearchWindow* form) {
        form->PushButton1->click();
        Silent("grid search OK");
        QElapsedTimer clock;
        clock.start();
        while (GridSearchAlive() && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (GridSearchAlive())
            throw Failure("the grid search did not end");
        Settle();
    }

    // The mouse on the canvas, at canvas pixels.
    void Click(QPointF at) {
        Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void DoubleClick(QPointF at) {
        Click(at);
        Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // A press at from, a drag to to with the button held, and the release there.
    void Drag(QPointF from, QPointF to) {
        Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, (from + to) / 2.0, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

private:
    static void Mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* canvas = Window().Canvas1;
        QMouseEvent event(type, at, canvas->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }

    QString folder_;
    ScopedPlatform platform_;
};

template <class Dialog> Dialog& Open(Dialog* dialog, const char* what) {
    if (!dialog)
        throw Failure(std::string(what) + " did not open");
    return *dialog;
}

// ---- the program as it starts ----------------------------------------------------------------

// Everything back to how the program starts, as after quitting and starting it again.
void Restart(const QSize& windowSize) {
    Window1& w = Window();
    w.Timer_Run->stop();
    w.Thread_Run->Stop();
    w.Thread_GridSearch->Stop();
    w.resize(windowSize);
    User::Settle();
    ResetToStartUp();
    User::Settle();
}

// ---- pictures --------------------------------------------------------------------------------

QImage Render(QWidget* widget, const QRect& area) {
    User::Settle();
    QImage image(area.size() * kFigureScale, QImage::Format_RGB32);
    image.setDevicePixelRatio(kFigureScale);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        widget->render(&p, QPoint(), QRegion(area));
    }
    return image;
}

void Save(QImage image, const QString& path) {
    image.setDevicePixelRatio(1);
    const int dotsPerMeter = qRound(kFigureScale * kScreenDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    if (image.isNull() || !image.save(path, "PNG"))
        throw Failure("could not write " + path.toStdString());
}

void SaveText(const QString& text, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0)
        throw Failure("could not write " + path.toStdString());
}

QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Failure("could not read " + path.toStdString());
    return QString::fromUtf8(f.readAll());
}

// A model point (model units, y up) on the canvas, in canvas pixels.
QPointF CanvasPoint(double x, double y) {
    const ModelState& m = GlobalModule;
    const ViewState& view = Window().View();
    return {x / m.scale + m.OriginX + view.dx, m.OriginY - y / m.scale + view.dy};
}

// An internal point (canvas units without the scroll, y down) on the canvas.
QPointF CanvasOf(const Vertex& v) {
    const ViewState& view = Window().View();
    return {v.x + view.dx, v.y + view.dy};
}

// Records a drawing into a picture, leaving out every text that does not lie wholly inside the
// frame. The frame hides from the eye what is drawn outside it, but a PDF keeps a hidden text in its
// text layer, where a search would find it and a copied paragraph would pick it up; the plot draws
// the numbers of its scales along the whole canvas, most of them outside a figure's frame.
class FramedTextRecorder : public QPaintEngine {
public:
    FramedTextRecorder(QPicture& picture, const QRect& frame)
        : QPaintEngine(QPaintEngine::AllFeatures), picture_(picture), frame_(frame) {}

    bool begin(QPaintDevice*) override { return out_.begin(&picture_); }
    bool end() override { return out_.end(); }
    Type type() const override { return User; }

    // In the order the picture's own recorder takes them, so that a clip meets the transform it was
    // set under.
    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            out_.setPen(state.pen());
        if (dirty & DirtyBrush)
            out_.setBrush(state.brush());
        if (dirty & DirtyBrushOrigin)
            out_.setBrushOrigin(state.brushOrigin());
        if (dirty & DirtyFont)
            out_.setFont(state.font());
        if (dirty & DirtyBackground)
            out_.setBackground(state.backgroundBrush());
        if (dirty & DirtyBackgroundMode)
            out_.setBackgroundMode(state.backgroundMode());
        if (dirty & DirtyTransform) {
            transform_ = state.transform();
            out_.setTransform(transform_);
        }
        if (dirty & DirtyClipEnabled)
            out_.setClipping(state.isClipEnabled());
        if (dirty & DirtyClipRegion)
            out_.setClipRegion(state.clipRegion(), state.clipOperation());
        if (dirty & DirtyClipPath)
            out_.setClipPath(state.clipPath(), state.clipOperation());
        if (dirty & DirtyHints)
            out_.setRenderHints(state.renderHints());
        if (dirty & DirtyCompositionMode)
            out_.setCompositionMode(state.compositionMode());
        if (dirty & DirtyOpacity)
            out_.setOpacity(state.opacity());
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QFontMetricsF metrics(item.font(), &picture_);
        const QRectF extent(p.x(), p.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()),
                            metrics.ascent() + metrics.descent());
        if (QRectF(frame_).contains(transform_.mapRect(extent)))
            out_.drawTextItem(p, item);
    }
    void drawPath(const QPainterPath& path) override { out_.drawPath(path); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        switch (mode) {
        case PolylineMode:
            out_.drawPolyline(points, count);
            break;
        case ConvexMode:
            out_.drawConvexPolygon(points, count);
            break;
        case OddEvenMode:
            out_.drawPolygon(points, count, Qt::OddEvenFill);
            break;
        case WindingMode:
            out_.drawPolygon(points, count, Qt::WindingFill);
            break;
        }
    }
    void drawLines(const QLineF* lines, int count) override { out_.drawLines(lines, count); }
    void drawRects(const QRectF* rects, int count) override { out_.drawRects(rects, count); }
    void drawEllipse(const QRectF& r) override { out_.drawEllipse(r); }
    void drawPoints(const QPointF* points, int count) override { out_.drawPoints(points, count); }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
        out_.drawPixmap(r, pixmap, source);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& at) override {
        out_.drawTiledPixmap(r, pixmap, at);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        out_.drawImage(r, image, source, flags);
    }

private:
    QPicture& picture_;
    QRect frame_;
    QPainter out_;
    QTransform transform_;
};

// A figure's picture as a device to paint on: what is painted goes into the picture, but for the
// texts outside the frame.
class FramedPicture : public QPaintDevice {
public:
    FramedPicture(QPicture& picture, const QRect& frame) : picture_(picture), engine_(picture, frame) {}
    ~FramedPicture() override = default;
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // The picture's own measures, so that texts and lines come out as they would in it.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 20; // the canvas's coordinates, whatever part of them a figure shows
        case PdmWidthMM:
        case PdmHeightMM:
            return qRound((1 << 20) * 25.4 / picture_.logicalDpiX());
        case PdmNumColors:
            return picture_.colorCount();
        case PdmDepth:
            return picture_.depth();
        case PdmDpiX:
            return picture_.logicalDpiX();
        case PdmDpiY:
            return picture_.logicalDpiY();
        case PdmPhysicalDpiX:
            return picture_.physicalDpiX();
        case PdmPhysicalDpiY:
            return picture_.physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QPicture& picture_;
    mutable FramedTextRecorder engine_;
};

// The frame of a figure: a rectangle of the model, in model units.
struct Frame {
    double x0, y0, x1, y1;
};

// Drawn over a figure of the canvas, in the figure's own coordinates (canvas pixels from its
// top-left corner); origin is where that corner lies in internal canvas units (without the scroll).
using Overlay = std::function<void(QPainter&, QPointF origin, QSizeF size)>;

// A figure of the canvas, kept twice: as vectors and text (a QPicture, which the manual shows) and
// as a picture at twice the screen's resolution.
struct Shot {
    QPicture vectors;
    QImage image;
};

// The canvas inside the frame as it is painted now, with an overlay. The window is enlarged for the
// moment, and the plot scrolled where the frame reaches past the canvas's left or top edge, as a
// user would scroll.
Shot Canvas(const Frame& f, const Overlay& overlay = {}) {
    Window1& w = Window();
    const QSize size = w.size();
    w.resize(kFigureWindowSize);
    User::Settle();
    const auto area = [&] {
        w.UpdateScrollOffsets();
        return QRectF(CanvasPoint(f.x0, f.y1), CanvasPoint(f.x1, f.y0)).toAlignedRect();
    };
    QRect frame = area();
    for (int v = 50; frame.left() < 0 && v > 0; frame = area())
        w.ScrollBarX->setValue(--v);
    for (int v = 50; frame.top() < 0 && v > 0; frame = area())
        w.ScrollBarY->setValue(--v);
    if (frame.intersected(w.Canvas1->rect()) != frame)
        throw Failure("a figure's frame does not fit the canvas");
    const QPointF origin = QPointF(frame.topLeft()) - QPointF(w.View().dx, w.View().dy);

    Shot shot;
    {
        // In the canvas's own coordinates: the picture keeps the frame as its bounds.
        FramedPicture framed(shot.vectors, frame);
        QPainter p(&framed);
        p.setClipRect(frame);
        // The plot's own texts (the scales' numbers) a little larger than on the screen, so that
        // they stay legible where the figure is printed smaller than the screen shows it.
        QFont font = w.Canvas1->font();
        font.setPixelSize(kFigureTextPixels);
        p.setFont(font);
        w.Canvas1_Paint(p);
        if (overlay) {
            p.translate(frame.topLeft());
            overlay(p, origin, frame.size());
        }
    }
    shot.vectors.setBoundingRect(frame);
    // The manual places a picture by the bounds it reads back, which are those of its drawing: the
    // drawing must fill the frame and stay within it.
    {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        shot.vectors.save(&buffer);
        buffer.seek(0);
        QPicture readBack;
        if (!readBack.load(&buffer) || readBack.boundingRect() != frame)
            throw Failure("a figure's drawing does not keep to its frame");
    }
    shot.image = Render(w.Canvas1, frame);
    if (overlay) {
        QPainter p(&shot.image);
        overlay(p, origin, frame.size());
    }
    w.ScrollBarX->setValue(50);
    w.ScrollBarY->setValue(50);
    w.resize(size);
    User::Settle();
    w.UpdateScrollOffsets();
    return shot;
}

// The figure as NAME.png and, its vectors, as NAME.pic.
void Save(const Shot& shot, const QString& path) {
    Save(shot.image, path);
    const QString vectors = QFileInfo(path).path() + "/" + QFileInfo(path).completeBaseName() + ".pic";
    QPicture copy = shot.vectors; // QPicture::save is not const
    if (!copy.save(vectors))
        throw Failure("could not write " + vectors.toStdString());
}

QImage Sheet(QWidget* dialog) {
    return Render(dialog, dialog->rect());
}

// ---- texts -----------------------------------------------------------------------------------

// The run log from position start on, and the rows the grid search added to the results table of
// the Info page, in their columns.
QString SearchReport(int logStart) {
    Window1& w = Window();
    const QString report = w.TextArea1->toPlainText().mid(logStart).trimmed();
    if (report.isEmpty())
        throw Failure("the grid search wrote no report");
    ListBox& rows = *w.GridSearchListbox;
    const QStringList headings = {"Run", "Param", "Best", "Min", "Max", "Step"};
    std::vector<QStringList> lines = {headings};
    for (int r = 0; r < rows.ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << rows.Cell(r, c);
        if (!cells.join(QString()).trimmed().isEmpty())
            lines.push_back(cells);
    }
    std::vector<qsizetype> width(6, 0);
    for (const QStringList& cells : lines)
        for (int c = 0; c < 6; ++c)
            width[c] = std::max(width[c], cells[c].size());
    QString table = "\n\n";
    for (const QStringList& cells : lines) {
        QString line;
        for (int c = 0; c < 6; ++c)
            line += cells[c].leftJustified(width[c] + 2);
        table += line.trimmed() + "\n";
    }
    return report + table;
}

// The first lines of a text.
QString Head(const QString& text, int lines) {
    return text.section('\n', 0, lines - 1) + "\n";
}

// ---- numbers as the manual prints them ----------------------------------------------------

QString Fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// A value the search stepped to, without the last digits its steps added up to.
QString Stepped(double value) {
    return QString::number(value, 'g', 10);
}

// A stepped value as the manual prints it, with the typographic minus.
QString PrintedStepped(double value) {
    const QString digits = Stepped(std::abs(value));
    return value < 0.0 ? QChar(kPrintedMinus) + digits : digits;
}

// ---- the figures ----------------------------------------------------------------------------

// The default model as the program opens it.
void DefaultModel(User&, const QString& path) {
    Save(Canvas(Frame{-70, -212, 720, 150}), path);
}

// The quick start: a steeper fault and a wider zone, run, its strain shown.
void QuickStart(User& user, const QString& sheetPath, const QString& runPath) {
    user.Choose("FileNew");
    NewModel& sheet = Open(NewModel::Existing(), "File > New");
    User::Type(sheet.TextField1, "45");
    User::Type(sheet.TextField2, "80");
    User::Type(sheet.TextField3, "2");
    Save(Sheet(&sheet), sheetPath);
    sheet.PushButton1->click();
    user.Silent("New Model");
    user.Run();
    user.Choose("PlotEllipses");
    Save(Canvas(Frame{60, -212, 720, 225}), runPath);
}

// The default model run, then with its strain markers.
void DefaultRun(User& user, const QString& runPath, const QString& strainPath, const QString& statusPath) {
    user.Run();
    SaveText(Window().TextField3->text() + "\n", statusPath);
    Save(Canvas(Frame{-70, -212, 720, 200}), runPath);
    user.Choose("PlotEllipses");
    user.Choose("PlotLNFEs");
    Save(Canvas(Frame{150, -40, 720, 215}), strainPath);
    user.Choose("PlotEllipses");
    user.Choose("PlotLNFEs");
}

// The default model run, its fault turned flat at the tip by Model > Modify, with "Similar Folding:"
// and the shear angle chosen in the same sheet where one is given, and run on over the bend with
// Model > Continue. Gives the model as Modify left it, before the run over the bend.
ModelState RunOverTheBend(User& user, std::optional<double> shear = std::nullopt) {
    user.Run();
    user.Choose("ModelModify");
    ModifyModel& sheet = Open(ModifyModel::Existing(), "Model > Modify");
    User::Type(sheet.TextField1, "0");
    if (shear) {
        sheet.RadioButton5->click();
        User::Type(sheet.TextField7, Stepped(*shear));
    }
    sheet.PushButton1->click();
    user.Silent("Modify");
    if (GlobalModule.nr != 2 || GlobalModule.parallel != !shear)
        throw Failure("Modify did not bend the default fault flat under the folding chosen");
    const ModelState bent = GlobalModule;
    user.Choose("ModelContinue");
    user.Run(); // the run Continue started goes on to its end; Run leaves it alone
    return bent;
}

// A bend: the default model run, its fault turned flat at the tip, and run on over the bend.
void BendFold(User& user, const QString& path) {
    RunOverTheBend(user);
    Save(Canvas(Frame{-70, -212, 800, 262}), path);
}

// An arrow from a to b with a small head.
void Arrow(QPainter& p, QPointF a, QPointF b) {
    p.drawLine(a, b);
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length < 3.0)
        return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    const double head = std::min(6.0, 0.45 * length);
    QPainterPath tip;
    tip.moveTo(b);
    tip.lineTo(b - u * head + n * head * 0.45);
    tip.lineTo(b - u * head - n * head * 0.45);
    tip.closeSubpath();
    p.fillPath(tip, p.pen().color());
}

// A label left-aligned at, or right-aligned to, the point at, centred on its height.
void Label(QPainter& p, QPointF at, const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    const QFontMetricsF metrics(p.font());
    const double width = metrics.horizontalAdvance(text);
    const double x = align & Qt::AlignRight     ? at.x() - width
                     : align & Qt::AlignHCenter ? at.x() - width / 2
                                                : at.x();
    p.drawText(QPointF(x, at.y() + (metrics.ascent() - metrics.descent()) / 2), text);
}

// The trishear zone at the tip of a fault, with the program's own velocities: each arrow is how far
// the program moves a point in one slip increment of 12 units, drawn three times as long.
void TrishearSketch(User& user, const QString& path) {
    user.Choose("FileNew");
    NewModel& sheet = Open(NewModel::Existing(), "File > New");
    User::Type(sheet.TextField1, "35");
    User::Type(sheet.TextField2, "60");
    User::Type(sheet.TextField3, "1.5");
    User::Type(sheet.TextField5, "300");
    User::Type(sheet.TextField6, "45");
    sheet.PushButton1->click();
    user.Silent("New Model");

    ModelState m = GlobalModule;
    constexpr double kSlip = 12.0;
    constexpr double kDrawn = 3.0;
    m.slipIncr(1) = kSlip;
    Kinematics k(m);
    k.RampSin(1) = std::sin(m.ramp(1));
    k.RampCos(1) = std::cos(m.ramp(1));
    k.TS_coordTrans();
    const Vertex tip = m.xyf(m.nr + 1);
    const double theta = -m.ramp(1); // the ramp angle, rising to the right
    const double phi = m.gamma;      // half the apical angle
    const QPointF along(std::cos(theta), -std::sin(theta));
    const QPointF normal(-std::sin(theta), -std::cos(theta)); // towards the hanging wall
    const Overlay overlay = [&](QPainter& p, QPointF origin, QSizeF size) {
        // Internal canvas points on the figure.
        const auto on = [&](QPointF internal) { return internal - origin; };
        const QPointF T = on(QPointF(tip.x, tip.y));

        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(13);
        p.setFont(font);

        // Velocities on a fan of points ahead of the tip, and in the hanging wall and footwall.
        p.setPen(QPen(QColor(0x1f, 0x4e, 0xa8), 1.2));
        auto velocity = [&](QPointF internal) {
            double x = internal.x(), y = internal.y();
            k.MovePt(x, y);
            const QPointF a = on(internal);
            const QPointF b = a + (QPointF(x, y) - internal) * kDrawn;
            const QRectF inside = QRectF(QPointF(0, 0), size).adjusted(8, 8, -8, -8);
            if (!inside.contains(a) || !inside.contains(b))
                return;
            if (std::hypot(x - internal.x(), y - internal.y()) < 1e-9)
                p.drawEllipse(a, 1.5, 1.5);
            else
                Arrow(p, a, b);
        };
        for (double d : {70.0, 140.0, 210.0})
            for (int j = -4; j <= 4; ++j) {
                const double off = d * std::tan(phi) * j / 4.0 * 0.96;
                velocity(QPointF(tip.x, tip.y) + along * d + normal * off);
            }
        for (double d : {-150.0, -60.0})
            for (double off : {40.0, 110.0})
                velocity(QPointF(tip.x, tip.y) + along * d + normal * off);
        for (QPointF q : {QPointF(tip.x - 40, tip.y + 60), QPointF(tip.x + 120, tip.y + 80),
                          QPointF(tip.x - 150, tip.y + 40)})
            velocity(q);

        // The tip's frame and the angles.
        p.setPen(QPen(Qt::black, 1.0, Qt::DashLine));
        p.drawLine(T, T + along * 250);
        p.setPen(QPen(Qt::black, 1.0));
        Arrow(p, T, T + along * 40);
        Arrow(p, T, T + normal * 40);
        Label(p, T + along * 44 + QPointF(0, 8), QStringLiteral("x"));
        Label(p, T + normal * 46 + QPointF(-4, 0), QStringLiteral("y"));
        const double deg = 180.0 / kPi;
        const QRectF arc(T.x() - 120, T.y() - 120, 240, 240);
        p.drawArc(arc, qRound((theta)*deg * 16), qRound(phi * deg * 16));
        p.drawArc(arc.adjusted(8, 8, -8, -8), qRound((theta - phi) * deg * 16), qRound(phi * deg * 16));
        const QPointF phiHW = T + QPointF(std::cos(theta + phi / 2), -std::sin(theta + phi / 2)) * 128;
        const QPointF phiFW = T + QPointF(std::cos(theta - phi / 2), -std::sin(theta - phi / 2)) * 104;
        Label(p, phiHW + QPointF(2, -4), QStringLiteral("φ"));
        Label(p, phiFW + QPointF(2, 0), QStringLiteral("φ"));
        p.drawArc(QRectF(T.x() - 60, T.y() - 60, 120, 120), 180 * 16, qRound(theta * deg * 16));
        p.drawLine(T, T - QPointF(75, 0));
        const QPointF thetaAt = T + QPointF(-std::cos(theta / 2), std::sin(theta / 2)) * 72;
        Label(p, thetaAt + QPointF(-12, 4), QStringLiteral("θ"));

        // Names.
        p.setPen(Qt::black);
        const double height = size.height();
        const double width = size.width();
        Label(p, T + QPointF(6, 14), QStringLiteral("tip"));
        Label(p, T - along * 190 + normal * 10, QStringLiteral("fault"), Qt::AlignRight);
        Label(p, QPointF(10, 18), QStringLiteral("hanging wall: moves with v0 parallel to the fault"));
        Label(p, QPointF(width - 10, height - 16), QStringLiteral("footwall: does not move"), Qt::AlignRight);
        const QPointF hwb = T + QPointF(std::cos(theta + phi), -std::sin(theta + phi)) * 185;
        const QPointF fwb = T + QPointF(std::cos(theta - phi), -std::sin(theta - phi)) * 235;
        Label(p, hwb + QPointF(-8, 0), QStringLiteral("hanging-wall boundary"), Qt::AlignRight);
        Label(p, fwb + QPointF(0, 16), QStringLiteral("footwall boundary"), Qt::AlignRight);
        p.restore();
    };
    Save(Canvas(Frame{60, -90, 640, 270}, overlay), path);
}

// ---- tracing a bed ------------------------------------------------------------------------------

// The vertices a user clicks to trace a bed of the model: few along its flat parts, close together
// where it bends, so that the traced line stays within kTraceTolerance canvas pixels of the bed; as
// whole canvas pixels.
constexpr double kTraceTolerance = 1.0;

void Simplify(const std::vector<QPointF>& line, size_t first, size_t last, std::vector<bool>& keep) {
    const QPointF a = line[first], b = line[last];
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    double farthest = 0.0;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
        const QPointF p = line[i];
        const double d =
            length > 0.0
                ? std::abs((b.x() - a.x()) * (a.y() - p.y()) - (a.x() - p.x()) * (b.y() - a.y())) / length
                : std::hypot(p.x() - a.x(), p.y() - a.y());
        if (d > farthest) {
            farthest = d;
            at = i;
        }
    }
    if (farthest <= kTraceTolerance)
        return;
    keep[at] = true;
    Simplify(line, first, at, keep);
    Simplify(line, at, last, keep);
}

std::vector<QPoint> TracingClicks(Integer bed) {
    const ModelState& m = GlobalModule;
    std::vector<QPointF> line;
    for (Integer i = 1; i <= m.bed(bed).nVert; ++i)
        line.push_back(CanvasOf(m.beds(bed, i)));
    std::vector<bool> keep(line.size(), false);
    keep.front() = keep.back() = true;
    Simplify(line, 0, line.size() - 1, keep);
    std::vector<QPoint> clicks;
    for (size_t i = 0; i < line.size(); ++i) {
        const QPoint pixel = line[i].toPoint();
        if (keep[i] && (clicks.empty() || clicks.back() != pixel))
            clicks.push_back(pixel);
    }
    return clicks;
}

// ---- the grid search on the worked fold --------------------------------------------------------

// The numbers of the grid-search form, in the order it shows them: ramp angle, P/S, Zoraredo angle
// and displacement, each from, to and step; the tip's X from and to, the tip step, its Y from and to.
using SearchGrid = QStringList;

// The worked search: the grid around the fold's own values, the tip fixed where the run left it (it
// started at X = 300, Y = 0 and moved 1.5 × 100 units up the 30° ramp).
const SearchGrid kWorkedGrid = {"20", "40",  "10", "1",       "2",       "0.5", "40", "80", "20",
                                "0",  "150", "1",  "429.904", "429.904", "1",   "75", "75"};
// A finer grid around the worked search's answer, as the manual advises: the tip fixed as before.
const SearchGrid kFineGrid = {"26", "34",  "1", "1.3",     "1.7",     "0.1", "50", "70", "5",
                              "0",  "150", "1", "429.904", "429.904", "1",   "75", "75"};
// The fine grid with the displacement tried in steps of 2, the slip increment the fold was made with.
const SearchGrid kFineGridBy2 = {"26", "34",  "1", "1.3",     "1.7",     "0.1", "50", "70", "5",
                                 "0",  "150", "2", "429.904", "429.904", "1",   "75", "75"};
// The key bed of the worked fold, as the form lists it ("ad hoc bed 4").
constexpr int kWorkedKeyBed = 4;

void FillSearchForm(GridSearchWindow& form, const SearchGrid& grid) {
    QLineEdit* const fields[] = {form.TextField2,  form.TextField3,  form.TextField4,  form.TextField5,
                                 form.TextField6,  form.TextField7,  form.TextField8,  form.TextField9,
                                 form.TextField10, form.TextField11, form.TextField12, form.TextField13,
                                 form.TextField14, form.TextField15, form.TextField16, form.TextField17,
                                 form.TextField18};
    if (grid.size() != static_cast<qsizetype>(std::size(fields)))
        throw Failure("a search grid needs a number for each field of the form");
    for (size_t i = 0; i < std::size(fields); ++i)
        User::Type(fields[i], grid[static_cast<qsizetype>(i)]);
}

// The default model run with the given slip increment, its beds copied into the ad hoc beds.
void WorkedFold(User& user, const QString& slipIncrement) {
    InstallInspector();
    user.Choose("WindowsInspector");
    User::Type(Inspector::Instance().TextField9, slipIncrement);
    user.Choose("WindowsInspector");
    user.Run();
    user.ui.answers.push_back(Answer::No); // no fault traces among the ad hoc beds
    user.Choose("DigitizeForwardDigitize");
}

// The form opened and filled in for the worked fold's key bed, with the column statistics asked for.
GridSearchWindow& SearchForm(User& user, const SearchGrid& grid) {
    user.Choose("RestoreGridSearchParams");
    GridSearchWindow& form = Open(GridSearchWindow::Existing(), "Restore > Grid Search Params...");
    FillSearchForm(form, grid);
    form.PopupMenu1->setCurrentIndex(kWorkedKeyBed - 1);
    form.CheckBox4->setChecked(true);
    return form;
}

// What a search wrote: its report and its column statistics.
struct SearchOutput {
    QString report;
    QString columns;
};

SearchOutput RunSearchForm(User& user, GridSearchWindow& form) {
    const QString columns = user.Path("Column Stats.txt");
    user.ui.saveFiles.push_back(columns);
    const int logStart = Window().TextArea1->toPlainText().size();
    user.RunSearch(&form);
    SearchOutput out{SearchReport(logStart), ReadText(columns)};
    QFile::remove(columns);
    return out;
}

// The worked grid search: the default model run with a slip increment of 1, its beds copied into
// the ad hoc beds, and its fourth bed restored over a small grid with the tip fixed.
void WorkedSearch(User& user, const QString& formPath, const QString& resultPath, const QString& reportPath,
                  const QString& columnsPath) {
    WorkedFold(user, "1");
    GridSearchWindow& form = SearchForm(user, kWorkedGrid);
    Save(Sheet(&form), formPath);
    const SearchOutput out = RunSearchForm(user, form);
    SaveText(out.report, reportPath);
    SaveText(Head(out.columns, 6), columnsPath);
    Save(Canvas(Frame{-70, -212, 720, 200}), resultPath);
}

// The line of a report that gives its best Chi^2.
QString Chi2Line(const QString& report) {
    for (const QString& line : report.split('\n'))
        if (line.trimmed().startsWith(QStringLiteral("Chi^2")))
            return line.trimmed();
    throw Failure("a search report without its Chi^2");
}

// ---- the best model of each trial, from the column statistics --------------------------------

// One trial model of a search, at the increment that restored the key bed best, as its column
// statistics give it: the displacement in canvas pixels with the restoring sign.
struct TrialBest {
    double ramp = 0, ps = 0;
    QString angle;
    double displ = 0, chi2 = 0;
};

// Each trial model of a column-statistics file at its best increment, the best first.
std::vector<TrialBest> BestOfEachTrial(const QString& columns) {
    std::vector<TrialBest> trials;
    std::map<QString, size_t> index;
    const QStringList lines = columns.split('\n', Qt::SkipEmptyParts);
    for (qsizetype l = 1; l < lines.size(); ++l) {
        const QStringList f = lines[l].split('\t');
        if (f.size() != 7 || f[6].isEmpty())
            continue;
        const QString key = QStringList(f.mid(0, 5)).join('\t');
        const TrialBest row{f[0].toDouble(), f[3].toDouble(), f[4], f[5].toDouble(), f[6].toDouble()};
        const auto [it, added] = index.emplace(key, trials.size());
        if (added)
            trials.push_back(row);
        else if (row.chi2 < trials[it->second].chi2)
            trials[it->second] = row;
    }
    if (trials.empty())
        throw Failure("a search wrote no scores into its column statistics");
    std::stable_sort(trials.begin(), trials.end(),
                     [](const TrialBest& a, const TrialBest& b) { return a.chi2 < b.chi2; });
    return trials;
}

// The Chi^2 of one trial at one displacement (model units, as the report gives it).
double Chi2At(const QString& columns, double ramp, double ps, int angle, double displacement) {
    for (const QString& line : columns.split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split('\t');
        if (f.size() == 7 && !f[6].isEmpty() && f[0].toDouble() == ramp && f[3].toDouble() == ps &&
            f[4].toInt() == angle && std::abs(-f[5].toDouble() * GlobalModule.scale - displacement) < 1e-9)
            return f[6].toDouble();
    }
    throw Failure("the column statistics hold no score of the fold's own model");
}

// The values the manual gives of a search's best model, under the name prefix.
void BestValues(const std::vector<TrialBest>& trials, const QString& prefix,
                std::map<QString, QString>& values) {
    const TrialBest& best = trials.front();
    values[prefix + ".ramp"] = Stepped(best.ramp);
    values[prefix + ".ps"] = Stepped(best.ps);
    values[prefix + ".angle"] = best.angle;
    values[prefix + ".displacement"] = Stepped(-best.displ * GlobalModule.scale);
    values[prefix + ".chi2"] = Fixed(best.chi2, 3);
    values[prefix + ".models"] = QString::number(trials.size());
}

// The best trials of a search as a table: ramp, P/S, Zoraredo angle, displacement and Chi^2.
QString BestTrialsTable(const std::vector<TrialBest>& trials, size_t rows) {
    QString table = QStringLiteral("Ramp\tP/S\tZoraredo angle\tDispl\tChi^2\n");
    for (size_t i = 0; i < std::min(rows, trials.size()); ++i) {
        const TrialBest& t = trials[i];
        table += Stepped(t.ramp) + "\t" + Stepped(t.ps) + "\t" + t.angle + "\t" + Stepped(t.displ) + "\t" +
                 Fixed(t.chi2, 3) + "\n";
    }
    return table;
}

// Every coordinate of an ad hoc bed file rounded to a whole canvas pixel, as a bed traced on a picture
// has them.
QString RoundedToPixels(const QString& adHocFile) {
    QStringList lines = adHocFile.split('\n');
    for (QString& line : lines) {
        const QStringList f = line.split('\t');
        if (f.size() == 2)
            line = QString::number(std::round(f[0].toDouble())) + "\t" +
                   QString::number(std::round(f[1].toDouble()));
    }
    return lines.join('\n');
}

// ---- searches of the worked fold without the form ---------------------------------------------

// A search of the worked fold's key bed, with the form's numbers: ramp angles, P/S, Zoraredo angles
// and displacements, each from, to and step, and the tip's X and Y from and to with the tip step.
GridSearchEntries WorkedFoldEntries(std::array<double, 3> ramp, std::array<double, 3> ps,
                                    std::array<double, 3> angle, std::array<double, 3> displacement,
                                    std::array<double, 2> tipX, std::array<double, 2> tipY, double tipStep,
                                    Integer keyBed) {
    GridSearchEntries e;
    e.rampMin = ramp[0], e.rampMax = ramp[1], e.rampStep = ramp[2];
    e.PSmin = ps[0], e.PSmax = ps[1], e.PSstep = ps[2];
    e.TSAmin = angle[0], e.TSAmax = angle[1], e.TSAstep = angle[2];
    e.DisplMin = displacement[0], e.DisplMax = displacement[1], e.DisplStep = displacement[2];
    e.Xmin = tipX[0], e.Xmax = tipX[1];
    e.Ymin = tipY[0], e.Ymax = tipY[1];
    e.XYstep = tipStep;
    e.reverse = true;
    e.keyBedRow = keyBed - 1;
    return e;
}

// The ranges of a search as the manual words them.
QString RangesText(const GridSearchEntries& e, bool withTip) {
    const auto range = [](double from, double to, double step, const QString& unit) {
        return Stepped(from) + unit + " to " + Stepped(to) + unit + " in steps of " + Stepped(step) + unit;
    };
    QString text = "ramp angles " + range(e.rampMin, e.rampMax, e.rampStep, "°") + ", P/S " +
                   range(e.PSmin, e.PSmax, e.PSstep, "") + ", Zoraredo angles " +
                   range(e.TSAmin, e.TSAmax, e.TSAstep, "°") + ", displacements " + Stepped(e.DisplMin) +
                   " to " + Stepped(e.DisplMax) + " with a step of " + Stepped(e.DisplStep);
    if (withTip)
        text += ", and the tip's X from " + Stepped(e.Xmin) + " to " + Stepped(e.Xmax) + " and Y from " +
                Stepped(e.Ymin) + " to " + Stepped(e.Ymax) + " with a tip step of " + Stepped(e.XYstep);
    return text;
}

// What a search found: the "Best" column of its report, its Chi^2, and whether its best model
// lies at an edge of what it tried, where a wider range may hold a better one.
// Sets the search e up on m as the form's OK would; a refusal stops the build, naming what.
void SetUpOrFail(const GridSearchEntries& e, GridSearchState& s, ModelState& m, const char* what) {
    const QString refused = SetUpSearch(e, s, m);
    if (!refused.isEmpty())
        throw Failure(std::string(what) + " was refused: " + refused.toStdString());
}

struct Found {
    QString ramp, ps, angle, displacement, tipX, tipY;
    double chi2 = 0.0;
    bool atEdge = false;
    Integer models = 0;
};

// Runs the search e on a copy of model, as the form's OK would (the ad hoc beds become the model's
// beds), scoring on every core.
Found Search(const ModelState& model, const GridSearchEntries& e) {
    ModelState m = model;
    GridSearchState s;
    SetUpOrFail(e, s, m, "a search");
    // The lowest and highest value of each range are those of the first and the last trial.
    const SearchLoops loops(s, m);
    const LoopCounters first = loops.CountersOf(loops.First());
    const LoopCounters last = loops.CountersOf(loops.End() - 1);
    const double lastIncrement = LongestTrialIncrements(s.DisplMax, m.slipIncr(1));
    const double firstIncrement = std::max<double>(static_cast<double>(s.kmin), 1.0);
    GridSearchJob job(s, m);
    job.Run();
    if (!job.HasResultModel())
        throw Failure("a search found no fit");
    const auto rows = SearchReportRows(s, m, 1);
    const auto atEdge = [](double best, double low, double high) {
        return low != high && (best == low || best == high);
    };
    const Vertex tipLow = loops.TipOf(first), tipHigh = loops.TipOf(last);
    return {rows[0][2],
            rows[1][2],
            rows[2][2],
            rows[3][2],
            rows[4][2],
            rows[5][2],
            s.globalBestchi2,
            atEdge(s.globalbestramp, loops.RampOf(first), loops.RampOf(last)) ||
                atEdge(s.globalBestPS, loops.PSOf(1), loops.PSOf(loops.nPS())) ||
                atEdge(s.globalBestGamma, loops.GammaOf(1), loops.GammaOf(loops.nTSA())) ||
                atEdge(s.globalbestXold, tipLow.x, tipHigh.x) ||
                atEdge(s.globalbestYold, tipLow.y, tipHigh.y) ||
                atEdge(s.globalbestk, firstIncrement, lastIncrement),
            s.nModel};
}

// ---- statistics of a few answers --------------------------------------------------------------

double Mean(const std::vector<double>& v) {
    double mean = 0.0;
    for (double x : v)
        mean += x / static_cast<double>(v.size());
    return mean;
}

// The standard deviation of a sample: the squares summed about its mean, divided by n - 1.
double StandardDeviation(const std::vector<double>& v) {
    const double mean = Mean(v);
    double squares = 0.0;
    for (double x : v)
        squares += (x - mean) * (x - mean);
    return std::sqrt(squares / static_cast<double>(v.size() - 1));
}

// Pearson's correlation coefficient of two samples of one size.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const double meanA = Mean(a), meanB = Mean(b);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    if (aa == 0.0 || bb == 0.0)
        throw Failure("a parameter the same in every tracing goes with no other");
    return ab / std::sqrt(aa * bb);
}

// The regularized lower incomplete gamma function P(a, x): its power series below x = a + 1, where
// it converges fast, and one minus the continued fraction of the upper function above.
double LowerGammaRatio(double a, double x) {
    if (x <= 0.0)
        return 0.0;
    const double front = std::exp(a * std::log(x) - x - std::lgamma(a));
    if (x < a + 1.0) {
        double term = 1.0 / a, sum = term;
        for (int n = 1; n < 1000 && term > sum * 1e-17; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return front * sum;
    }
    constexpr double kTiny = 1e-300; // keeps a partial denominator of 0 from dividing by 0
    double b = x + 1.0 - a, c = 1.0 / kTiny, d = 1.0 / b, fraction = d;
    for (int n = 1; n < 1000; ++n) {
        const double an = -n * (n - a);
        b += 2.0;
        d = an * d + b;
        d = 1.0 / (std::abs(d) < kTiny ? kTiny : d);
        c = b + an / c;
        c = std::abs(c) < kTiny ? kTiny : c;
        fraction *= d * c;
        if (std::abs(d * c - 1.0) < 1e-16)
            break;
    }
    return 1.0 - front * fraction;
}

// The value below which a chi-square variable of k degrees of freedom lies with probability p,
// found by halving the interval that holds it.
double ChiSquareQuantile(double p, double k) {
    double low = 0.0, high = k + 100.0 * std::sqrt(2.0 * k);
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (low + high);
        (LowerGammaRatio(k / 2.0, mid / 2.0) < p ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

// The factors that turn a standard deviation found from n values into the ends of the 95 %
// confidence interval of the true one, when the values scatter normally: from the chi-square
// distribution of n - 1 degrees of freedom.
std::pair<double, double> DeviationFactors(int n) {
    const double degrees = n - 1;
    return {std::sqrt(degrees / ChiSquareQuantile(0.975, degrees)),
            std::sqrt(degrees / ChiSquareQuantile(0.025, degrees))};
}

// The value below which a standard normal variable lies with probability p, found by halving.
double NormalQuantile(double p) {
    double low = -40.0, high = 40.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (low + high);
        (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

// The chance that Pearson's r of n values is at least x in size (both signs) when the two go each
// their own way: then r has the density (1 - r^2)^((n - 4) / 2) / B(1/2, (n - 2) / 2) on (-1, 1),
// integrated from 0 to x by Simpson's rule. It is the p of the usual test of r, Student's t with
// n - 2 degrees of freedom.
double CorrelationTail(double x, int n) {
    const double a = 0.5 * (n - 4);
    const double beta = std::exp(std::lgamma(0.5) + std::lgamma(0.5 * (n - 2)) - std::lgamma(0.5 * (n - 1)));
    constexpr int kSteps = 2000;
    const double h = std::abs(x) / kSteps;
    double sum = 0.0;
    for (int k = 0; k <= kSteps; ++k) {
        const double r = k * h;
        const double weight = k == 0 || k == kSteps ? 1.0 : (k % 2 ? 4.0 : 2.0);
        sum += weight * std::pow(std::max(0.0, 1.0 - r * r), a);
    }
    return 1.0 - 2.0 * sum * h / 3.0 / beta;
}

// The size that Pearson's r of n values must exceed for p < 0.05 (both signs), when the two go
// each their own way.
double SignificantCorrelation(int n) {
    double low = 0.0, high = 1.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (low + high);
        (CorrelationTail(mid, n) > 0.05 ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

// The 95 % confidence interval of a correlation r found from n values, by Fisher's z = atanh r,
// which scatters nearly normally with a standard deviation of 1 / sqrt(n - 3).
std::pair<double, double> CorrelationInterval(double r, int n) {
    const double z = std::atanh(r), half = NormalQuantile(0.975) / std::sqrt(n - 3.0);
    return {std::tanh(z - half), std::tanh(z + half)};
}

// A number as the manual prints it with its sign: the typographic minus, or a plus.
QString Signed(double value, int decimals) {
    const QString digits = Fixed(std::abs(value), decimals);
    if (digits.toDouble() == 0.0)
        return digits;
    return (value < 0.0 ? QString(QChar(kPrintedMinus)) : QStringLiteral("+")) + digits;
}

// ---- how precise a traced key bed makes the answer -------------------------------------------

// The worked fold's key bed traced with clicks on whole pixels (TracingClicks), then traced again
// kTracings times with each click on one of the nine pixels around it, at random, as a hand that
// clicks within a pixel of the bed does. Each tracing is drawn as Digitize > Draw Ad Hoc Bed draws
// it and searched with kTracingGrid, the tip fixed where the run left it; the spread of the best
// models is the precision the tracing allows.
constexpr int kTracings = 10;
// A fixed seed: the same tracings, and so the same numbers, at every build.
constexpr std::uint32_t kTracingSeed = 1;
const GridSearchEntries kTracingGrid = WorkedFoldEntries({14, 46, 2}, {1.2, 2, 0.1}, {45, 75, 5}, {0, 200, 1},
                                                         {429.904, 429.904}, {75, 75}, 1, 1);

// An ad hoc bed traced through the clicks (internal canvas units) as Draw Ad Hoc Bed takes them: a
// press and a release at each, then a double-click on the last. It is m's only ad hoc bed.
void TraceAdHocBed(ModelState& m, const std::vector<Vertex>& clicks) {
    ClearAdHocBeds(m);
    if (!StartAdHocBed(m, DefaultsModule.DefBedsColor))
        throw Failure("no room for an ad hoc bed");
    ViewState view;
    BedDigitizing bed{m, view.tempVert, view.nTempVert, view.gapIndex, view.ngap};
    for (const Vertex& click : clicks) {
        bed.Press(click, false);
        if (bed.Release(click) == DrawingStep::Finished)
            throw Failure("a tracing ended at a click near the one before it");
    }
    bed.Press(clicks.back(), false);
    bed.DoubleClick();
}

// The clicks (canvas pixels) as internal canvas units.
std::vector<Vertex> Internal(const std::vector<QPoint>& clicks) {
    const ViewState& view = Window().View();
    std::vector<Vertex> internal;
    for (const QPoint& c : clicks)
        internal.push_back({static_cast<double>(c.x() - view.dx), static_cast<double>(c.y() - view.dy)});
    return internal;
}

// The key bed of model traced through clicks as clicked, then kTracings times more with each click
// moved by -1, 0 or 1 pixel across and down at random, each tracing searched with grid; the best
// models, the one as clicked first. offsets, when given, gets every move made.
std::vector<Found> Retraced(const ModelState& model, const std::vector<Vertex>& clicks,
                            const GridSearchEntries& grid, std::vector<double>* offsets = nullptr) {
    std::mt19937 random(kTracingSeed);
    // The generator's own numbers, whose sequence the standard fixes.
    const auto offset = [&] {
        const double moved = static_cast<double>(random() % 3) - 1.0;
        if (offsets)
            offsets->push_back(moved);
        return moved;
    };
    ModelState traced = model;
    std::vector<Found> found;
    for (int t = 0; t <= kTracings; ++t) {
        std::vector<Vertex> moved = clicks;
        if (t > 0)
            for (Vertex& v : moved) {
                v.x += offset();
                v.y += offset();
            }
        TraceAdHocBed(traced, moved);
        found.push_back(Search(traced, grid));
    }
    return found;
}

// Each tracing's best model, the one as clicked first; the clicks are model bed kWorkedKeyBed's.
std::vector<Found> TracingSearches(std::map<QString, QString>& values) {
    const std::vector<Vertex> clicks = Internal(TracingClicks(kWorkedKeyBed));
    values["trace.clicks"] = QString::number(clicks.size());
    values["trace.count"] = QString::number(kTracings);
    values["trace.grid"] = RangesText(kTracingGrid, false);
    {
        ModelState traced = GlobalModule;
        TraceAdHocBed(traced, clicks);
        values["trace.points"] = QString::number(traced.dBed(1).nVert);
    }
    std::vector<double> offsets;
    const std::vector<Found> found = Retraced(GlobalModule, clicks, kTracingGrid, &offsets);
    for (const Found& f : found)
        if (f.atEdge)
            throw Failure("a tracing's best model lies at an edge of the tracing search: widen its ranges");
    values["trace.models"] = QString::number(found.front().models);
    values["trace.offset.sd"] = Fixed(StandardDeviation(offsets), 2);
    return found;
}

// The numbers of tracings of the manual's table of factors: every one from the fewest that give a
// usable spread to more than a reader is likely to make.
constexpr int kFewestTracings = 5;
constexpr int kMostTracings = 30;

// The tracings' table: the tracing as clicked, then each other tracing's best model as a row; the
// mean of the others and their standard deviation, with the 95 % confidence interval of a standard
// deviation from so few values (from the chi-square distribution of n - 1 degrees of freedom); and
// how the parameters go together across the tracings.
void TracingValues(const std::vector<Found>& found, std::map<QString, QString>& values) {
    const Found& clicked = found.front();
    values["trace.clicked.ramp"] = clicked.ramp;
    values["trace.clicked.ps"] = clicked.ps;
    values["trace.clicked.angle"] = clicked.angle;
    values["trace.clicked.displacement"] = clicked.displacement;
    values["trace.clicked.chi2"] = Fixed(clicked.chi2, 1);

    struct Parameter {
        QString name;
        QString Found::*field;
        int decimals;
    };
    const Parameter parameters[] = {{"ramp", &Found::ramp, 1},
                                    {"ps", &Found::ps, 2},
                                    {"angle", &Found::angle, 1},
                                    {"displacement", &Found::displacement, 0}};
    const int n = static_cast<int>(found.size() - 1);
    const auto [sdLow, sdHigh] = DeviationFactors(n);
    values["trace.sd.degrees"] = QString::number(n - 1);
    values["trace.sd.factor.low"] = Fixed(sdLow, 2);
    values["trace.sd.factor.high"] = Fixed(sdHigh, 2);

    std::vector<std::vector<double>> columns;
    for (const Parameter& p : parameters) {
        std::vector<double> v;
        for (size_t t = 1; t < found.size(); ++t) {
            values[QStringLiteral("trace.%1.%2").arg(t).arg(p.name)] = found[t].*p.field;
            v.push_back((found[t].*p.field).toDouble());
        }
        const double sd = StandardDeviation(v);
        values["trace.mean." + p.name] = Fixed(Mean(v), p.decimals);
        values["trace.sd." + p.name] = Fixed(sd, p.decimals);
        values["trace.sd95." + p.name] =
            Fixed(sd * sdLow, p.decimals) + QChar(0x2013) + Fixed(sd * sdHigh, p.decimals);
        columns.push_back(v);
    }
    for (size_t t = 1; t < found.size(); ++t)
        values[QStringLiteral("trace.%1.chi2").arg(t)] = Fixed(found[t].chi2, 1);
    // Each correlation with its 95 % interval and its p, and the size an r of n values must exceed to
    // tell it from none at p < 0.05. Tested so, each of the six pairs would pass by chance once in
    // twenty; a correction for their number asks each for p below 0.05 / 6.
    const double significant = SignificantCorrelation(n);
    values["trace.r.significant"] = Fixed(significant, 2);
    values["stats.z975"] = Fixed(NormalQuantile(0.975), 2);
    const int pairs = static_cast<int>(std::size(parameters) * (std::size(parameters) - 1) / 2);
    const double corrected = 0.05 / pairs;
    values["trace.pairs"] = QString::number(pairs);
    values["trace.p.corrected"] = Fixed(corrected, 3);
    std::map<QString, double> tails;
    for (size_t i = 0; i < std::size(parameters); ++i)
        for (size_t j = i + 1; j < std::size(parameters); ++j) {
            const QString pair = parameters[i].name + "." + parameters[j].name;
            const double r = Correlation(columns[i], columns[j]);
            const auto [low, high] = CorrelationInterval(r, n);
            const double p = CorrelationTail(r, n);
            values["trace.r." + pair] = Signed(r, 2);
            values["trace.r95." + pair] = Signed(low, 2) + " to " + Signed(high, 2);
            values["trace.p." + pair] = p < 0.0005 ? QStringLiteral("< 0.001") : Fixed(p, 3);
            // The interval holds 0 just where r falls short of the least size, up to the rounding of
            // Fisher's z, which no pair here comes near.
            if ((std::abs(r) > significant) != (low > 0.0 || high < 0.0))
                throw Failure("a correlation's interval and its test of size disagree");
            tails[pair] = p;
        }
    // The manual says that four pairs pass the test of size, the ramp angle with the displacement and
    // with the zone, the zone with the displacement and P/S with the zone, and that the first three
    // pass the correction for six pairs as well, P/S with the zone not.
    const auto passes = [&](const QString& pair, double level) { return tails.at(pair) < level; };
    if (!passes("ramp.displacement", corrected) || !passes("ramp.angle", corrected) ||
        !passes("angle.displacement", corrected) || passes("ps.angle", corrected) ||
        !passes("ps.angle", 0.05) || passes("ramp.ps", 0.05) || passes("ps.displacement", 0.05))
        throw Failure("the tracings' correlations no longer pass the tests as the manual sorts them");
    // The manual says that a steeper ramp goes with less displacement and a narrower zone.
    if (!(Correlation(columns[0], columns[3]) < 0.0 && Correlation(columns[0], columns[2]) < 0.0))
        throw Failure("the tracings' ramp angles no longer fall as their displacements and zones rise");

    // A box of the separate ranges has corners that no tracing gave: the steepest ramp with the
    // largest displacement.
    const auto highest = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    const double steepest = highest(columns[0]), largest = highest(columns[3]);
    for (size_t t = 0; t < columns[0].size(); ++t)
        if (columns[0][t] == steepest && columns[3][t] == largest)
            throw Failure("a tracing gave both the steepest ramp and the largest displacement");
    values["trace.high.ramp"] = Stepped(steepest);
    values["trace.high.displacement"] = Stepped(largest);

    // The same factors and sizes of r for other numbers of tracings, for a reader's own.
    for (int count = kFewestTracings; count <= kMostTracings; ++count) {
        const auto [low, high] = DeviationFactors(count);
        values[QStringLiteral("counts.%1.sd.low").arg(count)] = Fixed(low, 2);
        values[QStringLiteral("counts.%1.sd.high").arg(count)] = Fixed(high, 2);
        values[QStringLiteral("counts.%1.r").arg(count)] = Fixed(SignificantCorrelation(count), 2);
    }
}

// How far a restored digitizing error goes: a click that falls anywhere across a line drawn
// kLineWidth pixels wide has the standard deviation of a uniform spread of that width, width / √12.
constexpr double kLineWidth = 4.0;

void LineWidthValues(std::map<QString, QString>& values) {
    const double sd = kLineWidth / std::sqrt(12.0);
    values["scan.width"] = Stepped(kLineWidth);
    values["scan.sd"] = Fixed(sd, 1);
    values["scan.sd.times"] = Fixed(sd / values["trace.offset.sd"].toDouble(), 1);
}

// ---- how far the key bed reaches ---------------------------------------------------------------

// A copy of m whose only ad hoc bed is its key bed from point from to point to, as the run made it.
ModelState KeyBedAsMade(const ModelState& m, Integer from, Integer to) {
    ModelState part = m;
    ClearAdHocBeds(part);
    if (!StartAdHocBed(part, DefaultsModule.DefBedsColor))
        throw Failure("no room for an ad hoc bed");
    part.dBed(1).nVert = to - from + 1;
    for (Integer k = from; k <= to; ++k)
        part.defBeds(1, k - from + 1) = m.beds(kWorkedKeyBed, k);
    return part;
}

// The Chi^2 of one model of the tracings' grid at one displacement, on the worked fold's whole key
// bed as the run made it, the tip fixed where the run left it: a search of that one model that
// scores it at that displacement only.
double ScoreAsMade(double ramp, double ps, double angle, double displacement) {
    const ModelState& m = GlobalModule;
    const GridSearchEntries& g = kTracingGrid;
    const GridSearchEntries one =
        WorkedFoldEntries({ramp, ramp, 0}, {ps, ps, 0}, {angle, angle, 0}, {displacement, displacement, 1},
                          {g.Xmin, g.Xmax}, {g.Ymin, g.Ymax}, g.XYstep, 1);
    return Search(KeyBedAsMade(m, 1, m.bed(kWorkedKeyBed).nVert), one).chi2;
}

// A box of the separate ± values has corners that no tracing gave. Its corners against the
// tracings' correlation of ramp angle and displacement (the steeper ramp with the larger
// displacement, mean plus one standard deviation of each, and the gentler with the smaller), and the
// corner of the steepest ramp with the largest displacement of the tracings, each with the mean P/S
// and zone, all on the grid's steps, are scored on the key bed as made, with each tracing's best
// model for comparison.
void SeparateRangesBox(const std::vector<Found>& found, std::map<QString, QString>& values) {
    std::vector<double> ramp, ps, angle, displacement;
    for (size_t t = 1; t < found.size(); ++t) {
        ramp.push_back(found[t].ramp.toDouble());
        ps.push_back(found[t].ps.toDouble());
        angle.push_back(found[t].angle.toDouble());
        displacement.push_back(found[t].displacement.toDouble());
    }
    const GridSearchEntries& g = kTracingGrid;
    const auto onGrid = [](double value, double step) { return std::round(value / step) * step; };
    const double boxPS = onGrid(Mean(ps), g.PSstep), boxAngle = onGrid(Mean(angle), g.TSAstep);
    values["box.ps"] = Stepped(boxPS);
    values["box.angle"] = Stepped(boxAngle);
    const auto corner = [&](const QString& name, double r, double d) {
        r = onGrid(r, g.rampStep);
        d = onGrid(d, g.DisplStep);
        const double chi2 = ScoreAsMade(r, boxPS, boxAngle, d);
        values["box." + name + ".ramp"] = Stepped(r);
        values["box." + name + ".displacement"] = Stepped(d);
        values["box." + name + ".chi2"] = Fixed(chi2, 0);
        return chi2;
    };
    const double sdRamp = StandardDeviation(ramp), sdDisplacement = StandardDeviation(displacement);
    const double steepest = *std::max_element(ramp.begin(), ramp.end());
    const double largest = *std::max_element(displacement.begin(), displacement.end());
    const double corners[] = {corner("range", steepest, largest),
                              corner("high", Mean(ramp) + sdRamp, Mean(displacement) + sdDisplacement),
                              corner("low", Mean(ramp) - sdRamp, Mean(displacement) - sdDisplacement)};
    std::vector<double> tracings;
    for (size_t t = 0; t < ramp.size(); ++t)
        tracings.push_back(ScoreAsMade(ramp[t], ps[t], angle[t], displacement[t]));
    const double lowest = *std::min_element(tracings.begin(), tracings.end());
    const double highest = *std::max_element(tracings.begin(), tracings.end());
    values["box.tracings.low"] = Fixed(lowest, 1);
    values["box.tracings.high"] = Fixed(highest, 1);
    values["box.truth.chi2"] = Fixed(ScoreAsMade(30, 1.5, 60, 100), 3);
    // The manual says that every corner scores far worse than any tracing's best model.
    for (double chi2 : corners)
        if (!(chi2 > 10.0 * highest))
            throw Failure("a corner of the separate ranges no longer scores far worse than the tracings");
}

// The worked fold's key bed as the run made it (no tracing error), searched with kTracingGrid: whole;
// from the upper hinge of its forelimb on (the last point still at the height of the raised flat
// behind it); and from its start down to halfway down the forelimb (the last point above the height
// midway between the flat and the bed's far end).
void KeyBedReach(std::map<QString, QString>& values) {
    const ModelState& m = GlobalModule;
    const Integer bed = kWorkedKeyBed, n = m.bed(bed).nVert;
    const double flat = m.beds(bed, 1).y, drop = std::abs(m.beds(bed, n).y - flat);
    Integer hinge = 1;
    while (hinge < n && std::abs(m.beds(bed, hinge + 1).y - flat) < 0.5)
        ++hinge;
    Integer half = hinge;
    while (half < n && std::abs(m.beds(bed, half + 1).y - flat) < drop / 2.0)
        ++half;
    const auto searched = [&](const QString& name, Integer from, Integer to) {
        const Found f = Search(KeyBedAsMade(m, from, to), kTracingGrid);
        if (f.atEdge)
            throw Failure("a part of the key bed has its best model at an edge of the tracing search");
        values["reach." + name + ".from"] = QString::number(from);
        values["reach." + name + ".to"] = QString::number(to);
        values["reach." + name + ".ramp"] = f.ramp;
        values["reach." + name + ".ps"] = f.ps;
        values["reach." + name + ".angle"] = f.angle;
        values["reach." + name + ".displacement"] = f.displacement;
        values["reach." + name + ".chi2"] = Fixed(f.chi2, 3);
        return f;
    };
    const Found whole = searched("whole", 1, n);
    const Found fromHinge = searched("hinge", hinge, n);
    const Found toHalf = searched("half", 1, half);
    // What the manual says of them.
    const auto sameModel = [](const Found& a, const Found& b) {
        return a.ramp == b.ramp && a.ps == b.ps && a.angle == b.angle;
    };
    if (!sameModel(whole, fromHinge) || sameModel(whole, toHalf) || !(toHalf.chi2 < whole.chi2))
        throw Failure("the parts of the key bed no longer restore as the manual says");
}

// ---- an error across the traced bed, as Chi^2 sees it ------------------------------------------

// The dips of the key bed, in degrees, whose restored moves the manual gives: each class from its
// lowest dip up to the next one's, the last up to the bed's steepest.
const double kDipClasses[] = {0, 5, 20, 40, 50, 60};

// The worked fold's key bed restored with the fold's own model (the tip fixed where the run left it,
// scored at the fold's own displacement only), from the search's copy of it after its final pass.
ModelState RestoredWithOwnModel(const ModelState& model) {
    const GridSearchEntries& g = kTracingGrid;
    const GridSearchEntries own = WorkedFoldEntries({30, 30, 0}, {1.5, 1.5, 0}, {60, 60, 0}, {100, 100, 1},
                                                    {g.Xmin, g.Xmax}, {g.Ymin, g.Ymax}, g.XYstep, 1);
    ModelState m = model;
    GridSearchState s;
    const QString refused = SetUpSearch(own, s, m);
    if (!refused.isEmpty())
        throw Failure("the fold's own model was refused: " + refused.toStdString());
    GridSearchJob job(s, m);
    job.Run();
    if (!job.HasResultModel())
        throw Failure("the fold's own model did not restore its key bed");
    return job.Result();
}

// Chi^2 measures up and down on the bed as restored, not across the bed as traced. Every point of
// the worked fold's key bed, as the run made it, moved one canvas pixel along the bed's normal (the
// same side throughout), and both beds restored with the fold's own model: how far the moved bed's
// restored points lie above or below the others', on average over the points whose folded dip lies
// in each class of kDipClasses.
void RestoredPixelMoves(std::map<QString, QString>& values) {
    const ModelState& m = GlobalModule;
    const Integer n = m.bed(kWorkedKeyBed).nVert;
    const ModelState asMade = KeyBedAsMade(m, 1, n);
    ModelState moved = asMade;
    std::vector<double> dips;
    for (Integer k = 1; k <= n; ++k) {
        // The bed's direction at the point, from its neighbours; the normal points up the canvas.
        const Vertex a = asMade.defBeds(1, std::max<Integer>(1, k - 1));
        const Vertex b = asMade.defBeds(1, std::min(n, k + 1));
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double tx = (b.x - a.x) / length, ty = (b.y - a.y) / length;
        const double side = tx >= 0.0 ? 1.0 : -1.0;
        moved.defBeds(1, k).x += side * ty;
        moved.defBeds(1, k).y -= side * tx;
        dips.push_back(std::atan2(std::abs(ty), std::abs(tx)) * 180.0 / kPi);
    }
    const ModelState restored = RestoredWithOwnModel(asMade);
    const ModelState restoredMoved = RestoredWithOwnModel(moved);
    const double steepest = *std::max_element(dips.begin(), dips.end());
    constexpr size_t kClasses = std::size(kDipClasses);
    std::array<double, kClasses> sum{};
    std::array<int, kClasses> count{};
    double farthest = 0.0;
    for (Integer k = 1; k <= n; ++k) {
        const size_t c = static_cast<size_t>(
            std::upper_bound(std::begin(kDipClasses), std::end(kDipClasses), dips[k - 1]) -
            std::begin(kDipClasses) - 1);
        const double move = std::abs(restoredMoved.beds(1, k).y - restored.beds(1, k).y);
        sum[c] += move;
        ++count[c];
        farthest = std::max(farthest, move);
    }
    // The manual says that no restored point moves more than the pixel the traced one moved, to the
    // thousandth of a pixel (the flats outside the zone move by the whole pixel).
    if (!(Fixed(farthest, 3).toDouble() <= 1.0))
        throw Failure("a restored point moves more than the pixel its traced point moved");
    values["restored.steepest"] = Fixed(steepest, 0);
    for (size_t c = 0; c < kClasses; ++c) {
        if (count[c] == 0)
            throw Failure("the key bed has no point in a class of dips the manual gives");
        const double mean = sum[c] / count[c];
        values[QStringLiteral("restored.move.%1").arg(kDipClasses[c])] = Fixed(mean, 2);
        // The manual says that the restored bed moves less where the bed dips than where it lies flat.
        if (c > 0 && !(mean < sum[0] / count[0]))
            throw Failure("the restored bed no longer moves as the manual says an error across it does");
    }
}

// ---- the tip left free -------------------------------------------------------------------------

// The worked fold's own key bed searched with the tip free on a rectangle around where the run left
// it, once for each ramp angle of kTipRamps: the best model of each shows how the ramp angle, the
// tip, the zone and the displacement trade off against each other. The fold's fifth bed is searched
// with the same grids, and its table marks the ramp angles whose two searches pick the same model.
const double kTipRamps[] = {20, 25, 30, 35, 40};
constexpr Integer kSecondKeyBed = 5;
GridSearchEntries TipGrid(double ramp, Integer keyBed = kWorkedKeyBed) {
    return WorkedFoldEntries({ramp, ramp, 0}, {1.2, 1.8, 0.1}, {50, 80, 10}, {0, 150, 1}, {420, 440},
                             {65, 85}, 2.02, keyBed);
}

// A range is tried from one end in whole steps, which need not reach the other end as typed: the
// tip grid's X from its least value up and its Y from its greatest value down. The highest X and the
// lowest Y tried, as the report gives a tip, are the edges its table marks.
void TipEndsTried(std::map<QString, QString>& values) {
    const GridSearchEntries e = TipGrid(kTipRamps[0]);
    ModelState m = GlobalModule;
    GridSearchState s;
    SetUpOrFail(e, s, m, "the tip grid");
    const SearchLoops loops(s, m);
    const Vertex first = loops.TipOf(loops.CountersOf(loops.First()));
    const Vertex last = loops.TipOf(loops.CountersOf(loops.End() - 1));
    const QString xFirst = ShownLength(m.XmodXscr(first.x), m.scale);
    const QString xLast = ShownLength(m.XmodXscr(last.x), m.scale);
    const QString yFirst = ShownLength(m.YmodYscr(first.y), m.scale);
    const QString yLast = ShownLength(m.YmodYscr(last.y), m.scale);
    // The manual says that the steps stop short of the tip's greatest X and least Y typed.
    if (xFirst != Stepped(e.Xmin) || yFirst != Stepped(e.Ymax) || xLast == Stepped(e.Xmax) ||
        yLast == Stepped(e.Ymin) || !(xLast.toDouble() < e.Xmax) || !(yLast.toDouble() > e.Ymin))
        throw Failure("the tip grid no longer stops short of the ends typed");
    values["tip.x.tried"] = xLast;
    values["tip.y.tried"] = yLast;
}

// The tip's X values a search of e tries, as the report gives a tip, in the order tried.
QStringList TipXsTried(GridSearchEntries e) {
    // One P/S and one zone: the tip positions alone.
    e.PSmax = e.PSmin;
    e.TSAmax = e.TSAmin;
    ModelState m = GlobalModule;
    GridSearchState s;
    SetUpOrFail(e, s, m, "a tip grid");
    const SearchLoops loops(s, m);
    QStringList xs;
    for (Integer t = loops.First(); t < loops.End(); ++t) {
        const QString x = ShownLength(m.XmodXscr(loops.TipOf(loops.CountersOf(t)).x), m.scale);
        if (!xs.contains(x))
            xs << x;
    }
    return xs;
}

// A range widened on the side it is counted from keeps the values it tried only when it is widened
// by a whole number of its steps: the tip grid's X widened down by its own width, which its step
// does not divide, no longer tries its old least value; widened by as many whole steps, it does.
void WideningKeepsTheValuesTried(std::map<QString, QString>& values) {
    const GridSearchEntries e = TipGrid(kTipRamps[0]);
    const double width = e.Xmax - e.Xmin;
    const double steps = std::round(width / e.XYstep);
    GridSearchEntries byWidth = e, bySteps = e;
    byWidth.Xmin -= width;
    bySteps.Xmin -= steps * e.XYstep;
    const QString kept = Stepped(e.Xmin);
    if (!TipXsTried(e).contains(kept) || TipXsTried(byWidth).contains(kept) ||
        !TipXsTried(bySteps).contains(kept))
        throw Failure(
            "widening the tip's X by whole steps, and not by its width, no longer keeps its values");
    values["widen.x.from"] = Stepped(e.Xmin);
    values["widen.x.to"] = Stepped(e.Xmax);
    values["widen.x.step"] = Stepped(e.XYstep);
    values["widen.x.width"] = Stepped(byWidth.Xmin);
    values["widen.x.steps"] = Stepped(bySteps.Xmin);
    values["widen.x.count"] = Stepped(steps);
}

// The displacement is tried at every slip increment, from the whole increment at or below the
// least displacement typed to the first at or past the greatest: the worked fold, made with 100
// units of slip, searched with "Slip increment:" 4 and a greatest displacement of 98 that 4 does not
// divide, finds its own 100, past what was typed.
void DisplacementEndsTried(std::map<QString, QString>& values) {
    constexpr double kSlip = 4, kLeast = 30, kGreatest = 98;
    ModelState m = GlobalModule;
    m.slipIncr(1) = kSlip; // as typed into the settings palette
    const GridSearchEntries e =
        WorkedFoldEntries({30, 30, 0}, {1.5, 1.5, 0}, {60, 60, 0}, {kLeast, kGreatest, kSlip},
                          {429.904, 429.904}, {75, 75}, 1, kWorkedKeyBed);
    ModelState set = m;
    GridSearchState s;
    SetUpOrFail(e, s, set, "the displacement's ends");
    const double first = static_cast<double>(s.kmin) * kSlip;
    const double last = LongestTrialIncrements(s.DisplMax, set.slipIncr(1)) * kSlip;
    const Found found = Search(m, e);
    if (!(first <= kLeast && first + kSlip > kLeast && last >= kGreatest && last - kSlip < kGreatest) ||
        found.displacement != Stepped(last) || !found.atEdge)
        throw Failure("the displacements tried no longer run from the increment at or below the least typed "
                      "to the first at or past the greatest");
    values["ends.displ.slip"] = Stepped(kSlip);
    values["ends.displ.min"] = Stepped(kLeast);
    values["ends.displ.max"] = Stepped(kGreatest);
    values["ends.displ.first"] = Stepped(first);
    values["ends.displ.last"] = Stepped(last);
}

// The manual says that a displacement range is widened no lower than 0, since the search takes a
// minimum below 0 as its size: its first fitted increment is that of the size.
void DisplacementMinimumBelowZero() {
    const auto firstFitted = [](double minimum) {
        GridSearchEntries e = TipGrid(kTipRamps[0]);
        e.DisplMin = minimum;
        ModelState m = GlobalModule;
        GridSearchState s;
        SetUpOrFail(e, s, m, "a displacement range");
        return s.kmin;
    };
    if (firstFitted(-30) != firstFitted(30) || firstFitted(30) == firstFitted(0))
        throw Failure("the search no longer takes a displacement minimum below 0 as its size");
}

QString TipRow(const Found& f) {
    return f.ramp + "\t" + f.ps + "\t" + f.angle + "\t" + f.displacement + "\t" + f.tipX + "\t" + f.tipY +
           "\t" + Fixed(f.chi2, 3) + "\t" + (f.atEdge ? "yes" : "no");
}

bool SameModel(const Found& a, const Found& b) {
    return a.ramp == b.ramp && a.ps == b.ps && a.angle == b.angle && a.displacement == b.displacement &&
           a.tipX == b.tipX && a.tipY == b.tipY;
}

void TipTradeOff(const QString& tablePath, const QString& secondPath, const QString& truthChi2,
                 std::map<QString, QString>& values) {
    const QString header =
        QStringLiteral("Ramp\tP/S\tZoraredo angle\tDisplacement\tTip X\tTip Y\tChi^2\tAt an edge");
    QString table = header + "\n";
    QString second = header + "\tSame as bed " + QString::number(kWorkedKeyBed) + "'s\n";
    std::optional<Found> best;
    std::vector<Found> both;
    Integer models = 0;
    // The rows whose best model lies inside the ranges: their scores and ramp angles.
    std::vector<double> insideChi2, insideRamps;
    std::optional<Found> secondBest;
    TipEndsTried(values);
    WideningKeepsTheValuesTried(values);
    DisplacementEndsTried(values);
    DisplacementMinimumBelowZero();
    for (double ramp : kTipRamps) {
        const Found f = Search(GlobalModule, TipGrid(ramp));
        table += TipRow(f) + "\n";
        models += f.models;
        if (!best || f.chi2 < best->chi2)
            best = f;
        if (!f.atEdge) {
            insideChi2.push_back(f.chi2);
            insideRamps.push_back(ramp);
        }
        const Found g = Search(GlobalModule, TipGrid(ramp, kSecondKeyBed));
        second += TipRow(g) + "\t" + (SameModel(f, g) ? "yes" : "no") + "\n";
        if (SameModel(f, g))
            both.push_back(g);
        if (!secondBest || g.chi2 < secondBest->chi2)
            secondBest = g;
    }
    SaveText(table, tablePath);
    SaveText(second, secondPath);
    GridSearchEntries all = TipGrid(kTipRamps[0]);
    all.rampMax = kTipRamps[std::size(kTipRamps) - 1];
    all.rampStep = kTipRamps[1] - kTipRamps[0];
    values["tip.grid"] = RangesText(all, true);
    values["tip.models"] = QString::number(models);
    values["tip.best.ramp"] = best->ramp;
    values["tip.best.ps"] = best->ps;
    values["tip.best.angle"] = best->angle;
    values["tip.best.displacement"] = best->displacement;
    values["tip.best.x"] = best->tipX;
    values["tip.best.y"] = best->tipY;
    values["tip.best.chi2"] = Fixed(best->chi2, 3);
    if (best->atEdge || !(Fixed(best->chi2, 3).toDouble() < truthChi2.toDouble()))
        throw Failure(
            "the free tip's best model no longer lies inside its ranges below the fold's own score");
    // The manual gives them as one run of ramp angles, from the first to the last.
    if (insideChi2.size() < 2 ||
        insideRamps.back() - insideRamps.front() !=
            static_cast<double>(insideRamps.size() - 1) * (kTipRamps[1] - kTipRamps[0]))
        throw Failure("the ramp angles whose best model lies inside the ranges are not one run of them");
    const double insideHigh = *std::max_element(insideChi2.begin(), insideChi2.end());
    values["tip.inside.count"] = QString::number(insideChi2.size());
    values["tip.inside.low"] = Fixed(*std::min_element(insideChi2.begin(), insideChi2.end()), 3);
    values["tip.inside.high"] = Fixed(insideHigh, 3);
    values["tip.inside.floors"] = Fixed(insideHigh / truthChi2.toDouble(), 1);
    // The manual says that some of them score below the floor and the highest above it.
    const auto below = std::count_if(insideChi2.begin(), insideChi2.end(),
                                     [&](double chi2) { return chi2 < truthChi2.toDouble(); });
    if (below == 0 || !(insideHigh > truthChi2.toDouble()))
        throw Failure("the scores inside the ranges no longer lie on both sides of the floor");
    values["tip.inside.below"] = QString::number(below);
    values["tip.inside.from"] = Stepped(insideRamps.front());
    values["tip.inside.to"] = Stepped(insideRamps.back());
    values["second.bed"] = QString::number(kSecondKeyBed);
    // The manual says that one model inside the ranges restores both, and that the second bed's own
    // lowest score falls at the same ramp angle.
    if (both.size() != 1 || both.front().atEdge || secondBest->ramp != both.front().ramp)
        throw Failure("not one model inside the ranges restores both key beds");
    values["second.ramp"] = both.front().ramp;
    values["second.ps"] = both.front().ps;
    values["second.angle"] = both.front().angle;
    values["second.displacement"] = both.front().displacement;
    values["second.x"] = both.front().tipX;
    values["second.y"] = both.front().tipY;
}

// ---- judging a fit --------------------------------------------------------------------------

// The worked fold searched again, finely, around the worked search's answer, the tip fixed and the
// fold's own model among the trials: on the fold as made; with the key bed rounded to whole pixels,
// as a traced bed is; and on the fold made and searched in increments of 2. Then its key bed traced
// again and again, searched in parts, and its tip left free, on it and on a second key bed. What the
// manual says of each comes from what these searches wrote.
void JudgingFit(User& user, const QString& tablePath, const QString& tipPath, const QString& secondPath,
                std::map<QString, QString>& values) {
    WorkedFold(user, "1");
    const std::vector<Found> tracings = TracingSearches(values);
    TracingValues(tracings, values);
    SeparateRangesBox(tracings, values);
    LineWidthValues(values);
    KeyBedReach(values);
    RestoredPixelMoves(values);

    const SearchOutput fine = RunSearchForm(user, SearchForm(user, kFineGrid));
    const std::vector<TrialBest> fineTrials = BestOfEachTrial(fine.columns);
    BestValues(fineTrials, "fine", values);
    values["fine.truth.chi2"] = Fixed(Chi2At(fine.columns, 30, 1.5, 60, 100), 3);
    SaveText(BestTrialsTable(fineTrials, 8), tablePath);
    TipTradeOff(tipPath, secondPath, values["fine.truth.chi2"], values);
    // The key bed as a tracing would give it: exported, rounded to whole pixels, imported again.
    const QString exported = user.Path("worked-fold-beds.txt");
    user.ui.saveFiles.push_back(exported);
    user.Choose("ExportDigitizedBeds");
    SaveText(RoundedToPixels(ReadText(exported)), exported);
    user.ui.openFiles.push_back(exported);
    user.Choose("FileImportTextFile");
    QFile::remove(exported);
    const SearchOutput rounded = RunSearchForm(user, SearchForm(user, kFineGrid));
    const std::vector<TrialBest> roundedTrials = BestOfEachTrial(rounded.columns);
    BestValues(roundedTrials, "rounded", values);
    const double roundedTruth = Chi2At(rounded.columns, 30, 1.5, 60, 100);
    values["rounded.truth.chi2"] = Fixed(roundedTruth, 3);
    values["rounded.added"] = Fixed(roundedTruth - Chi2At(fine.columns, 30, 1.5, 60, 100), 0);
    // The manual says that rounding leaves the best model as it was.
    const TrialBest &a = fineTrials.front(), &b = roundedTrials.front();
    if (a.ramp != b.ramp || a.ps != b.ps || a.angle != b.angle || a.displ != b.displ)
        throw Failure("rounding the key bed changed the best model of the finer search");

    Restart(Window().size());
    WorkedFold(user, "2");
    const SearchOutput by2 = RunSearchForm(user, SearchForm(user, kFineGridBy2));
    BestValues(BestOfEachTrial(by2.columns), "by2", values);
}

// ---- the interim file ------------------------------------------------------------------------

// How many trial models of the worked search the example interim file has behind it.
constexpr Integer kInterimModelsDone = 10;

// An interim file of the worked search: OK and Suspend at once leave a search that has scored no
// model; that search, resumed, is stopped after a fixed number of models (scored one after another,
// so that the file is the same at every build), and its interim file is the example. Resumed in the
// window, the example must end with the worked search's best model.
void InterimExample(User& user, const QString& examplePath, const QString& workedChi2,
                    std::map<QString, QString>& values) {
    WorkedFold(user, "1");
    GridSearchWindow& form = SearchForm(user, kWorkedGrid);
    form.CheckBox4->setChecked(false);
    const QString atStart = user.Path("interim-at-start.txt");
    user.ui.answers.push_back(Answer::Yes); // save the interim results
    user.ui.saveFiles.push_back(atStart);
    const ModelState beforeOK = GlobalModule;
    const int logAtOK = Window().TextArea1->toPlainText().size();
    form.PushButton1->click();
    user.Silent("grid search OK");
    GridSearchProgressWindow* progress = GridSearchProgressWindow::Existing();
    if (!progress)
        throw Failure("the grid search did not show its progress");
    progress->PushButton1->click(); // Suspend
    QElapsedTimer clock;
    clock.start();
    while (GridSearchAlive() && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    User::Settle();
    user.Silent("Suspend");
    // Suspended before its first model, the search has fitted nothing: it says so, shows no best
    // values and leaves the model as it was before OK, but for the number of its report.
    ModelState unchanged = beforeOK;
    unchanged.nGridSearches = GlobalModule.nGridSearches;
    if (!Window().TextArea1->toPlainText().mid(logAtOK).contains("\n" + kNoModelRestored + "\n") ||
        !(GlobalModule == unchanged))
        throw Failure(
            "a search suspended before its first model did not leave the model as it was, saying so");
    ListBox& rows = *Window().GridSearchListbox;
    for (int r = 0; r < rows.ListCount(); ++r)
        if (!rows.Cell(r, 1).isEmpty() && rows.Cell(r, 2) != QStringLiteral("--"))
            throw Failure("a search that fitted nothing shows a best value");

    std::optional<InterimContents> contents = ParseInterim(ReadText(atStart).toLatin1(), GlobalModule);
    QFile::remove(atStart);
    if (!contents || contents->nModel != 0)
        throw Failure("Suspend right after OK did not leave a search without models");
    GridSearchState search = Grid_Search;
    ModelState model = GlobalModule;
    ApplyInterim(*contents, search, model);
    CopyAdHocBedsToModelBeds(model);
    model.InitModel();
    {
        GridSearchJob job(search, model, 1, GridSearchJob::Caller::Scores);
        job.Step(kInterimModelsDone, std::chrono::hours(1));
        job.RequestSuspend();
        while (job.Step()) {
        }
        if (search.nModel != kInterimModelsDone)
            throw Failure("the search did not stop after the models asked for");
        values["interim.done"] = QString::number(search.nModel);
        values["interim.total"] = QString::number(search.totalModels);
        SaveText(QString::fromLatin1(InterimText(search, InterimModel(job.Ramp1(), job.SlipIncr1()))),
                 examplePath);
    }

    user.ui.openFiles.push_back(examplePath);
    const int logStart = Window().TextArea1->toPlainText().size();
    user.Choose("RestoreResumeGridSearch");
    QElapsedTimer wait;
    wait.start();
    while (GridSearchAlive() && wait.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    User::Settle();
    user.Silent("Resume Grid Search");
    if (Chi2Line(SearchReport(logStart)) != workedChi2)
        throw Failure("the resumed search did not end with the worked search's best model");
}

// ---- what a search and a model refuse, and a normal fault ------------------------------------

// The number that follows the words before in a message the program showed.
QString NumberAfter(const QString& message, const QString& before) {
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(before) + QStringLiteral("(\\d+)")).match(message);
    if (!m.hasMatch())
        throw Failure("a message without the number the manual gives: " + message.toStdString());
    return m.captured(1);
}

// OK of the grid-search form where the manual says it is refused: the program says refusal, the form
// stays open, no search starts and the model is as it was.
void RefusedSearch(User& user, GridSearchWindow& form, const QString& refusal, const char* what) {
    const ModelState before = GlobalModule;
    form.PushButton1->click();
    User::Settle();
    if (user.ui.messages != QStringList{refusal})
        throw Failure(std::string(what) + ": the form said \"" + user.ui.messages.join(" | ").toStdString() +
                      "\", not the refusal the manual quotes");
    user.ui.messages.clear();
    if (GridSearchAlive() || GridSearchWindow::Existing() != &form || !(GlobalModule == before))
        throw Failure(std::string(what) + ": a refused search changed the model or closed the form");
}

// The worked fold made with a normal fault: File > New with "normal" chosen (a negative P/S and total
// slip), run, its beds copied into the ad hoc beds, and its key bed searched over the worked grid
// with negative P/S, "Normal" chosen and the tip fixed where the run left it. A displacement range
// below zero, and a lowest displacement past where a trial that has fitted nothing stops, are refused
// at OK with the messages the manual quotes; the range from 0 upwards restores the bed, and the
// report gives the displacement back negative.
void NormalFault(User& user, std::map<QString, QString>& values) {
    user.Choose("FileNew");
    NewModel& sheet = Open(NewModel::Existing(), "File > New");
    sheet.RadioButton2->click(); // "normal"
    sheet.PushButton1->click();
    user.Silent("New Model");
    user.Run();
    user.ui.answers.push_back(Answer::No); // no fault traces among the ad hoc beds
    user.Choose("DigitizeForwardDigitize");

    const ModelState& m = GlobalModule;
    const Vertex tip = m.xyf(m.nr + 1);
    const QString x = ShownNumber(m.XmodXscr(tip.x)), y = ShownNumber(m.YmodYscr(tip.y));
    user.Choose("RestoreGridSearchParams");
    GridSearchWindow& form = Open(GridSearchWindow::Existing(), "Restore > Grid Search Params...");
    FillSearchForm(
        form, {"20", "40", "10", "-2", "-1", "0.5", "40", "80", "20", "-150", "0", "1", x, x, "1", y, y});
    form.RadioButton4->click(); // "Normal"
    form.PopupMenu1->setCurrentIndex(kWorkedKeyBed - 1);
    RefusedSearch(user, form, kDisplacementMinimumPastMaximum, "a displacement range below zero");

    // A lowest displacement one slip increment (of 1, the displacement step) past the last increment
    // a trial that has fitted nothing reaches.
    const double unfitted = LastIncrementWithoutFit(kMaxRunIncrements, 1.0, kRestorationWindow, false);
    User::Type(form.TextField11, Stepped(unfitted + 1));
    User::Type(form.TextField12, Stepped(unfitted + 100));
    RefusedSearch(user, form, kDisplacementMinimumPastTrials, "a displacement minimum no trial reaches");
    values["search.unfitted"] = NumberAfter(kDisplacementMinimumPastTrials, "stops after ");
    if (values["search.unfitted"] != Stepped(unfitted))
        throw Failure("the refusal gives another last increment of a trial without a fit");

    User::Type(form.TextField11, "0");
    User::Type(form.TextField12, "150");
    user.RunSearch(&form);
    ListBox& rows = *Window().GridSearchListbox;
    QString displacement;
    for (int r = 0; r < rows.ListCount(); ++r)
        if (rows.Cell(r, 1) == QStringLiteral("Displacement"))
            displacement = rows.Cell(r, 2);
    if (!displacement.startsWith('-'))
        throw Failure("the normal fault's search did not give its displacement back negative");
    values["normal.displacement"] = QString(QChar(0x2212)) + displacement.mid(1);
}

// Model > Add Beds as its Okay takes the rows: level growth beds on the default model up to the most
// beds a model holds are laid out; one more is refused with the message the manual quotes, nothing
// changed.
void MostModelBeds(User& user, std::map<QString, QString>& values) {
    GlobalModule.ClipGrowth = false; // "Clip growth strata at surface" unchecked: level beds, unclipped
    const QString most = NumberAfter(kModelBedsRefusal, "): "); // beds of the most points a bed starts with
    std::vector<BedRow> rows;
    for (Integer b = GlobalModule.nbeds + 1; b <= most.toLongLong(); ++b)
        rows.push_back({true, QString::number(b), QStringLiteral("150"), QStringLiteral("0")});
    ModelState full = GlobalModule;
    if (!AddBedsOK(full, DefaultsModule, rows) || full.nbeds != most.toLongLong())
        throw Failure("Add Beds did not lay out as many beds as a model holds");
    user.Silent("Add Beds up to the most beds");
    rows.push_back(
        {true, QString::number(most.toLongLong() + 1), QStringLiteral("150"), QStringLiteral("0")});
    ModelState past = GlobalModule;
    if (AddBedsOK(past, DefaultsModule, rows) || user.ui.messages != QStringList{kModelBedsRefusal} ||
        !(past == GlobalModule))
        throw Failure("Add Beds did not refuse a model of more beds than it holds");
    user.ui.messages.clear();
    values["limits.model.beds"] = most;
    values["limits.bed.points"] = NumberAfter(kModelBedsRefusal, "beds of ");
    values["limits.model.bedpoints"] = NumberAfter(kModelBedsRefusal, "no more than ");
}

// ---- a model bed longer than an ad hoc bed -----------------------------------------------------

// A model file's bed may hold more points than an ad hoc bed, which Forward->Ad Hoc then refuses to
// copy with the ad hoc beds' message, nothing changed. The model file is the one File > Export >
// Forward Model writes of the manual's example model, its one bed given one point more than an ad
// hoc bed holds, each a step further along it, and read with File > Import Text File.
void LongBedToAdHoc(User& user, const QString& examplePath) {
    const QString longPath = user.Path("long-bed-model.txt");
    QStringList lines = ReadText(examplePath).split('\n');
    const qsizetype bed = lines.indexOf(QStringLiteral("bed = 1"));
    if (bed < 0 || lines.size() < bed + 4)
        throw Failure("the example model file has no bed to lengthen");
    const qsizetype count = lines.at(bed + 1).toLongLong();
    const QStringList first = lines.at(bed + 2).split('\t'), second = lines.at(bed + 3).split('\t');
    const double x0 = first.value(0).toDouble(), y = first.value(1).toDouble();
    const double step = second.value(0).toDouble() - x0;
    constexpr Integer kPoints = kBedVertexBound + 1;
    QStringList points;
    for (Integer k = 0; k < kPoints; ++k)
        points << Str(x0 + static_cast<double>(k) * step) + "\t" + Str(y);
    lines.remove(bed + 1, count + 1);
    lines.insert(bed + 1, QString::number(kPoints) + "\n" + points.join('\n'));
    SaveText(lines.join('\n'), longPath);

    user.ui.openFiles.push_back(longPath);
    user.Choose("FileImportTextFile");
    if (GlobalModule.nbeds != 1 || GlobalModule.bed(1).nVert != kPoints)
        throw Failure("the model file of a long bed was not read");
    const ModelState before = GlobalModule;
    user.ui.answers.push_back(Answer::No); // no fault traces among the ad hoc beds
    MenuBar1::Instance().Choose(QStringLiteral("DigitizeForwardDigitize"));
    User::Settle();
    if (user.ui.messages != QStringList{kAdHocStoreFull} || !(GlobalModule == before))
        throw Failure("Forward->Ad Hoc no longer refuses a bed longer than an ad hoc bed");
    user.ui.messages.clear();
}

// ---- Continue after Modify ----------------------------------------------------------------------

// A slip as the status line gives it, in model units, with the printed minus.
QString ShownSlip(double displ) {
    return PrintedStepped(displ * GlobalModule.scale);
}

// Model > Modify with the fields given typed (the others left as the sheet shows them), then Okay.
void Modify(User& user, const std::vector<std::pair<QLineEdit * ModifyModel::*, QString>>& typed) {
    user.Choose("ModelModify");
    ModifyModel& sheet = Open(ModifyModel::Existing(), "Model > Modify");
    for (const auto& [field, text] : typed)
        User::Type(sheet.*field, text);
    sheet.PushButton1->click();
    user.Silent("Modify");
}

// What Model > Continue adds after a Modify. From the default model run to its total, a total typed
// beyond the slip applied goes on in the same sense, and Continue adds the model's own total again;
// one short of it, or of the other sign, turns the run back, and Continue repeats that turned run.
// And a run stopped part way, modified with "Total slip:" left as the sheet shows it, keeps its total:
// Run goes on to it.
void ContinueAfterModify(User& user, std::map<QString, QString>& values) {
    struct Case {
        const char* name;
        double total;
    };
    const Case cases[] = {{"on", 150}, {"back", 60}, {"below", -20}};
    for (const Case& c : cases) {
        Restart(Window().size());
        user.Run();
        const double first = GlobalModule.displ;
        Modify(user, {{&ModifyModel::TextField3, Stepped(c.total)}});
        user.Run();
        const double run = GlobalModule.displ;
        user.Continue();
        const double continued = GlobalModule.displ;
        const bool turned = c.total < first;
        if (run != c.total || continued != c.total + (turned ? c.total - first : first))
            throw Failure("Continue after Modify no longer adds what the manual says");
        const QString name = QStringLiteral("modify.") + c.name;
        values["modify.first"] = ShownSlip(first);
        values[name + ".total"] = ShownSlip(c.total);
        values[name + ".continue"] = ShownSlip(continued);
        values[name + ".added"] = ShownSlip(std::abs(continued - run));
    }

    // A run of kTotal stopped by a press once its slip has reached kStopAt: the run stops after the
    // increment under way. The press is made where the run looks for one, so that it comes at the
    // same slip at every build.
    constexpr double kTotal = 150, kStopAt = 40;
    Restart(Window().size());
    Modify(user, {{&ModifyModel::TextField3, Stepped(kTotal)}});
    MenuBar1::Instance().Choose(QStringLiteral("ModelRun"));
    ForwardRun& run = Window().forwardRun;
    const std::function<bool()> press = run.MouseDown;
    run.MouseDown = [&] { return GlobalModule.displ >= kStopAt || (press && press()); };
    User::WaitForRun();
    run.MouseDown = press;
    user.Silent("a run stopped part way");
    const double stopped = GlobalModule.displ;
    if (!(stopped >= kStopAt && stopped < kTotal))
        throw Failure("the run was not stopped part way");
    Modify(user, {{&ModifyModel::TextField2, QStringLiteral("2")}});
    if (GlobalModule.Slip != kTotal)
        throw Failure("Modify with \"Total slip:\" left as shown changed the run's total");
    user.Run();
    if (GlobalModule.displ != kTotal)
        throw Failure("Run after a Modify of P/S did not go on to the run's total");
    values["modify.stopped.at"] = ShownSlip(stopped);
    values["modify.stopped.total"] = ShownSlip(kTotal);
}

// ---- new beds at a fine scale ------------------------------------------------------------------

// At 100 canvas pixels to a model unit, File > New lays the beds out as far right of the origin in
// model units as at any scale, which is far beyond the canvas's right edge. Typed with its tip as
// far right again and moved back with Model > Move Model, the model stands on the canvas, and a run
// folds its beds there.
void NewBedsAtFineScale(User& user, std::map<QString, QString>& values) {
    const double pixels = 100, units = 1;
    user.Choose("ModelSetScaleandOrigin");
    SetScaleOriginDialog& scale = Open(SetScaleOriginDialog::Existing(), "Model > Set Scale and Origin");
    User::Type(scale.TextField1, Stepped(pixels));
    User::Type(scale.TextField2, Stepped(units));
    scale.PushButton1->click();
    user.Silent("Set Scale and Origin");

    const int canvasWidth = Window().Canvas1->width();
    const auto canvasX = [](double x) { return x + Window().View().dx; };
    user.Choose("FileNew");
    NewModel& proposed = Open(NewModel::Existing(), "File > New");
    const double tipX = proposed.TextField5->text().toDouble();
    proposed.PushButton1->click();
    user.Silent("New Model");
    const ModelState& m = GlobalModule;
    const double start = (m.beds(1, 1).x - m.OriginX) * m.scale;
    for (Integer b = 1; b <= m.nbeds; ++b)
        if (!(canvasX(m.beds(b, 1).x) > canvasWidth) || m.beds(b, 1).x != m.beds(1, 1).x)
            throw Failure("New Model's beds at a fine scale no longer start together beyond the canvas");
    values["scaled.pixels"] = Stepped(pixels);
    values["scaled.units"] = Stepped(units);
    values["scaled.start"] = Stepped(std::round(start));
    values["scaled.start.pixel"] = Stepped(std::round(canvasX(m.beds(1, 1).x)));

    // The tip typed as far right again as the beds lie, the whole model moved back by as much.
    const double tipPixel = canvasX(m.xyf(m.nr + 1).x);
    user.Choose("FileNew");
    NewModel& sheet = Open(NewModel::Existing(), "File > New");
    User::Type(sheet.TextField5, Stepped(tipX + std::round(start)));
    sheet.PushButton1->click();
    user.Silent("New Model");
    user.Choose("ModelMoveModel");
    MoveModelDialog& move = Open(MoveModelDialog::Existing(), "Model > Move Model");
    User::Type(move.TextField1, Stepped(-std::round(start)));
    move.PushButton1->click();
    user.Silent("Move Model");
    values["scaled.tip"] = Stepped(tipX + std::round(start));
    values["scaled.move"] = QString(QChar(kPrintedMinus)) + Stepped(std::round(start));
    const ModelState before = GlobalModule;
    if (std::abs(canvasX(m.beds(1, 1).x) - canvasX(m.OriginX)) > 0.5 ||
        std::abs(canvasX(m.xyf(m.nr + 1).x) - tipPixel) > 0.5)
        throw Failure("moved back, the model at a fine scale is not where the manual puts it");
    user.Run();
    bool folded = false;
    for (Integer b = 1; b <= m.nbeds && !folded; ++b)
        for (Integer k = 1; k <= m.bed(b).nVert && !folded; ++k)
            folded = canvasX(m.beds(b, k).x) < canvasWidth && m.beds(b, k).y != before.beds(b, k).y;
    if (!folded)
        throw Failure("the model at a fine scale, moved onto the canvas, folded nothing there");
}

// ---- a fault drawn under similar folding -----------------------------------------------------

// The inclined-shear angle the manual's drawn faults slip under, and their first stroke from its
// press to its release in model units: a thrust rising gently to the right below the beds.
constexpr double kDrawnShear = -60;
const QLineF kFirstStroke{110, -25, 190, -5};

// A stroke from the fault's last vertex to the point along and rise canvas pixels to the right of it
// and above it, with the ramp angle it draws.
struct Stroke {
    int along, rise;
    double Degrees() const { return std::atan2(rise, along) * kDegPerRad; }
};

// Second strokes ever nearer the shear direction, which rises at 30 degrees to the right under a
// shear of -60 (the first of them is the figure's), and one just past it.
const Stroke kNearShear[] = {{100, 36}, {100, 55}, {100, 57}, {300, 173}};
const Stroke kPastShear{100, 58};

// Windows > Inspector: "Similar: Shear =" chosen, with the angle typed.
void ChooseSimilarFolding(User& user, double shear) {
    InstallInspector();
    user.Choose("WindowsInspector");
    Inspector& palette = Inspector::Instance();
    palette.RadioButton1->click();
    User::Type(palette.TextField1, Stepped(shear));
    user.Choose("WindowsInspector");
    if (GlobalModule.parallel || GlobalModule.Alpha != shear / kDegPerRad)
        throw Failure("similar folding was not chosen in the settings palette");
}

// A fresh program, similar folding chosen in the palette at the figures' shear, and File > New with
// the ramp angle typed, ramping up from a decollement where asked.
void NewTypedFaultUnderSimilarFolding(User& user, double ramp, bool rampUp) {
    Restart(Window().size());
    ChooseSimilarFolding(user, kDrawnShear);
    user.Choose("FileNew");
    NewModel& sheet = Open(NewModel::Existing(), "File > New");
    User::Type(sheet.TextField1, Stepped(ramp));
    sheet.CheckBox1->setChecked(rampUp);
    sheet.PushButton1->click();
    user.Silent("New Model");
}

// File > New with "Initial multi-bend fault" checked, and the first stroke dragged.
void StartDrawnFault(User& user) {
    user.Choose("FileNew");
    NewModel& sheet = Open(NewModel::Existing(), "File > New");
    sheet.CheckBox2->setChecked(true);
    sheet.PushButton1->click();
    user.Silent("New Model");
    user.Drag(CanvasPoint(kFirstStroke.x1(), kFirstStroke.y1()),
              CanvasPoint(kFirstStroke.x2(), kFirstStroke.y2()));
    user.Silent("the first stroke");
    if (GlobalModule.nr != 1 || !Window().View().DrawingMBfault)
        throw Failure("the first stroke did not lay the fault's first segment");
}

void StrokeFromTip(User& user, const Stroke& stroke) {
    const QPointF tip = CanvasOf(GlobalModule.xyf(GlobalModule.nr + 1));
    user.Drag(tip, tip + QPointF(stroke.along, -stroke.rise));
}

// A whole number with its thousands set apart, as the manual prints large numbers.
QString Grouped(double value) {
    return QLocale(QLocale::English).toString(value, 'f', 0);
}

// A thrust drawn under similar folding, its second segment ever nearer the shear direction: the
// slip of that segment is the slip increment times cos α / sin δ, δ its angle short of the shear
// direction, so it grows without bound, and a run carries the tip far up it; a stroke past the
// shear direction would slip backwards and is refused as it is laid, the drawing going on from the
// first segment. A run over the bend stretches the beds into the backlimb, their points further
// apart than the plot joins: the figure shows the bed as drawn, with its points over the gaps.
void DrawnFaultUnderSimilarFolding(User& user, const QString& figurePath,
                                   std::map<QString, QString>& values) {
    const double alpha = kDrawnShear / kDegPerRad;
    // The shear direction as a ramp angle: where cos θ + sin θ · tan α, by which the slip increment
    // is divided into a segment's slip, is 0.
    const double shearDirection = std::atan(-1.0 / std::tan(alpha)) * kDegPerRad;
    values["similar.direction"] = Fixed(shearDirection, 0);
    values["similar.past"] = Fixed(kPastShear.Degrees(), 2);
    values["similar.first"] =
        "(" + PrintedStepped(kFirstStroke.x1()) + ", " + PrintedStepped(kFirstStroke.y1()) + ") to (" +
        PrintedStepped(kFirstStroke.x2()) + ", " + PrintedStepped(kFirstStroke.y2()) + ")";
    values["similar.shear"] = PrintedStepped(kDrawnShear);
    const ModelState& m = GlobalModule;
    for (size_t i = 0; i < std::size(kNearShear); ++i) {
        const Stroke& stroke = kNearShear[i];
        Restart(Window().size());
        ChooseSimilarFolding(user, kDrawnShear);
        StartDrawnFault(user);
        const Vertex bend = m.xyf(2);
        const double slipIncrement = Inspector::Instance().TextField9->text().toDouble();
        if (i == 0) {
            StrokeFromTip(user, kPastShear);
            if (user.ui.messages !=
                    QStringList{DrawnSegmentRefusal(m, {SegmentFailure::PastShearDirection, 2})} ||
                m.nr != 1 || m.xyf(2) != bend || !Window().View().DrawingMBfault)
                throw Failure("a stroke past the shear direction was not refused as it was laid");
            user.ui.messages.clear();
        }
        StrokeFromTip(user, stroke);
        user.Silent("a stroke short of the shear direction");
        if (m.nr != 2 || m.xyf(2) != bend)
            throw Failure("the second stroke did not go on from the first segment's end");
        const double times = m.slipIncr(2) / m.slipIncr(1);
        const double off = shearDirection - stroke.Degrees();
        if (m.slipIncr(1) != slipIncrement ||
            std::abs(times * std::sin(off / kDegPerRad) / std::cos(alpha) - 1.0) > 1e-9)
            throw Failure("a segment near the shear direction no longer slips cos α / sin δ times the first");

        // Finished with a click on its tip, and run.
        user.Click(CanvasOf(m.xyf(m.nr + 1)));
        if (Window().View().DrawingMBfault)
            throw Failure("a click on the tip did not finish the fault");
        const ModelState drawn = m;
        user.Run();
        const Vertex from = drawn.xyf(drawn.nr + 1), to = m.xyf(m.nr + 1);
        const double tipTravel = std::hypot(to.x - from.x, to.y - from.y) * m.scale;
        if (std::abs(tipTravel / (m.PS_ratio * m.displ * m.scale * times) - 1.0) > 1e-9)
            throw Failure("the run no longer carries the tip P/S times as far as the second segment slips");
        // The manual says that within a degree or so of the shear direction a run carries the hanging
        // wall and the tip thousands of units away.
        constexpr double kNearDegrees = 1.5, kFar = 1000;
        if (off < kNearDegrees && !(tipTravel > kFar && times * m.displ * m.scale > kFar))
            throw Failure("a segment near the shear direction no longer carries the fold far away");
        const QString name = QStringLiteral("similar.%1").arg(i + 1);
        values[name + ".angle"] = Fixed(stroke.Degrees(), 2);
        values[name + ".off"] = Fixed(off, 2);
        values[name + ".times"] = Fixed(times, 1);
        values[name + ".tip"] = Grouped(tipTravel);
        values["similar.total"] = ShownSlip(m.displ);
        if (i != 0)
            continue;

        // Over a first segment that rises, similar folding does not keep area: the first segment
        // carries the hanging wall behind the first axis along itself, while the steps above the later
        // segments are reckoned as though it ran level. The manual gives how much every layer's Area
        // grew in the run.
        double lowest = 1e300, highest = -1e300;
        for (Integer b = 2; b <= m.nbeds; ++b) {
            double before = 0.0, after = 0.0;
            drawn.CalcBedArea(b, b - 1, before);
            m.CalcBedArea(b, b - 1, after);
            const double grown = (after / before - 1.0) * 100.0;
            lowest = std::min(lowest, grown);
            highest = std::max(highest, grown);
        }
        if (!(lowest > 1.0))
            throw Failure(
                "a layer's area no longer grows markedly under similar folding over a rising first segment");
        values["similar.area.low"] = Fixed(lowest, 1);
        values["similar.area.high"] = Fixed(highest, 1);

        // The beds keep every point, but the plot leaves out the steps it does not join: the points
        // at both ends of each step left out.
        std::vector<Vertex> gapEnds;
        for (Integer b = 1; b <= m.nbeds; ++b) {
            if (m.bed(b).nVert != drawn.bed(b).nVert)
                throw Failure("a bed lost points in the run");
            for (Integer k = 1; k < m.bed(b).nVert; ++k)
                if (!BedSegmentDrawn(m.beds(b, k), m.beds(b, k + 1)))
                    gapEnds.insert(gapEnds.end(), {m.beds(b, k), m.beds(b, k + 1)});
        }
        if (gapEnds.empty())
            throw Failure("no bed stretched across the bend is drawn with a gap");
        // Those points as dots over the figure.
        const Overlay points = [&](QPainter& p, QPointF origin, QSizeF size) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::red);
            constexpr double kRadius = 1.5;
            for (const Vertex& v : gapEnds) {
                const QPointF at = QPointF(v.x, v.y) - origin;
                if (at.x() > kRadius && at.y() > kRadius && at.x() < size.width() - kRadius &&
                    at.y() < size.height() - kRadius)
                    p.drawEllipse(at, kRadius, kRadius);
            }
            p.restore();
        };
        Save(Canvas(Frame{100, -40, 760, 230}, points), figurePath);
    }
}

// ---- a fault of one segment under similar folding --------------------------------------------

// A fault of one segment typed under similar folding slips, at each increment of a run, the slip
// increment divided by cos θ + sin θ · tan α, as a later segment of a longer fault would, and the
// run's slip grows by as much: a run ends at the first increment that reaches its total, past it by
// up to one such increment. Near the shear direction one increment passes the total far.
void OneSegmentUnderSimilarFolding(User& user, std::map<QString, QString>& values) {
    struct Case {
        const char* name;
        double ramp;
        bool near; // so near the shear direction that one increment passes the total
    };
    const Case cases[] = {{"one", 20, false}, {"near", 29.99, true}};
    const double alpha = kDrawnShear / kDegPerRad;
    for (const Case& c : cases) {
        NewTypedFaultUnderSimilarFolding(user, c.ramp, false);
        const ModelState& m = GlobalModule;
        if (m.nr != 1 || m.parallel)
            throw Failure("File > New did not lay a fault of one segment under similar folding");
        const double total = m.Slip, entered = m.slipIncr(1);
        user.Run();
        const double theta = c.ramp / kDegPerRad;
        const double increment = entered / (std::cos(theta) + std::sin(theta) * std::tan(alpha));
        const double increments = static_cast<double>(Window().forwardRun.Counter());
        // The least number of such increments that reaches the total; near the shear direction, one.
        if (increments != std::ceil(total / increment) ||
            std::abs(m.displ / (increments * increment) - 1.0) > 1e-9 || !(m.displ > total))
            throw Failure("a fault of one segment under similar folding no longer slips the inclined "
                          "shear's increment along itself, past the total");
        if ((increments == 1) != c.near)
            throw Failure(std::string(c.name) + ": a run of a fault of one segment under similar folding no "
                                                "longer takes the increments the manual says");
        // The slip as the status line shows it, its thousands set apart.
        const QString status = Window().TextField3->text();
        const QRegularExpressionMatch shown =
            QRegularExpression(QStringLiteral("Slip = (\\d+)$")).match(status);
        if (!shown.hasMatch() || shown.captured(1).toDouble() != std::round(m.displ * m.scale))
            throw Failure("the status line does not give the slip the run ended at: " + status.toStdString());
        const QString name = QStringLiteral("similar.%1").arg(c.name);
        values[name + ".angle"] = Stepped(c.ramp);
        values[name + ".slip"] = Grouped(shown.captured(1).toDouble());
        if (c.near) {
            values[name + ".increment"] = QLocale(QLocale::English).toString(increment * m.scale, 'f', 1);
        } else {
            values[name + ".times"] = Fixed(increment / entered, 2);
            values[name + ".total"] = ShownSlip(total);
            values[name + ".entered"] = ShownSlip(entered);
            // The palette, brought up, shows the increment entered, not the one the run derived from
            // it and slips; that entered again and Return keep the run's.
            user.Choose("WindowsInspector");
            QLineEdit* field = Inspector::Instance().TextField9;
            const double derived = m.slipIncr(1);
            if (field->text() != OptionText(entered) || std::abs(derived / increment - 1.0) > 1e-12)
                throw Failure("after a run of one segment under similar folding the palette no longer shows "
                              "the slip increment entered");
            field->setText(QString());
            field->setText(OptionText(entered));
            emit field->returnPressed();
            User::Settle();
            user.Silent("the slip increment entered again");
            if (m.slipIncr(1) != derived || m.EnteredSlipIncr() != entered)
                throw Failure("the slip increment entered again no longer keeps the run's increment");
            user.Choose("WindowsInspector"); // the palette hidden again
            values[name + ".derived"] = QString::number(increment * m.scale, 'g', 6);
        }
    }
}

// ---- what the drag read-out shows of a drawn segment ------------------------------------------

// The drag read-out gives the angle of the line dragged, from -90 to 90, whichever way it is
// dragged: a segment drawn back over a fault that rises to the right reads as one that falls ahead
// at the angle it rises back. The manual gives two pairs that read alike, of which the drawing lays
// only the segment turned back 135 degrees; its drawing chapter quotes the read-outs.
void ReadoutOfDrawnSegments(User& user) {
    struct Case {
        Stroke stroke;          // from the tip: back (along < 0) or ahead, up (rise > 0) or down
        const char* angle;      // what the read-out shows, as the manual quotes it
        SegmentFailure refused; // None where the stroke is laid
    };
    const Case cases[] = {
        {{20, -20}, "-45.0", SegmentFailure::FallsTowardsTip}, // falls 45 degrees ahead
        {{115, -2}, "-1.0", SegmentFailure::FallsTowardsTip},  // falls 1 degree ahead
        {{-115, 2}, "-1.0", SegmentFailure::TurnsBack},        // turned back 179 degrees
        {{-100, 100}, "-45.0", SegmentFailure::None},          // turned back 135 degrees
    };
    StartDrawnFault(user);
    const ModelState& m = GlobalModule;
    if (m.neg != 1)
        throw Failure("the first stroke no longer makes a fault that rises to the right");
    for (const Case& c : cases) {
        StrokeFromTip(user, c.stroke);
        const QString readout = Window().TextField1->text();
        if (!readout.endsWith(QStringLiteral("Angle = ") + c.angle))
            throw Failure("the drag read-out of a stroke shows \"" + readout.toStdString() +
                          "\", not the angle " + c.angle + " the manual quotes");
        const bool laid = c.refused == SegmentFailure::None;
        const QStringList said = laid ? QStringList() : QStringList{DrawnSegmentRefusal(m, {c.refused, 2})};
        if (user.ui.messages != said || m.nr != (laid ? 2 : 1))
            throw Failure(std::string("a stroke that reads ") + c.angle + " was " + (laid ? "not " : "") +
                          "laid, against the manual");
        user.ui.messages.clear();
    }
}

// ---- the palette's slip increment refits the bends ----------------------------------------------

// A fault drawn with the slip increment of the start, then given another in the settings palette,
// slips along its segments what the same strokes drawn with that increment slip: every bend is
// fitted anew, as though the fault had been built with it.
void IncrementRefitsTheBends(User& user, std::map<QString, QString>& values) {
    constexpr double kEntered = 0.5;
    const Stroke second = kNearShear[0];
    const auto drawn = [&](const QString& increment) {
        Restart(Window().size());
        InstallInspector();
        user.Choose("WindowsInspector");
        if (!increment.isEmpty())
            User::Type(Inspector::Instance().TextField9, increment);
        user.Choose("WindowsInspector");
        StartDrawnFault(user);
        StrokeFromTip(user, second);
        user.Silent("the second stroke");
        user.Click(CanvasOf(GlobalModule.xyf(GlobalModule.nr + 1)));
        if (GlobalModule.nr != 2 || Window().View().DrawingMBfault || !GlobalModule.parallel)
            throw Failure("a fault of two segments was not drawn under parallel folding");
        return GlobalModule.slipIncr;
    };
    const Array1<double> before = drawn(QString());
    user.Choose("WindowsInspector");
    User::Type(Inspector::Instance().TextField9, Stepped(kEntered));
    user.Choose("WindowsInspector");
    const Array1<double> refitted = GlobalModule.slipIncr;
    const Array1<double> anew = drawn(Stepped(kEntered));
    if (refitted(1) != kEntered || anew(1) != kEntered || std::abs(refitted(2) / anew(2) - 1.0) > 1e-12 ||
        refitted(2) == before(2))
        throw Failure(
            "a slip increment typed in the palette no longer refits the bends as drawing with it fits them");
    values["refit.before.1"] = Stepped(before(1));
    values["refit.before.2"] = QString::number(before(2), 'g', 6);
    values["refit.entered"] = Stepped(kEntered);
    values["refit.after.2"] = QString::number(refitted(2), 'g', 6);
}

// ---- a run beyond the reach of any section ------------------------------------------------------

// Under similar folding a ramp up from a decollement a hair short of the shear direction slips some
// 5.7e8 in one increment, and the run to the model's total would carry the tip along it beyond the
// reach of any section: Model > Run refuses it and changes nothing. The same ramp at 29.99 runs.
void RunBeyondReach(User& user, std::map<QString, QString>& values) {
    struct Case {
        const char* name;
        double ramp;
        bool refused;
    };
    const Case cases[] = {{"far", 29.9999999, true}, {"near", 29.99, false}};
    for (const Case& c : cases) {
        NewTypedFaultUnderSimilarFolding(user, c.ramp, true);
        const ModelState& m = GlobalModule;
        if (m.nr != 2 || !m.RampUp || m.parallel)
            throw Failure("File > New did not lay a ramp up from a decollement under similar folding");
        const QString refusal = RunRefusal(m, m.Slip, 0.0);
        MenuBar1::Instance().Choose(QStringLiteral("ModelRun"));
        User::WaitForRun();
        const QString name = QStringLiteral("runreach.%1").arg(c.name);
        values[name + ".angle"] = Stepped(c.ramp);
        if (!c.refused) {
            user.Silent("a run of a ramp near the shear direction");
            if (!(m.displ >= m.Slip))
                throw Failure("a ramp near the shear direction no longer runs to its total");
            continue;
        }
        if (user.ui.messages != QStringList{refusal} || m.displ != 0.0 ||
            !refusal.startsWith(kRunBeyondReach.left(kRunBeyondReach.indexOf(QStringLiteral("%1")))) ||
            !refusal.contains(kReachTipWords.arg(2)))
            throw Failure(
                "a run that would carry the tip beyond reach is no longer refused as the manual says");
        user.ui.messages.clear();
        values[name + ".refusal"] = refusal;
        values["runreach.total"] = ShownSlip(m.Slip);
    }

    // A P/S of 1e8 on the default fault, whose run to 100 would carry the tip 1e10 along its segment
    // 1: Model > Modify refuses it, the sheet staying open; typed in File > New it is taken, and
    // Model > Run refuses the run.
    const QString ratio = QStringLiteral("100000000");
    const QString ratioTip = kReachTipWords.arg(1);
    Restart(Window().size());
    user.Choose("ModelModify");
    ModifyModel& modify = Open(ModifyModel::Existing(), "Model > Modify");
    User::Type(modify.TextField2, ratio);
    modify.PushButton1->click();
    if (user.ui.messages !=
            QStringList{kModifyBeyondReach.arg("100", ratioTip, "10000000000", "1000000000")} ||
        GlobalModule.PS_ratio == ratio.toDouble())
        throw Failure(
            "Model > Modify no longer refuses a P/S of 1e8 for the reach of its run as the manual says");
    user.ui.messages.clear();
    modify.PushButton2->click();
    Restart(Window().size());
    user.Choose("FileNew");
    NewModel& sheet = Open(NewModel::Existing(), "File > New");
    User::Type(sheet.TextField3, ratio);
    sheet.PushButton1->click();
    user.Silent("New Model with a P/S of 1e8");
    MenuBar1::Instance().Choose(QStringLiteral("ModelRun"));
    User::WaitForRun();
    if (user.ui.messages != QStringList{kRunBeyondReach.arg("100", ratioTip, "10000000000", "1000000000")} ||
        GlobalModule.displ != 0.0)
        throw Failure("Model > Run no longer refuses the run of a P/S of 1e8 as the manual says");
    user.ui.messages.clear();
}

// ---- the Area of a layer over a bend ---------------------------------------------------------

// Whether two segments cross at a point inside both; segments that only touch, or run along each
// other, do not.
bool SegmentsCross(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    const auto side = [](const Vertex& p, const Vertex& q, const Vertex& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const auto apart = [](double s, double t) { return (s > 0.0 && t < 0.0) || (s < 0.0 && t > 0.0); };
    return apart(side(a, b, c), side(a, b, d)) && apart(side(c, d, a), side(c, d, b));
}

// Whether the outline that the Info page's Area of layer i is taken over crosses itself: bed i from
// its first point to its last, bed i - 1 back from its end nearer that point, and the straight line
// to bed i's first point again, as ModelState::CalcBedArea closes it.
bool OutlineCrossesItself(const ModelState& m, Integer i) {
    std::vector<Vertex> outline;
    for (Integer k = 1; k <= m.bed(i).nVert; ++k)
        outline.push_back(m.beds(i, k));
    const Integer j = i - 1, nJ = m.bed(j).nVert;
    const Vertex last = outline.back();
    const bool fromFirst = std::hypot(m.beds(j, 1).x - last.x, m.beds(j, 1).y - last.y) <
                           std::hypot(m.beds(j, nJ).x - last.x, m.beds(j, nJ).y - last.y);
    for (Integer k = 1; k <= nJ; ++k)
        outline.push_back(fromFirst ? m.beds(j, k) : m.beds(j, nJ + 1 - k));
    const size_t n = outline.size();
    for (size_t a = 0; a + 2 < n; ++a)
        for (size_t b = a + 2; b < n; ++b)
            if ((a != 0 || b != n - 1) &&
                SegmentsCross(outline[a], outline[a + 1], outline[b], outline[(b + 1) % n]))
                return true;
    return false;
}

// The layers, by their rows in the Info page, whose Area goes from before to after: the change in
// percent, and whether the layer's outline crosses itself after.
struct LayerArea {
    Integer layer;
    double change;
    bool crossed;
};

std::vector<LayerArea> LayerAreaChanges(const ModelState& before, const ModelState& after) {
    std::vector<LayerArea> layers;
    for (Integer i = 2; i <= after.nbeds; ++i) {
        double from = 0.0, to = 0.0;
        before.CalcBedArea(i, i - 1, from);
        after.CalcBedArea(i, i - 1, to);
        layers.push_back({i, (to / from - 1.0) * 100.0, OutlineCrossesItself(after, i)});
    }
    return layers;
}

// The layers' numbers as the manual lists them: "2", "2 and 3", "2, 3 and 4".
QString LayerList(const std::vector<Integer>& layers) {
    QStringList numbers;
    for (Integer layer : layers)
        numbers << QString::number(layer);
    const QString last = numbers.isEmpty() ? QString() : numbers.takeLast();
    return numbers.isEmpty() ? last : numbers.join(", ") + " and " + last;
}

// The default model's ramp bent flat and run over the bend (RunOverTheBend), and the Info page's
// Area of each layer through that run. Trishear keeps area, and so do the kink axes under parallel
// folding (the model of the bend's figure) and under similar folding at half the ramp's rise, where
// the first segment's step across the shear direction, cos θ1 + sin θ1 · tan α times the later
// segment's, is theirs: there a layer's Area changes markedly only where its outline crosses itself,
// the fault having carried one bed across another. Under a shear of 0, or of the ramp's whole rise,
// the layers whose outlines do not cross gain or lose area.
void AreaOverTheBend(User& user, std::map<QString, QString>& values) {
    // A change of Area that the manual calls kept, and one it calls marked, in percent.
    constexpr double kKept = 0.1, kMarked = 1.0;
    const double rise = -GlobalModule.ramp(1) * kDegPerRad;
    enum class Area { Kept, Gained, Lost };
    struct Case {
        const char* name;
        std::optional<double> shear; // none: parallel folding
        Area area;                   // of the layers whose outlines do not cross
    };
    const Case cases[] = {{"parallel", std::nullopt, Area::Kept},
                          {"level", 0.0, Area::Gained},
                          {"half", rise / 2, Area::Kept},
                          {"rise", rise, Area::Lost}};
    std::vector<Integer> crossedLayers, uncrossedLayers;
    double crossedLow = 1e300, crossedHigh = -1e300; // of the crossed layers under similar folding
    for (const Case& c : cases) {
        Restart(Window().size());
        const ModelState bent = RunOverTheBend(user, c.shear);
        const std::vector<LayerArea> layers = LayerAreaChanges(bent, GlobalModule);
        std::vector<Integer> crossed, uncrossed;
        double low = 1e300, high = -1e300, most = 0.0;
        LayerArea mostCrossed{0, 0.0, true};
        for (const LayerArea& layer : layers) {
            if (layer.crossed) {
                crossed.push_back(layer.layer);
                if (std::abs(layer.change) > std::abs(mostCrossed.change))
                    mostCrossed = layer;
                if (c.shear) {
                    crossedLow = std::min(crossedLow, layer.change);
                    crossedHigh = std::max(crossedHigh, layer.change);
                }
            } else {
                uncrossed.push_back(layer.layer);
                low = std::min(low, layer.change);
                high = std::max(high, layer.change);
                most = std::max(most, std::abs(layer.change));
            }
        }
        if (crossedLayers.empty()) {
            crossedLayers = crossed;
            uncrossedLayers = uncrossed;
        }
        if (crossed.empty() || uncrossed.empty() || crossed != crossedLayers)
            throw Failure("the run over the bend no longer carries the same beds across each other under "
                          "every folding, and leaves others whole");
        const QString name = QStringLiteral("bend.area.%1").arg(c.name);
        if (c.shear)
            values[name + ".shear"] = Stepped(*c.shear);
        switch (c.area) {
        case Area::Kept:
            if (!(most < kKept))
                throw Failure(std::string(c.name) + ": the layers whose outlines do not cross no longer keep "
                                                    "their Area over the bend");
            values[name + ".others"] = Fixed(most, 2);
            break;
        case Area::Gained:
        case Area::Lost: {
            const bool gained = c.area == Area::Gained;
            if (gained ? !(low > kMarked) : !(high < -kMarked))
                throw Failure(std::string(c.name) + ": the layers whose outlines do not cross no longer " +
                              (gained ? "gain" : "lose") + " area markedly over the bend");
            values[name + ".low"] = Fixed(gained ? low : -high, 1);
            values[name + ".high"] = Fixed(gained ? high : -low, 1);
            break;
        }
        }
        if (!c.shear) {
            // Parallel folding keeps area, yet a crossed layer's Area changes markedly.
            if (!(std::abs(mostCrossed.change) > kMarked))
                throw Failure("under parallel folding, no layer whose outline crosses itself changes its "
                              "Area markedly over the bend");
            values[name + ".layer"] = QString::number(mostCrossed.layer);
            values[name + ".crossed"] = Signed(mostCrossed.change, 2);
        }
    }
    values["bend.area.crossed"] = LayerList(crossedLayers);
    values["bend.area.uncrossed"] = LayerList(uncrossedLayers);
    values["bend.area.similar.low"] = Signed(crossedLow, 1);
    values["bend.area.similar.high"] = Signed(crossedHigh, 1);
}

// ---- the worked inversion --------------------------------------------------------------------

// The section of the inversion: made in metres, 2 m to a pixel, with the fault and zone hidden, and
// kept as the PDF figure the program writes.
constexpr double kSectionScale = 2.0;
constexpr Integer kKeyBed = 4;

void MakeSection(User& user, const QString& pdfPath, std::vector<QPoint>& clicks) {
    user.Choose("ModelSetScaleandOrigin");
    SetScaleOriginDialog& scale = Open(SetScaleOriginDialog::Existing(), "Model > Set Scale and Origin");
    User::Type(scale.TextField1, "100");
    User::Type(scale.TextField2, "200");
    scale.PushButton1->click();
    user.Silent("Set Scale and Origin");

    user.Choose("FileNew");
    NewModel& sheet = Open(NewModel::Existing(), "File > New");
    User::Type(sheet.TextField1, "25");
    User::Type(sheet.TextField2, "70");
    User::Type(sheet.TextField3, "2");
    User::Type(sheet.TextField4, "160");
    User::Type(sheet.TextField5, "600");
    User::Type(sheet.TextField6, "0");
    sheet.PushButton1->click();
    user.Silent("New Model");
    user.Run();
    user.Choose("PlotFault");
    user.Choose("PlotTrishearZone");
    clicks = TracingClicks(kKeyBed);
    user.ui.saveFiles.push_back(pdfPath);
    user.Choose("FileSavePlotasPDF");
    if (!QFile::exists(pdfPath))
        throw Failure("the section was not saved");
}

// The search of the inversion: a guess from the picture, the tip free on a square below the key
// bed's steep part.
const GridSearchEntries kInversionGrid =
    WorkedFoldEntries({15, 35, 10}, {1, 3, 1}, {50, 90, 20}, {0, 300, 4}, {870, 910}, {115, 155}, 20, 1);

// The form's numbers for a search, in the order of SearchGrid.
SearchGrid FormNumbers(const GridSearchEntries& e) {
    return {Stepped(e.rampMin), Stepped(e.rampMax),  Stepped(e.rampStep), Stepped(e.PSmin),
            Stepped(e.PSmax),   Stepped(e.PSstep),   Stepped(e.TSAmin),   Stepped(e.TSAmax),
            Stepped(e.TSAstep), Stepped(e.DisplMin), Stepped(e.DisplMax), Stepped(e.DisplStep),
            Stepped(e.Xmin),    Stepped(e.Xmax),     Stepped(e.XYstep),   Stepped(e.Ymin),
            Stepped(e.Ymax)};
}

// The inversion's key bed traced again kTracings times as the worked fold's is (Retraced) and
// searched with the inversion's own grid, the tip free: each tracing's best model as a row.
void InversionTracings(const std::vector<QPoint>& clicks, const QString& tablePath,
                       std::map<QString, QString>& values) {
    const std::vector<Found> found = Retraced(GlobalModule, Internal(clicks), kInversionGrid);
    QString table =
        QStringLiteral("Tracing\tRamp\tP/S\tZoraredo angle\tDisplacement\tTip X\tTip Y\tChi^2\tAt an edge\n");
    int atEdge = 0;
    // The tracings that kept the ramp, P/S, zone and tip of the tracing as clicked, and the least
    // and most displacement they gave.
    const Found& clicked = found.front();
    int kept = 0;
    std::vector<double> keptDisplacements;
    for (size_t t = 0; t < found.size(); ++t) {
        const Found& f = found[t];
        table += (t == 0 ? QStringLiteral("as clicked") : QString::number(t)) + "\t" + f.ramp + "\t" + f.ps +
                 "\t" + f.angle + "\t" + f.displacement + "\t" + f.tipX + "\t" + f.tipY + "\t" +
                 Fixed(f.chi2, 1) + "\t" + (f.atEdge ? "yes" : "no") + "\n";
        if (t == 0)
            continue;
        atEdge += f.atEdge ? 1 : 0;
        if (f.ramp == clicked.ramp && f.ps == clicked.ps && f.angle == clicked.angle &&
            f.tipX == clicked.tipX && f.tipY == clicked.tipY && !f.atEdge) {
            ++kept;
            keptDisplacements.push_back(f.displacement.toDouble());
        }
    }
    SaveText(table, tablePath);
    values["inversion.trace.edges"] = QString::number(atEdge);
    values["inversion.trace.kept"] = QString::number(kept);
    // The manual says that some tracings reach an edge and that every other one keeps the answer of
    // the tracing as clicked, whose model lies inside the grid.
    if (atEdge == 0 || kept == 0 || clicked.atEdge || atEdge + kept != static_cast<int>(found.size() - 1))
        throw Failure("the inversion's tracings no longer fall into those at an edge and those that kept "
                      "the answer as clicked");
    values["inversion.clicked.ramp"] = clicked.ramp;
    values["inversion.clicked.ps"] = clicked.ps;
    values["inversion.clicked.angle"] = clicked.angle;
    values["inversion.clicked.x"] = clicked.tipX;
    values["inversion.clicked.y"] = clicked.tipY;
    values["inversion.kept.low"] =
        Stepped(*std::min_element(keptDisplacements.begin(), keptDisplacements.end()));
    values["inversion.kept.high"] =
        Stepped(*std::max_element(keptDisplacements.begin(), keptDisplacements.end()));
}

void Inversion(User& user, const QString& pdfPath, const std::vector<QPoint>& clicks,
               const QStringList& figures, const QString& clicksPath, const QString& reportPath,
               const QString& tracingsPath, std::map<QString, QString>& values) {
    user.ui.openFiles.push_back(pdfPath);
    user.Choose("OpenPicture");
    Save(Canvas(Frame{-30, -40, 760, 230}), figures[0]);

    user.Choose("ModelSetScaleandOrigin");
    SetScaleOriginDialog& scale = Open(SetScaleOriginDialog::Existing(), "Model > Set Scale and Origin");
    User::Type(scale.TextField1, "500");
    User::Type(scale.TextField2, "1000");
    scale.PushButton1->click();
    user.Silent("Set Scale and Origin");
    if (GlobalModule.scale != kSectionScale)
        throw Failure("the scale read from the picture is not the section's");
    // The whole section, the fault down to its lower end.
    const Frame frame{-60, -250, 1520, 460};

    // Only the picture and the traced bed on the plot.
    user.Choose("PlotBeds");
    user.Choose("PlotFault");
    user.Choose("PlotTrishearZone");
    user.Choose("DigitizeDrawDigitizedBed");
    QString list = QStringLiteral("Click   X (m)    Y (m)\n");
    for (size_t c = 0; c < clicks.size(); ++c) {
        double xm = 0.0, ym = 0.0;
        const ViewState& view = Window().View();
        GlobalModule.ScreenToModel(clicks[c].x() - view.dx, clicks[c].y() - view.dy, xm, ym);
        list += QString::number(c + 1).rightJustified(5) + Str(xm).rightJustified(8) +
                Str(ym).rightJustified(9) + (c + 1 == clicks.size() ? "   (double-click)" : "") + "\n";
        if (c + 1 == clicks.size())
            user.DoubleClick(clicks[c]);
        else
            user.Click(clicks[c]);
    }
    User::Settle();
    user.Silent("Draw Ad Hoc Bed");
    if (GlobalModule.nDbeds != 1 || Window().View().DrawingBedWithMouse)
        throw Failure("the key bed was not digitized");
    SaveText(list, clicksPath);
    // The clicks, numbered as in the list.
    const Overlay numbered = [&](QPainter& p, QPointF origin, QSizeF size) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(QPen(Qt::black, 1.0));
        for (size_t c = 0; c < clicks.size(); ++c) {
            const ViewState& view = Window().View();
            const QPointF at = QPointF(clicks[c]) - QPointF(view.dx, view.dy) - origin;
            if (at.x() < 0 || at.y() < 0 || at.x() > size.width() || at.y() > size.height())
                continue;
            p.drawEllipse(at, 3.0, 3.0);
            p.drawText(QRectF(at.x() - 20, at.y() - 24, 40, 16), Qt::AlignCenter, QString::number(c + 1));
        }
        p.restore();
    };
    Save(Canvas(Frame{740, 100, 1480, 300}, numbered), figures[1]);

    InversionTracings(clicks, tracingsPath, values);

    user.Choose("RestoreGridSearchParams");
    GridSearchWindow& form = Open(GridSearchWindow::Existing(), "Restore > Grid Search Params...");
    FillSearchForm(form, FormNumbers(kInversionGrid));
    form.PopupMenu1->setCurrentIndex(0);
    const int logStart = Window().TextArea1->toPlainText().size();
    user.RunSearch(&form);
    SaveText(SearchReport(logStart), reportPath);
    user.Choose("PlotBeds");
    user.Choose("PlotFault");
    user.Choose("PlotTrishearZone");
    Save(Canvas(frame), figures[2]);

    // The best model forward from the restored bed.
    user.ui.answers.push_back(Answer::Yes);
    user.Choose("FileNew");
    if (user.ui.questions.isEmpty() ||
        user.ui.questions.back() != QStringLiteral("Do you want to forward model the retrodeformed beds?"))
        throw Failure("File > New did not ask about the retrodeformed beds");
    NewModel& sheet = Open(NewModel::Existing(), "File > New");
    Save(Sheet(&sheet), figures[3]);
    sheet.PushButton1->click();
    user.Silent("New Model");
    user.Run();
    Save(Canvas(frame), figures[4]);
}

// ---- the example files ------------------------------------------------------------------------

// The plot joins two neighbouring points of a bed only when they lie at most this far apart, in
// canvas pixels.
constexpr double kDrawnStep = 5.0;

// A small ad hoc bed file written by hand: one bed, a gentle bump 80 model units long at the
// start-up scale and origin, its points 4 canvas pixels apart along it so that the plot draws it.
// It is read with File > Import Text File and written again with File > Export > Ad Hoc Beds.
void AdHocExample(User& user, const QString& examplePath, const QString& exportPath,
                  std::map<QString, QString>& values) {
    const ModelState& m = GlobalModule;
    QStringList points;
    QPointF previous;
    for (double x = 100.0; x <= 180.0; x += 4.0) {
        const double s = std::sin(kPi * (x - 100.0) / 80.0);
        const double y = 160.0 + 12.0 * s * s;
        // Canvas pixels, to a tenth, as a file written by hand would hold them.
        const QPointF pixel(std::round((x / m.scale + m.OriginX) * 10.0) / 10.0,
                            std::round((m.OriginY - y / m.scale) * 10.0) / 10.0);
        if (!points.isEmpty() && std::hypot(pixel.x() - previous.x(), pixel.y() - previous.y()) > kDrawnStep)
            throw Failure("the example bed's points lie too far apart to be drawn");
        points << Str(pixel.x()) + "\t" + Str(pixel.y());
        previous = pixel;
    }
    const QString text = QStringLiteral("VadUzeroVivIzov.dat\n1\n") + QString::number(points.size()) + "\n" +
                         points.join('\n') + "\n";
    SaveText(text, examplePath);
    values["adhoc.points"] = QString::number(points.size());
    user.ui.openFiles.push_back(examplePath);
    user.Choose("FileImportTextFile");
    if (GlobalModule.nDbeds != 1 || GlobalModule.dBed(1).nVert != points.size())
        throw Failure("the example ad hoc bed file was not read");
    user.ui.saveFiles.push_back(exportPath);
    user.Choose("ExportDigitizedBeds");
    if (ReadText(exportPath).split('\n', Qt::SkipEmptyParts) != text.split('\n', Qt::SkipEmptyParts))
        throw Failure("the exported ad hoc beds differ from the file read");
}

// A model small enough to print whole, written with File > Export > Forward Model: the default
// fault and one bed 20 units long with its points 5 apart, without strain markers.
void ModelExample(User& user, const QString& examplePath) {
    InstallInspector();
    user.Choose("WindowsInspector");
    Inspector& palette = Inspector::Instance();
    User::Type(palette.TextField7, "20");
    User::Type(palette.TextField8, "5");
    if (palette.CheckBox2->isChecked())
        palette.CheckBox2->click(); // "Strain"
    user.Choose("WindowsInspector");

    user.Choose("FileNew");
    NewModel& sheet = Open(NewModel::Existing(), "File > New");
    sheet.Listbox1->clearSelection();
    for (int row = 1; row < sheet.Listbox1->rowCount(); ++row)
        sheet.Listbox1->selectionModel()->select(sheet.Listbox1->model()->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    sheet.PushButton4->click(); // Delete: only the lowest bed stays
    sheet.PushButton1->click();
    user.Silent("New Model");
    if (GlobalModule.nbeds != 1)
        throw Failure("the example model has more than one bed");
    user.ui.saveFiles.push_back(examplePath);
    user.Choose("ExportForwardModel");
    if (!QFile::exists(examplePath))
        throw Failure("the example model was not written");
}

// One of the manual's worked examples: what it shows (to name it when it fails), the figures and
// texts it writes, and whether it is one of the few that a build drawing the manual of another build
// draws again: together they draw the canvas, a sheet and an overlay, run a model, search, and write
// and read the program's files.
struct Example {
    const char* what;
    bool few;
    QStringList figures;
    QStringList texts;
};

// In the order they are made; an example may use what one before it made.
const std::vector<Example> kExamples = {
    {"the default model", true, {"default-model.png"}, {}},
    {"the quick start", true, {"new-model-sheet.png", "quick-start.png"}, {}},
    {"the trishear sketch", true, {"trishear-sketch.png"}, {}},
    {"the fault bend", false, {"bend-fold.png"}, {}},
    {"the default run", true, {"default-run.png", "strain-markers.png"}, {"status-line.txt"}},
    {"the worked search",
     true,
     {"grid-search-form.png", "worked-search.png"},
     {"grid-search-report.txt", "column-stats-head.txt"}},
    {"the section", false, {}, {}},
    {"the inversion",
     false,
     {"section-picture.png", "digitized-bed.png", "restored-bed.png", "best-model-sheet.png",
      "best-model.png"},
     {"inversion-clicks.txt", "inversion-report.txt", "inversion-tracings.txt"}},
    {"the ad hoc bed file", true, {}, {"adhoc-example.txt"}},
    {"judging a fit", false, {}, {"fine-search-best.txt", "tip-trade-off.txt", "second-key-bed.txt"}},
    {"the model file", true, {}, {"model-example.txt"}},
    {"a model bed longer than an ad hoc bed", false, {}, {}},
    {"the interim file", true, {}, {"interim-example.txt"}},
    {"a normal fault", false, {}, {}},
    {"the most beds of a model", false, {}, {}},
    {"new beds at a fine scale", false, {}, {}},
    {"Continue after Modify", false, {}, {}},
    {"a fault drawn under similar folding", false, {"similar-stretch.png"}, {}},
    {"a fault of one segment under similar folding", false, {}, {}},
    {"the Area of the layers over a bend", false, {}, {}},
    {"the drag read-out of a drawn segment", false, {}, {}},
    {"a slip increment typed in the palette", false, {}, {}},
    {"a run beyond reach", false, {}, {}},
};

bool InSet(const Example& example, FigureSet set) {
    return set == FigureSet::All || example.few;
}

// The files of one kind (figures or included texts) that the examples of a set make.
QStringList NamesOf(FigureSet set, QStringList Example::*files) {
    QStringList names;
    for (const Example& example : kExamples)
        if (InSet(example, set))
            names << example.*files;
    return names;
}

} // namespace

QStringList ManualFigureNames(FigureSet set) {
    return NamesOf(set, &Example::figures);
}

QStringList ManualTextNames(FigureSet set) {
    return NamesOf(set, &Example::texts);
}

QImage GrabCanvas() {
    Window1& window = Window1::Instance();
    QApplication::processEvents();
    return window.Canvas1->grab().toImage();
}

Window1& StartProgramWindow() {
    static bool started = false;
    if (!started) {
        started = true;
        App::Instance().Event_Open();
        Window1::Instance().show();
        User::Settle();
    }
    return Window1::Instance();
}

bool RenderManualFigures(const QString& folder, QString* error, FigureSet set) {
    Window1& window = StartProgramWindow();
    const QSize startSize = window.size();
    // The runs and searches are shown as they go by their timers; shorter ticks only end them sooner.
    const int runTick = window.Timer_Run->interval();
    const int searchTick = window.Timer_GridSearch->interval();
    window.Timer_Run->setInterval(1);
    window.Timer_GridSearch->setInterval(20);

    const auto path = [&](const QString& name) { return QDir(folder).filePath(name); };
    bool ok = true;
    try {
        User user(folder);
        std::vector<QPoint> clicks;
        const QString section = path("section.pdf");
        std::map<QString, QString> values;
        // How each example is made, in the order of kExamples, from the paths of its figures (f) and
        // texts (t).
        using Paths = QStringList;
        const std::vector<std::function<void(const Paths& f, const Paths& t)>> make = {
            [&](const Paths& f, const Paths&) { DefaultModel(user, f[0]); },
            [&](const Paths& f, const Paths&) { QuickStart(user, f[0], f[1]); },
            [&](const Paths& f, const Paths&) { TrishearSketch(user, f[0]); },
            [&](const Paths& f, const Paths&) { BendFold(user, f[0]); },
            [&](const Paths& f, const Paths& t) { DefaultRun(user, f[0], f[1], t[0]); },
            [&](const Paths& f, const Paths& t) { WorkedSearch(user, f[0], f[1], t[0], t[1]); },
            [&](const Paths&, const Paths&) { MakeSection(user, section, clicks); },
            [&](const Paths& f, const Paths& t) {
                Inversion(user, section, clicks, f, t[0], t[1], t[2], values);
            },
            [&](const Paths&, const Paths& t) { AdHocExample(user, t[0], path("adhoc-export.txt"), values); },
            [&](const Paths&, const Paths& t) { JudgingFit(user, t[0], t[1], t[2], values); },
            [&](const Paths&, const Paths& t) { ModelExample(user, t[0]); },
            [&](const Paths&, const Paths&) { LongBedToAdHoc(user, path("model-example.txt")); },
            [&](const Paths&, const Paths& t) {
                InterimExample(user, t[0], Chi2Line(ReadText(path("grid-search-report.txt"))), values);
            },
            [&](const Paths&, const Paths&) { NormalFault(user, values); },
            [&](const Paths&, const Paths&) { MostModelBeds(user, values); },
            [&](const Paths&, const Paths&) { NewBedsAtFineScale(user, values); },
            [&](const Paths&, const Paths&) { ContinueAfterModify(user, values); },
            [&](const Paths& f, const Paths&) { DrawnFaultUnderSimilarFolding(user, f[0], values); },
            [&](const Paths&, const Paths&) { OneSegmentUnderSimilarFolding(user, values); },
            [&](const Paths&, const Paths&) { AreaOverTheBend(user, values); },
            [&](const Paths&, const Paths&) { ReadoutOfDrawnSegments(user); },
            [&](const Paths&, const Paths&) { IncrementRefitsTheBends(user, values); },
            [&](const Paths&, const Paths&) { RunBeyondReach(user, values); },
        };
        if (make.size() != kExamples.size())
            throw Failure("an example without its way of being made");
        for (size_t i = 0; i < kExamples.size(); ++i) {
            const Example& example = kExamples[i];
            if (!InSet(example, set))
                continue;
            Paths figures, texts;
            for (const QString& name : example.figures)
                figures << path(name);
            for (const QString& name : example.texts)
                texts << path(name);
            Restart(startSize);
            try {
                make[i](figures, texts);
            } catch (const Failure& f) {
                throw Failure(std::string(example.what) + ": " + f.what());
            }
        }
        Restart(startSize);
        QString valueLines;
        for (const auto& [name, text] : values)
            valueLines += name + "\t" + text + "\n";
        SaveText(valueLines, path(kValuesName));
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        ok = false;
    }
    window.Timer_Run->setInterval(runTick);
    window.Timer_GridSearch->setInterval(searchTick);
    return ok;
}

} // namespace ostrel::manual

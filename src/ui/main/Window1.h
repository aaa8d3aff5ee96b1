#pragma once
// The program's one document window: the tab panel with the plot canvas, its scroll bars and the
// read-outs on "Cross Section", and the bed table, the strain table, the run log and the
// grid-search table on "Info"; the forward run and the grid search with their timers; the one view
// state that painting, the figures and the mouse tools share; and the kinematics.

#include "model/CooperativeThread.h"
#include "model/FaultTraces.h"
#include "model/ForwardRun.h"
#include "model/Kinematics.h"
#include "model/ModelState.h"
#include "session/PlotLayers.h"
#include "ui/main/AnimationFrames.h"
#include "ui/main/PaintPace.h"
#include "ui/main/ViewState.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QScrollBar;
class QTabWidget;
class QTextEdit;
class QTimer;

namespace ostrel {

class CanvasInput;
enum class DrawingStep;
struct BedDigitizing;
class ListBox;
class PlotCanvas;

class Window1 : public QMainWindow {
public:
    // The one main window, created on first use.
    static Window1& Instance();
    // The main window when it exists, else nullptr.
    static Window1* Existing();

    // ---- controls, in the order they are created ----
    QTabWidget* TabPanel1 = nullptr; // 0 "Cross Section", 1 "Info"
    QFrame* Separator3 = nullptr;
    QFrame* Separator1 = nullptr;
    QFrame* Separator2 = nullptr;
    QLineEdit* TextField1 = nullptr; // length and angle of the fault segment being drawn
    PlotCanvas* Canvas1 = nullptr;
    QScrollBar* ScrollBarY = nullptr;
    QScrollBar* ScrollBarX = nullptr;
    QFrame* Rectangle1 = nullptr;
    ListBox* ListboxBeds = nullptr;
    QLineEdit* TextField2 = nullptr; // cursor position
    QLineEdit* TextField3 = nullptr; // status line of the forward run
    ListBox* ListboxStrain = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QTextEdit* TextArea1 = nullptr; // the run log
    ListBox* GridSearchListbox = nullptr;
    QLabel* Label5 = nullptr;
    CooperativeThread* Thread_Run = nullptr;
    QTimer* Timer_Run = nullptr; // 50 ms, off until a run starts
    QLabel* Label6 = nullptr;    // "animation recording on"
    CooperativeThread* Thread_GridSearch = nullptr;
    QTimer* Timer_GridSearch = nullptr; // 500 ms, ticking from the start

    // ---- kinematics: one set on the program's model, shared by the run and the grid search ----
    Kinematics kinematics{GlobalModule};
    Array1<double>& RampSin = kinematics.RampSin;
    Array1<double>& RampCos = kinematics.RampCos;
    double& TanAlpha = kinematics.TanAlpha;
    double& tg = kinematics.tg;
    double& s = kinematics.s;
    void TS_coordTrans() { kinematics.TS_coordTrans(); }
    void MoveFault() { kinematics.MoveFault(); }
    void MovePt(double& x, double& y) { kinematics.MovePt(x, y); }
    void HWtrans(double& x, double& y, Integer seg) { kinematics.HWtrans(x, y, seg); }
    void HWtransSS(double& x, double& y, Integer seg) { kinematics.HWtransSS(x, y, seg); }
    void TStrans(double& x, double& y) { kinematics.TStrans(x, y); }
    void TStransAsymm(double& x, double& y) { kinematics.TStransAsymm(x, y); }
    // Direction cosine (row, column) of the trishear frame.
    double a(int row, int column) const { return kinematics.a[row][column]; }

    // ---- the forward run ----
    ForwardRun forwardRun{GlobalModule, kinematics};
    // Model > Run and Continue: switches the run timer on and starts the run unless one is going on.
    void StartRun();
    // A run has been started and not yet closed.
    bool RunGoing() const { return runGoing_; }
    // The run going on stops: it is closed at the next tick of its timer, as after a click.
    void StopRun();
    // The program ends (its event loop has): a run going on stops where it stands, and the frames
    // already taken are written before anything they are drawn with is torn down.
    void EndRunForQuit();
    // The program ends without going back to its event loop (exit() called inside it, as when the
    // display is lost): the frames already taken are written before the statics they are drawn with
    // go. A frame that could not be written is not said: there may be no display to say it on.
    void EndFramesAtExit();
    // The body of Thread_Run, one step of its job: one increment of the run, false once the run has
    // ended. After every i_display-th increment the run gives way to the interface and goes on at
    // once; the job gives way after a quarter of a millisecond, or a few thousand points moved, as
    // well, so that a request posted to the window from another thread (the accessibility bus's
    // calls each wait for one) is answered between two slices. The run does not wait for the timer.
    // While animation frames are recorded each display increment is a frame, taken before the run
    // goes on: when every place to draw frames in is busy, the job ends after the increment until
    // one is free, and the window stays free meanwhile.
    bool Thread_Run_Run();
    // Every 50 ms while a run goes on: closes the run once it has been stopped or has ended, writes
    // the status line, repaints the canvas and, while animation frames are recorded, adds a frame of
    // the run as it stands when the frames' pace allows. The canvas is repainted at the pace
    // canvasPace sets, and at the tick that closes the run. A recorded run has a frame of the model
    // before its first increment, one at each display increment, and one of where it ended.
    void Timer_Run_Action();
    // The length of the canvas's paints, which paces its repaints while a run goes on. Its clock is
    // QDeadlineTimer::current's, in nanoseconds.
    PaintPace canvasPace;
    // The animation frames being drawn and written, and the pace of those the run's ticks add.
    AnimationFrames animationFrames;
    // The grid search's timer; its work belongs to the grid search.
    void Timer_GridSearch_Action();
    // Starts the search over the region dragged on the canvas, as the grid search's hook says; false
    // until the grid search has handed one, and a dragged region is only recorded.
    bool LaunchGridSearch();

    // ---- the view: one value, read whole by painting and the figures; the Plot switches in it are
    // set by SetPlotSwitch alone ----
    // The view state; the canvas size in it is the one RecordCanvasSize recorded at the last layout.
    const ViewState& View() const;
    // Back to the view of start-up: no layer switched on (shown so on the Plot items), no picture,
    // no tool armed, no animation; the canvas size recorded again.
    void ResetView();
    // ---- what the mouse tools and commands change in the view ----
    // A press, a drag point and the end of a drag on the canvas.
    void PressAt(int x, int y);
    void DragAt(int x, int y);
    void EndMouseDrag();
    // A multi-bend fault is being drawn with the mouse, or no longer: a drawing ended so, given up
    // for a typed fault, leaves no record of its own.
    void SetDrawingFault(bool on);
    // The fault drawn with the mouse is finished: the drawing mode ends and the records that waited
    // for it are written to the run log, showing the fault as drawn.
    void FinishFaultDrawing();
    // An ad hoc bed is being digitized from its first vertex, or no longer.
    void StartBedDrawing();
    void EndBedDrawing();
    // The ad hoc beds' numbers are shown on the plot, or not.
    void SetShowDefBedNumbers(bool on);
    // The scanned picture replaced whole: a newly opened one, or the placement a sheet worked out.
    void SetPicture(const PictureShape& pix);
    // The picture's opacity, 0 (clear) to 100; nothing without a picture.
    void SetPictureOpacity(double opacity);
    // The next press, drag and release on the canvas move the picture.
    void ArmPictureDrag();
    // The picture dragged: grabbed at the press, following the pointer's displacement from the
    // press, and let go.
    void GrabPicture();
    void MovePictureTo(int x, int y);
    void ReleasePicture();
    // File > New keeps the fault last drawn with the mouse, or not.
    void SetUseSame(bool on);
    // Animation frames from the first, saved into folder.
    void StartAnimationFrames(const QString& folder);
    // Recording ends: the frames already taken are written, and the memory they were drawn in is
    // given back. A frame that could not be written is said, as a run says it.
    void EndAnimationFrames();
    // The ad hoc bed being digitized into the view's vertices, at points inside the drawing area: a
    // press (with gap, the start of a new piece), a drag, a release and a double click.
    void PressBedVertex(Vertex D, bool gap);
    void DragBedVertex(Vertex P);
    DrawingStep ReleaseBedVertex(Vertex R);
    void DoubleClickBed();

    // ---- what the grid search and the shell hand the window ----
    // Whether a search is alive, how a dragged search area launches one, and whether the search's
    // parameter form stands open.
    void SetGridSearchHooks(std::function<bool()> alive, std::function<void()> launch,
                            std::function<bool()> formOpen = nullptr);
    // What each grid-search tick runs.
    void SetGridSearchTick(std::function<void()> tick);
    // The trishear frame of the model's first ramp, after a model was installed.
    void FrameFromFirstRamp();

    // The multi-bend fault last drawn with the mouse while File > New is to reuse it, else nullptr:
    // New Model's Okay puts it back into the model.
    const SavedFault* SameFault() const { return view_.useSame ? &SavedMBfault : nullptr; }

    // ---- handlers ----
    void Canvas1_Paint(QPainter& g);
    bool Canvas1_MouseDown(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void Canvas1_MouseDrag(int x, int y);
    void Canvas1_MouseEnter();
    void Canvas1_MouseMove(int x, int y);
    bool Canvas1_KeyDown(const QString& key, int qtKey, Qt::KeyboardModifiers modifiers);
    void Canvas1_MouseUp(int x, int y);
    bool Canvas1_MouseWheel(int x, int y, int deltaX, int deltaY);
    void Canvas1_DoubleClick(int x, int y);
    void ScrollBarY_ValueChanged();
    void ScrollBarX_ValueChanged();
    void ListboxBeds_Open();
    bool ListboxBeds_CellBackgroundPaint(QPainter& g, int row, int column, const QRect& cell);
    void ListboxBeds_Change();
    // A check box of rows first .. last changed: the beds of those rows are shown or hidden.
    void ListboxBeds_CheckChanged(int first, int last);
    bool ListboxStrain_CellBackgroundPaint(QPainter& g, int row, int column, const QRect& cell);
    void ListboxStrain_Change();
    void ListboxStrain_Open();
    bool GridSearchListbox_CellBackgroundPaint(QPainter& g, int row, int column, const QRect& cell);

    // The mouse tools of the canvas (not owned); nullptr removes them.
    void InstallCanvasInput(CanvasInput* input) { canvasInput_ = input; }

    // ---- plot, tables and log ----
    // What a command that changed the model asks the window to show again.
    enum RefreshWhat : unsigned {
        RefreshBedTable = 1u << 0,    // the bed table
        RefreshEnabling = 1u << 1,    // the menu items' enabling
        RefreshStatus = 1u << 2,      // the status line of the forward run
        RefreshRepaint = 1u << 3,     // the canvas
        RefreshStrainTable = 1u << 4, // the strain table
        RefreshTables = RefreshBedTable | RefreshStrainTable,
        RefreshAll = 0x1Fu,
    };
    // The one refresh entry after a command changed the model: tables, enabling pass, status line,
    // repaint. A command that replaced or edited the model calls Refresh() with no argument.
    void Refresh(unsigned what = RefreshAll);
    // Writes the canvas size into the view state: at start and on every change of the window's size.
    void RecordCanvasSize();
    void FillBedsListBox();
    void FillStrainListBox();
    // Appends a record to the run log.
    void theResult(const QString& title);
    // Appends a record to the run log once the model holds what it reports: at once, or while a
    // fault is being drawn with the mouse, when the drawing is finished.
    void theResultOnceDrawn(const QString& title);
    // The scroll offsets from the scroll bars, as a paint works them out.
    void UpdateScrollOffsets();

    void ScreenToModel(Integer x, Integer y, double& xm, double& ym) const {
        GlobalModule.ScreenToModel(x, y, xm, ym);
    }
    void ScreenToModelReal(double x, double y, double& xm, double& ym) const {
        GlobalModule.ScreenToModelReal(x, y, xm, ym);
    }
    double XmodXscr(double x) const { return GlobalModule.XmodXscr(x); }
    double YmodYscr(double y) const { return GlobalModule.YmodYscr(y); }
    static Color EllipseColor(double stretch) { return ostrel::EllipseColor(stretch); }

    // Shows the menu bar in the window; the window takes it over.
    void InstallMenuBar(QMenuBar* bar);

    // ---- the menu bar's items ----
    // The items of the shared menu bar, by name; nullptr for a name the bar does not hold.
    QAction* MenuItem(const QString& name) const;
    // Enables the menu items by the state of the model; run whenever the menus are prepared, and
    // whenever a run, a search or a fault drawing begins or ends.
    void Event_EnableMenuItems();
    // The one gate of the locks: why item is locked by the run, the search, the search's parameter
    // form or the fault drawing as they stand (the menu table's ItemLockRefusal); empty when free.
    QString ItemLockRefusal(const QString& item) const;
    // The button that confirms a sheet opened by item, about to change the model: true, after saying
    // why, while a lock that came after the sheet opened holds the item.
    bool RefuseLockedCommit(const QString& item);

protected:
    // Records a mouse press while a run goes on: a press and its release may both come and go
    // between two looks at the buttons.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void SetPlotSwitch(bool PlotSwitches::*field, bool on);

    Window1();
    void BuildControls();
    void PlaceControls();
    // The run stops where it stands, however it ends: its job and its timer off, and the items it
    // locked free again. What closes a run (its last frame, the log, the tables) is CloseRun's.
    void StopRunWhereItStands();
    void CloseRun();
    // A mouse button has been pressed anywhere in the program since the run started, or is down.
    bool MousePressedInRun() const;
    // The run's status line in TextField3, fitted to the field's width again on every resize.
    void ShowRunStatus();
    void FitRunStatus();
    // The pointer's read-out in TextField2 and the drag read-out in TextField1 are seen whole: a
    // field takes the width its text needs beyond its designed one from the fields to its right, and
    // keeps it while the scale stays the same, so that the fields do not shift to and fro as the
    // pointer moves. extra is the field's own share of readoutExtra_.
    void FitReadout(QLineEdit* field, int designedWidth, int& extra);
    // A frame of the model and the view as they stand, numbered next, into the frames' folder.
    void TakeAnimationFrame();
    // Frames are recorded and the run, as it stands, has none yet.
    bool AnimationFrameDue() const;
    // A worker has done with a place to draw frames in: the frames written are looked at, and a run
    // that waits for a free place takes its frame and goes on once there is one, or at once when a
    // tick of the timer has taken that frame meanwhile.
    void AnimationPlaceFreed();
    // The frames written since the last look (all of them once the run is closed): the first that
    // could not be, in a run, is said.
    void ReportAnimationFrames(const std::vector<AnimationFrames::Failure>& failures);
    void ReportPaintFailure(const QString& what);
    // The ad hoc bed being digitized, on the model and the view's vertices.
    BedDigitizing DigitizedBed();

    struct Anchored {
        QWidget* widget;
        QRect rect; // at the window's content size 1200 x 652
        bool left, top, right, bottom;
    };
    std::vector<Anchored> anchored_;
    std::vector<QWidget*> pageControls_[2]; // shown only while their page of TabPanel1 is selected
    CanvasInput* canvasInput_ = nullptr;
    ViewState view_; // the one view state
    // What the grid search and the shell handed the window: each grid-search tick, the launch of a
    // search over a dragged area, and whether a search is set up or going on and whether its form is
    // open (for the menu enabling; until handed, none is).
    std::function<void()> gridSearchTick_;
    std::function<void()> launchGridSearch_;
    std::function<bool()> gridSearchAlive_;
    std::function<bool()> gridSearchFormOpen_;
    bool& StopNow = forwardRun.StopNow;
    PlotScene scene_;
    bool runGoing_ = false;
    bool runPressed_ = false;        // a mouse press since the run started
    Integer runFrameAt_ = -1;        // the run's increment of its last frame; -1 before the first
    bool runAwaitsPlace_ = false;    // the run job waits for a place to draw its frame in
    Integer runPointsAtGiveWay_ = 0; // the points the run had moved as its job last gave way
    // Pixels the pointer's read-out (TextField2) and the drag read-out (TextField1) take beyond their
    // designed widths, at the scale they were taken at.
    struct ReadoutExtra {
        double scale = 0.0;
        int position = 0;
        int drag = 0;
    } readoutExtra_;
    bool frameFailureReported_ = false;
    QString lastPaintFailure_;
    QString runStatus_; // the whole status line; TextField3 may show it shortened
};

} // namespace ostrel

#include "ui/main/Window1.h"

#include "gridsearch/GridSearchState.h"
#include "io/SaveFile.h"
#include "model/MouseDrawing.h"
#include "model/NumberFormat.h"
#include "model/Platform.h"
#include "session/InfoTables.h"
#include "session/MenuTable.h"
#include "session/RunLog.h"
#include "ui/main/ListBox.h"
#include "ui/main/MenuItems.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/PlotRenderer.h"
#include "ui/main/PlotSwitchSync.h"
#include "ui/platform/FormControls.h"
#include "ui/platform/GuardedTextEdit.h"

#include <QAction>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>

namespace ostrel {

namespace {

// The window's content size as designed; controls keep their distances from the anchored edges.
constexpr int kContentWidth = 1200;
constexpr int kContentHeight = 652;
// A one-line field's inner margins, both sides, and its text cursor.
constexpr int kLineEditMargins = 6;
// The designed widths of the pointer's read-out and of the drag read-out.
constexpr int kPositionReadoutWidth = 165;
constexpr int kDragReadoutWidth = 253;

// The run's job gives way after this long, and after this many points moved (some 0.2 ms' work),
// whichever comes first, or after the increment under way when that takes longer.
constexpr auto kRunSlice = std::chrono::microseconds(250);
constexpr Integer kRunSlicePoints = 8192;

Window1* theWindow = nullptr;

// The window's content: lays the controls out again whenever its size changes.
class ContentArea : public QWidget {
public:
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (resized)
            resized();
    }
};

QFrame* MakeSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setRange(0, 100);
    bar->setValue(50);
    bar->setSingleStep(1);
    bar->setPageStep(20);
    bar->setTracking(true);
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

bool MouseButtonDown() {
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

// The room a one-line field of the given width has for its text.
int TextRoom(const QLineEdit* field, int width) {
    const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
    return width - 2 * frame - kLineEditMargins;
}

bool IsMousePress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::NonClientAreaMouseButtonPress || type == QEvent::NonClientAreaMouseButtonDblClick;
}

} // namespace

Window1& Window1::Instance() {
    if (!theWindow) {
        theWindow = new Window1; // lives until the program ends
        theWindow->show();
    }
    return *theWindow;
}

Window1* Window1::Existing() {
    return theWindow;
}

Window1::Window1() {
    setWindowTitle("Untitled");
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    auto* content = new ContentArea;
    content->resize(kContentWidth, kContentHeight);
    setCentralWidget(content);
    BuildControls();
    content->resized = [this] { PlaceControls(); };
    resize(kContentWidth, kContentHeight);
    ListboxBeds_Open();
    ListboxStrain_Open();
    TabPanel1->setCurrentIndex(0);
}

void Window1::BuildControls() {
    QWidget* c = centralWidget();
    enum Page { CrossSection = 0, Info = 1, None = 2 };
    // Positions are in the window's content, for controls on a page as for the others.
    auto place = [&](QWidget* w, QRect rect, const char* anchors, Page page) {
        const QString a = QString::fromLatin1(anchors);
        w->setGeometry(rect);
        anchored_.push_back({w, rect, a.contains('L'), a.contains('T'), a.contains('R'), a.contains('B')});
        if (page != None)
            pageControls_[page].push_back(w);
    };

    TabPanel1 = new QTabWidget(c);
    TabPanel1->addTab(new QWidget, "Cross Section");
    TabPanel1->addTab(new QWidget, "Info");
    place(TabPanel1, {20, 8, 1160, 624}, "LTRB", None);

    Separator3 = MakeSeparator(c);
    place(Separator3, {710, 294, 16, 20}, "TR", Info);
    Separator1 = MakeSeparator(c);
    place(Separator1, {875, 294, 16, 20}, "TR", Info);
    Separator2 = MakeSeparator(c);
    place(Separator2, {1039, 294, 16, 20}, "TR", Info);

    TextField1 = new QLineEdit(c);
    TextField1->setAttribute(Qt::WA_MacShowFocusRect, false);
    place(TextField1, {188, 610, kDragReadoutWidth, 21}, "LB", CrossSection);

    Canvas1 = new PlotCanvas(*this, c);
    place(Canvas1, {21, 43, 1158, 565}, "LTRB", CrossSection);
    ScrollBarY = MakeScrollBar(c, Qt::Vertical);
    place(ScrollBarY, {1163, 43, 16, 549}, "TRB", CrossSection);
    ScrollBarX = MakeScrollBar(c, Qt::Horizontal);
    place(ScrollBarX, {21, 592, 1142, 16}, "LRB", CrossSection);
    Rectangle1 = new QFrame(c);
    Rectangle1->setStyleSheet("QFrame { background: #FBFBFB; border: 1px solid white; }");
    place(Rectangle1, {1164, 592, 15, 16}, "RB", CrossSection);

    ListboxBeds = new ListBox({"No.", "# vert", "1st vert", "Last vert", "Length", "Area", "Ave Dip"}, c);
    ListboxBeds->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    place(ListboxBeds, {578, 68, 601, 180}, "TR", Info);

    TextField2 = new QLineEdit(c);
    place(TextField2, {20, 610, kPositionReadoutWidth, 21}, "LB", CrossSection);
    TextField3 = new QLineEdit(c);
    TextField3->setAlignment(Qt::AlignRight);
    TextField3->setAttribute(Qt::WA_MacShowFocusRect, false);
    place(TextField3, {444, 610, 736, 21}, "LRB", CrossSection);

    ListboxStrain = new ListBox(
        {"No.", "X", "Y", "Length", "Stretch", "Orient", "Length", "Stretch", "Orient", "LNFE 1", "LNFE 2"},
        c);
    QFont small = ListboxStrain->font();
    small.setPixelSize(11);
    ListboxStrain->setFont(small);
    ListboxStrain->SetColumnWidths("5%, 9.5%, 9.5%, 9.5%, 9.5%, 9.5%, 9.5%, 9.5%, 9.5%, 9.5%, 9.5%");
    ListboxStrain->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListboxStrain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(ListboxStrain, {578, 315, 601, 316}, "TRB", Info);

    Label1 = MakeLabel(c, "Axis 1", QRect(), {.align = Qt::AlignHCenter | Qt::AlignVCenter});
    place(Label1, {766, 292, 100, 20}, "TR", Info);
    Label2 = MakeLabel(c, "Axis 3", QRect(), {.align = Qt::AlignHCenter | Qt::AlignVCenter});
    place(Label2, {925, 292, 100, 20}, "TR", Info);
    Label3 = MakeLabel(c, "Bedding Info", QRect(), {.align = Qt::AlignLeft | Qt::AlignVCenter, .bold = true});
    place(Label3, {578, 44, 100, 20}, "TR", Info);
    Label4 = MakeLabel(c, "Strain Info", QRect(), {.align = Qt::AlignLeft | Qt::AlignVCenter, .bold = true});
    place(Label4, {578, 270, 100, 20}, "TR", Info);

    GroupBox1 = new QGroupBox("History", c);
    QFont bold = GroupBox1->font();
    bold.setBold(true);
    GroupBox1->setFont(bold);
    place(GroupBox1, {20, 45, 550, 587}, "LTRB", Info);
    TextArea1 = new GuardedTextEdit(c);
    TextArea1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextArea1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TextArea1->setAcceptRichText(false);
    TextArea1->setTextColor(Qt::black);
    TextArea1->setStyleSheet("QTextEdit { color: black; background: white; }");
    place(TextArea1, {20, 61, 550, 273}, "LTRB", Info);
    GridSearchListbox = new ListBox({"Run", "Param", "Best", "Min", "Max", "Step"}, c);
    GridSearchListbox->SetColumnWidths("10%, 20%, 17.5%, 17.5%, 17.5%, 17.5%");
    GridSearchListbox->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    place(GridSearchListbox, {20, 373, 550, 259}, "LRB", Info);
    Label5 = MakeLabel(c, "Grid Search", QRect(), {.align = Qt::AlignLeft | Qt::AlignVCenter, .bold = true});
    place(Label5, {29, 346, 100, 20}, "LB", Info);

    Thread_Run = new CooperativeThread(this, kRunSlice);
    Timer_Run = new QTimer(this);
    Timer_Run->setInterval(50);

    Label6 = MakeLabel(c, "animation recording on", QRect(),
                       {.align = Qt::AlignLeft | Qt::AlignVCenter, .bold = true});
    QFont labelFont = Label6->font();
    labelFont.setPixelSize(10);
    Label6->setFont(labelFont);
    Label6->setStyleSheet("QLabel { color: #FF0000; }");
    // Its designed width holds the text only in the font it was designed with: it grows to its text.
    const QSize text = Label6->sizeHint();
    place(Label6, {20, 636, std::max(129, text.width()), std::max(14, text.height())}, "LB", None);
    Label6->hide();

    Thread_GridSearch = new CooperativeThread(this);
    Timer_GridSearch = new QTimer(this);
    Timer_GridSearch->setInterval(500);

    // Event bindings.
    connect(ScrollBarY, &QScrollBar::valueChanged, this, [this] { ScrollBarY_ValueChanged(); });
    connect(ScrollBarX, &QScrollBar::valueChanged, this, [this] { ScrollBarX_ValueChanged(); });
    ListboxBeds->change = [this] { ListboxBeds_Change(); };
    ListboxStrain->change = [this] { ListboxStrain_Change(); };
    connect(ListboxBeds->Model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                if (roles.contains(Qt::CheckStateRole))
                    ListboxBeds_CheckChanged(from.row(), to.row());
            });
    ListboxBeds->cellBackgroundPaint = [this](QPainter& g, int row, int column, const QRect& cell) {
        return ListboxBeds_CellBackgroundPaint(g, row, column, cell);
    };
    ListboxStrain->cellBackgroundPaint = [this](QPainter& g, int row, int column, const QRect& cell) {
        return ListboxStrain_CellBackgroundPaint(g, row, column, cell);
    };
    GridSearchListbox->cellBackgroundPaint = [this](QPainter& g, int row, int column, const QRect& cell) {
        return GridSearchListbox_CellBackgroundPaint(g, row, column, cell);
    };
    connect(TextField2, &QLineEdit::textChanged, this,
            [this] { FitReadout(TextField2, kPositionReadoutWidth, readoutExtra_.position); });
    connect(TextField1, &QLineEdit::textChanged, this,
            [this] { FitReadout(TextField1, kDragReadoutWidth, readoutExtra_.drag); });
    connect(Timer_Run, &QTimer::timeout, this, [this] { Timer_Run_Action(); });
    // However the program is asked to end, before the application and the program's statics go.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { EndRunForQuit(); });
    animationFrames.PlaceFreed = [this] { AnimationPlaceFreed(); };
    // A press anywhere in the program stops a run, however soon it is let go.
    qApp->installEventFilter(this);
    connect(Timer_GridSearch, &QTimer::timeout, this, [this] { Timer_GridSearch_Action(); });
    connect(TabPanel1, &QTabWidget::currentChanged, this, [this](int page) {
        // A table that loses the focus by being hidden would move its current cell on, as Tab does,
        // and select that row alone: the markers selected in the strain table would be lost.
        for (QWidget* w : pageControls_[1 - page])
            if (w->hasFocus())
                w->clearFocus();
        for (int p = 0; p < 2; ++p)
            for (QWidget* w : pageControls_[p])
                w->setVisible(p == page);
    });
    for (QWidget* w : pageControls_[1])
        w->hide();
    Timer_GridSearch->start();
}

void Window1::PlaceControls() {
    const int dw = centralWidget()->width() - kContentWidth;
    const int dh = centralWidget()->height() - kContentHeight;
    for (const Anchored& a : anchored_) {
        QRect r = a.rect;
        if (a.left && a.right)
            r.setWidth(r.width() + dw);
        else if (a.right)
            r.moveLeft(r.left() + dw);
        if (a.top && a.bottom)
            r.setHeight(r.height() + dh);
        else if (a.bottom)
            r.moveTop(r.top() + dh);
        a.widget->setGeometry(r);
    }
    // The room the pointer's read-out takes beyond its own width moves the drag read-out to the right,
    // and both read-outs' room narrows the status line, within the row the three share.
    const QRect status = TextField3->geometry();
    const QRect drag = TextField1->geometry();
    const int room = std::max(0, status.right() - drag.right());
    const int position = std::clamp(readoutExtra_.position, 0, room);
    const int dragged = std::clamp(readoutExtra_.drag, 0, room - position);
    if (position + dragged > 0) {
        TextField2->resize(TextField2->width() + position, TextField2->height());
        TextField1->setGeometry(drag.adjusted(position, 0, position + dragged, 0));
        TextField3->setGeometry(status.adjusted(position + dragged, 0, 0, 0));
    }
    RecordCanvasSize();
    FitRunStatus();
}

void Window1::InstallMenuBar(QMenuBar* bar) {
    const QSize content = centralWidget()->size();
    setMenuBar(bar);
    bar->setVisible(true);
    resize(content.width(), content.height() + bar->sizeHint().height());
}

// ---- small handlers ----------------------------------------------------------------------------

void Window1::ScrollBarY_ValueChanged() {
    Canvas1->update();
}
void Window1::ScrollBarX_ValueChanged() {
    Canvas1->update();
}
void Window1::ListboxBeds_Change() {
    Canvas1->update();
}

void Window1::ListboxBeds_CheckChanged(int first, int last) {
    std::vector<BedTableCheck> rows;
    for (int r = first; r <= last; ++r)
        rows.push_back({ListboxBeds->Cell(r, 0), ListboxBeds->CellCheck(r) == Qt::Checked});
    CopyBedTableChecks(GlobalModule, rows);
    Canvas1->update();
}

void Window1::ListboxStrain_Change() {
    std::vector<StrainTableSelection> rows;
    for (int r = 0; r < ListboxStrain->ListCount(); ++r)
        rows.push_back({ListboxStrain->Cell(r, 0), ListboxStrain->Selected(r)});
    CopyStrainTableSelection(GlobalModule, rows);
    Canvas1->update();
}

void Window1::ListboxBeds_Open() {
    ListboxBeds->SetColumnWidths("10%, 10%, 20%, 20%, 14%, 14%, 12%");
    ListboxBeds->SetCheckColumn(0);
}

void Window1::ListboxStrain_Open() {}

bool Window1::ListboxBeds_CellBackgroundPaint(QPainter& g, int row, int, const QRect& cell) {
    g.fillRect(cell, ListRowShade(row));
    return false;
}

bool Window1::ListboxStrain_CellBackgroundPaint(QPainter& g, int row, int column, const QRect& cell) {
    return ListboxBeds_CellBackgroundPaint(g, row, column, cell);
}

bool Window1::GridSearchListbox_CellBackgroundPaint(QPainter& g, int row, int column, const QRect& cell) {
    return ListboxBeds_CellBackgroundPaint(g, row, column, cell);
}

// ---- the canvas --------------------------------------------------------------------------------

void Window1::UpdateScrollOffsets() {
    view_.dy = ScrollOffset(view_.DrawingAreaDim, Canvas1->height(), ScrollBarX->height(),
                            ScrollBarY->value(), view_.dy);
    view_.dx = ScrollOffset(view_.DrawingAreaDim, Canvas1->width(), ScrollBarY->width(), ScrollBarX->value(),
                            view_.dx);
}

void Window1::RecordCanvasSize() {
    view_.canvasWidth = Canvas1->width();
    view_.canvasHeight = Canvas1->height();
}

const ViewState& Window1::View() const {
    return view_;
}

void Window1::PressAt(int x, int y) {
    view_.Xdown = x;
    view_.Ydown = y;
}

void Window1::DragAt(int x, int y) {
    view_.Xnow = x;
    view_.Ynow = y;
    view_.draggingMouse = true;
}

void Window1::EndMouseDrag() {
    view_.draggingMouse = false;
}

void Window1::SetDrawingFault(bool on) {
    view_.DrawingMBfault = on;
    if (!on)
        view_.faultDrawingRecords.clear();
    Event_EnableMenuItems(); // the items the drawing locks, shown so at once
}

void Window1::FinishFaultDrawing() {
    const QStringList records = view_.faultDrawingRecords;
    SetDrawingFault(false);
    for (const QString& title : records)
        theResult(title);
}

void Window1::StartBedDrawing() {
    view_.nTempVert = 0;
    view_.ngap = 0;
    view_.DrawingBedWithMouse = true;
}

void Window1::EndBedDrawing() {
    view_.DrawingBedWithMouse = false;
}

void Window1::SetShowDefBedNumbers(bool on) {
    view_.ShowDefBedNumbers = on;
}

void Window1::SetPicture(const PictureShape& pix) {
    view_.pix = pix;
}

void Window1::SetPictureOpacity(double opacity) {
    if (!view_.pix.IsNull())
        view_.pix.opacity = opacity;
}

void Window1::ArmPictureDrag() {
    view_.draggingScan = true;
}

void Window1::GrabPicture() {
    view_.pixOldX = static_cast<int>(std::trunc(view_.pix.X));
    view_.pixOldY = static_cast<int>(std::trunc(view_.pix.Y));
}

void Window1::MovePictureTo(int x, int y) {
    // The offset is the pointer's own displacement in pixels, so the grabbed point of the picture
    // stays under the pointer whatever the model scale.
    view_.scanXoffset = x - view_.Xdown;
    view_.scanYoffset = y - view_.Ydown;
    view_.pix.X = view_.pixOldX + view_.scanXoffset;
    view_.pix.Y = view_.pixOldY + view_.scanYoffset;
}

void Window1::ReleasePicture() {
    view_.draggingScan = false;
    view_.scanXoffset = 0.0;
    view_.scanYoffset = 0.0;
}

void Window1::SetUseSame(bool on) {
    view_.useSame = on;
}

void Window1::StartAnimationFrames(const QString& folder) {
    view_.frameNo = 0;
    view_.fmov = folder;
}

void Window1::EndAnimationFrames() {
    ReportAnimationFrames(animationFrames.End());
}

BedDigitizing Window1::DigitizedBed() {
    return {GlobalModule, view_.tempVert, view_.nTempVert, view_.gapIndex, view_.ngap};
}

void Window1::PressBedVertex(Vertex D, bool gap) {
    DigitizedBed().Press(D, gap);
}

void Window1::DragBedVertex(Vertex P) {
    DigitizedBed().Drag(P);
}

DrawingStep Window1::ReleaseBedVertex(Vertex R) {
    return DigitizedBed().Release(R);
}

void Window1::DoubleClickBed() {
    DigitizedBed().DoubleClick();
}

void Window1::SetGridSearchHooks(std::function<bool()> alive, std::function<void()> launch,
                                 std::function<bool()> formOpen) {
    gridSearchAlive_ = std::move(alive);
    launchGridSearch_ = std::move(launch);
    gridSearchFormOpen_ = std::move(formOpen);
}

void Window1::SetGridSearchTick(std::function<void()> tick) {
    gridSearchTick_ = std::move(tick);
}

bool Window1::LaunchGridSearch() {
    if (!launchGridSearch_)
        return false;
    launchGridSearch_();
    return true;
}

void Window1::FrameFromFirstRamp() {
    kinematics.FrameFromFirstRamp();
}

void Window1::ResetView() {
    view_ = ViewState();
    RecordCanvasSize();
    ShowPlotSwitches();
}

void Window1::Canvas1_Paint(QPainter& g) {
    const int width = Canvas1->width();
    const int height = Canvas1->height();
    const qint64 start = QDeadlineTimer::current().deadlineNSecs();
    try {
        UpdateScrollOffsets();
        // The plot and the picture under it, from the one view state as the figures read it.
        const ViewState& state = View();
        const PlotView view =
            PlotViewOf(state, Grid_Search.draggingMouseForGridSearch, Grid_Search.Automate.rectRegion);
        BuildPlot(GlobalModule, DefaultsModule, state.switches, view, scene_);
        const PictureShape& pix = state.pix;
        PaintPlotScene(g, scene_, pix.IsNull() ? nullptr : &pix, state.dx, state.dy, width, height);
        lastPaintFailure_.clear();
    } catch (const std::exception& e) {
        g.fillRect(QRect(0, 0, width, height), Qt::white);
        ReportPaintFailure(FailureText(e));
    }
    canvasPace.Painted(start, QDeadlineTimer::current().deadlineNSecs());
}

void Window1::ReportPaintFailure(const QString& what) {
    // A paint that fails fails again on the next paint: say it once, and not from inside the paint.
    if (what == lastPaintFailure_)
        return;
    lastPaintFailure_ = what;
    QTimer::singleShot(0, this, [what] { Platform().MsgBox("The plot cannot be drawn: " + what); });
}

bool Window1::Canvas1_MouseDown(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    return canvasInput_ ? canvasInput_->MouseDown(x, y, button, modifiers) : true;
}

void Window1::Canvas1_MouseDrag(int x, int y) {
    if (canvasInput_)
        canvasInput_->MouseDrag(x, y);
}

void Window1::Canvas1_MouseEnter() {
    if (canvasInput_)
        canvasInput_->MouseEnter();
}

void Window1::Canvas1_MouseMove(int x, int y) {
    if (canvasInput_)
        canvasInput_->MouseMove(x, y);
}

bool Window1::Canvas1_KeyDown(const QString& key, int qtKey, Qt::KeyboardModifiers modifiers) {
    return canvasInput_ && canvasInput_->KeyDown(key, qtKey, modifiers);
}

void Window1::Canvas1_MouseUp(int x, int y) {
    if (canvasInput_)
        canvasInput_->MouseUp(x, y);
}

bool Window1::Canvas1_MouseWheel(int x, int y, int deltaX, int deltaY) {
    return canvasInput_ && canvasInput_->MouseWheel(x, y, deltaX, deltaY);
}

void Window1::Canvas1_DoubleClick(int x, int y) {
    if (canvasInput_)
        canvasInput_->DoubleClick(x, y);
}

// ---- tables and log ----------------------------------------------------------------------------

void Window1::FillBedsListBox() {
    // Every row is computed before the table changes, so a failure leaves the table as it was.
    const std::vector<BedTableRow> rows = BedTableRows(GlobalModule);
    std::vector<QStringList> cells;
    std::vector<Qt::CheckState> checks;
    std::vector<bool> selected;
    cells.reserve(rows.size());
    for (const BedTableRow& row : rows) {
        cells.emplace_back(QStringList(row.cells.begin(), row.cells.end()));
        checks.push_back(row.checked ? Qt::Checked : Qt::Unchecked);
        selected.push_back(row.selected);
    }
    ListboxBeds->Model()->SetRows(std::move(cells), std::move(checks));
    ListboxBeds->SetSelectedRows(selected);
}

void Window1::FillStrainListBox() {
    const std::vector<StrainTableRow> rows = StrainTableRows(GlobalModule);
    std::vector<QStringList> cells;
    std::vector<bool> selected;
    cells.reserve(rows.size());
    for (const StrainTableRow& row : rows) {
        cells.emplace_back(QStringList(row.cells.begin(), row.cells.end()));
        selected.push_back(row.selected);
    }
    ListboxStrain->Model()->SetRows(std::move(cells));
    ListboxStrain->SetSelectedRows(selected);
}

void Window1::theResultOnceDrawn(const QString& title) {
    // Before the drawing ends the fault holds placeholders: no tip, no ramp angle.
    if (view_.DrawingMBfault)
        view_.faultDrawingRecords << title;
    else
        theResult(title);
}

void Window1::theResult(const QString& title) {
    const RunLogRecord record = MakeRunLogRecord(GlobalModule, title, QDateTime::currentDateTime());
    QTextCursor cursor(TextArea1->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat plain;
    plain.setForeground(Qt::black);
    QTextCharFormat header = plain;
    header.setFontWeight(QFont::Bold);
    header.setFontUnderline(true);
    header.setForeground(ToQColor(kRunLogHeaderColor));
    const qsizetype end = record.headerStart + record.headerLength;
    cursor.insertText(record.text.left(record.headerStart), plain);
    if (record.headerLength > 0)
        cursor.insertText(record.text.mid(record.headerStart, record.headerLength), header);
    cursor.insertText(record.text.mid(end), plain);
}

// ---- the forward run ---------------------------------------------------------------------------

void Window1::StartRun() {
    if (!Timer_Run->isActive())
        Timer_Run->start();
    if (runGoing_)
        return;
    runGoing_ = true;
    runPressed_ = false;
    runFrameAt_ = -1;
    runAwaitsPlace_ = false;
    runPointsAtGiveWay_ = 0;
    frameFailureReported_ = false;
    // Locked at once: a shortcut or the accessibility bus may reach an item before a menu opens.
    Event_EnableMenuItems();
    forwardRun.MouseDown = [this] { return MousePressedInRun(); };
    try {
        forwardRun.Start();
        // A recorded run begins with the model as it stands before its first increment.
        if (AnimationFrameDue())
            TakeAnimationFrame();
    } catch (...) {
        StopRunWhereItStands();
        throw;
    }
    Thread_Run->Start([this] { return Thread_Run_Run(); });
}

void Window1::StopRun() {
    StopNow = true;
}

void Window1::EndRunForQuit() {
    // No frame is added, nor the run's end logged: the frames taken are all written, so that those
    // on disk are numbered without a gap.
    if (runGoing_)
        StopRunWhereItStands();
    EndAnimationFrames();
}

void Window1::EndFramesAtExit() {
    animationFrames.End();
}

void Window1::StopRunWhereItStands() {
    Timer_Run->stop();
    Thread_Run->Stop();
    runGoing_ = false;
    runAwaitsPlace_ = false;
    Event_EnableMenuItems();
}

bool Window1::MousePressedInRun() const {
    return runPressed_ || MouseButtonDown();
}

bool Window1::eventFilter(QObject* watched, QEvent* event) {
    if (runGoing_ && IsMousePress(event->type()))
        runPressed_ = true;
    return QMainWindow::eventFilter(watched, event);
}

bool Window1::Thread_Run_Run() {
    try {
        if (!forwardRun.Step())
            return false;
        if (forwardRun.DisplayDue()) {
            // While frames are recorded each display increment is one.
            if (AnimationFrameDue()) {
                if (!animationFrames.PlaceFree()) {
                    runAwaitsPlace_ = true;
                    return false;
                }
                TakeAnimationFrame();
            }
            // The interface repaints, and hears the mouse and the keys, before the run goes on.
            Thread_Run->Yield();
            runPointsAtGiveWay_ = forwardRun.PointsMoved();
        } else if (forwardRun.PointsMoved() - runPointsAtGiveWay_ >= kRunSlicePoints) {
            // However fast the machine, a slice is short.
            Thread_Run->Yield();
            runPointsAtGiveWay_ = forwardRun.PointsMoved();
        }
        return true;
    } catch (...) {
        StopNow = true; // the run cannot go on; the timer closes it
        throw;
    }
}

void Window1::Timer_Run_Action() {
    try {
        // A run job that has ended, at its total or on a failure, has set the stop request; one
        // dropped without it, but for one that waits for a place to draw its frame in, ends the run
        // as well.
        if (MousePressedInRun() || !(Thread_Run->IsRunning() || runAwaitsPlace_))
            StopNow = true;
        // Each step of the run job is a whole increment: between two of them, where every tick
        // falls, the run may be closed.
        if (StopNow)
            CloseRun();
        ShowRunStatus();
        // A large model paints for longer than it takes increments: the fold grows on the canvas at
        // the pace its paints allow, and the run at its own.
        if (!runGoing_ || canvasPace.Due(QDeadlineTimer::current().deadlineNSecs()))
            Canvas1->update();
        if (runGoing_) {
            ReportAnimationFrames(animationFrames.Collect());
            // Between display increments the clock adds a frame of the run as it stands, once the
            // frames before have rested for their pace: saving them takes a small share of the run.
            if (AnimationFrameDue() && animationFrames.Idle() &&
                animationFrames.pace.Due(animationFrames.Clock()))
                TakeAnimationFrame();
        }
    } catch (const std::exception& e) {
        StopRunWhereItStands();
        Platform().MsgBox(QString("The run stopped on an internal error: ") + FailureText(e));
    }
}

void Window1::Refresh(unsigned what) {
    if (what & RefreshBedTable)
        FillBedsListBox();
    if (what & RefreshStrainTable)
        FillStrainListBox();
    if (what & RefreshEnabling)
        Event_EnableMenuItems();
    if (what & RefreshStatus)
        ShowRunStatus();
    if (what & RefreshRepaint)
        Canvas1->update();
}

void Window1::ShowRunStatus() {
    runStatus_ = RunStatusLine(GlobalModule);
    FitRunStatus();
}

void Window1::FitRunStatus() {
    if (!TextField3)
        return;
    // A field narrower than the line shows its beginning, where the ramp angle stands, and ends it
    // with an ellipsis; the whole line is in the tip.
    const int room = TextRoom(TextField3, TextField3->width());
    const QString shown = TextField3->fontMetrics().elidedText(runStatus_, Qt::ElideRight, room);
    if (TextField3->text() != shown)
        TextField3->setText(shown);
    TextField3->setCursorPosition(0);
    TextField3->setToolTip(runStatus_);
}

void Window1::FitReadout(QLineEdit* field, int designedWidth, int& extra) {
    // The numbers take as many places as the scale gives a length, so the text is longest at the
    // smallest and the largest scales; the room taken for one scale serves the next texts.
    const ReadoutExtra taken = readoutExtra_;
    if (GlobalModule.scale != readoutExtra_.scale)
        readoutExtra_ = {.scale = GlobalModule.scale};
    const int advance = field->fontMetrics().horizontalAdvance(field->text());
    extra = std::max(extra, advance - TextRoom(field, designedWidth));
    if (readoutExtra_.position != taken.position || readoutExtra_.drag != taken.drag)
        PlaceControls();
    // A window too narrow for the whole text shows its start, where the first quantity stands.
    if (advance > TextRoom(field, field->width()))
        field->setCursorPosition(0);
}

void Window1::CloseRun() {
    StopRunWhereItStands();
    // A recorded run ends on a frame of where it ended, and is closed once its frames are written.
    if (AnimationFrameDue())
        TakeAnimationFrame();
    const std::vector<AnimationFrames::Failure> frameFailures = animationFrames.Finish();
    // The memory the frames were drawn in is kept for the next run while recording goes on.
    if (!GlobalModule.SvAnimation)
        animationFrames.Release();
    theResult("End of Run");
    // The strain table changes only where the run computed strain.
    const bool strain = GlobalModule.n_ellipse >= 1 && GlobalModule.calcStrain;
    Refresh(strain ? RefreshAll : RefreshAll & ~RefreshStrainTable);
    ReportAnimationFrames(frameFailures);
}

void Window1::TakeAnimationFrame() {
    ++view_.frameNo;
    const QString path = QDir(view_.fmov).filePath("Pic" + QString::number(view_.frameNo) + ".jpg");
    // The plot as a paint now draws it, scrolled as the canvas is.
    UpdateScrollOffsets();
    animationFrames.Take(GlobalModule, DefaultsModule, view_, Grid_Search.draggingMouseForGridSearch,
                         Grid_Search.Automate.rectRegion, Canvas1->width(), Canvas1->height(), path,
                         scene_.group.size());
    runFrameAt_ = forwardRun.Counter();
}

bool Window1::AnimationFrameDue() const {
    return GlobalModule.SvAnimation && forwardRun.Counter() != runFrameAt_;
}

void Window1::AnimationPlaceFreed() {
    if (!runGoing_)
        return;
    // A frame is seen written as soon as it is, which the frames' pace counts from.
    ReportAnimationFrames(animationFrames.Collect());
    if (!runAwaitsPlace_)
        return;
    // A tick of the timer may have taken the frame the run waits for meanwhile: the run goes on
    // without another.
    const bool frameDue = AnimationFrameDue();
    if (frameDue && !animationFrames.PlaceFree())
        return;
    runAwaitsPlace_ = false;
    if (frameDue)
        TakeAnimationFrame();
    Thread_Run->Start([this] { return Thread_Run_Run(); });
}

void Window1::ReportAnimationFrames(const std::vector<AnimationFrames::Failure>& failures) {
    if (failures.empty() || frameFailureReported_)
        return;
    // Said once per run: the run itself goes on.
    frameFailureReported_ = true;
    Platform().MsgBox(AnimationFrameNotSavedMessage(failures.front().path, failures.front().reason));
}

// ---- the menu bar's items ------------------------------------------------------------------------

QAction* Window1::MenuItem(const QString& name) const {
    return ostrel::MenuItem(name);
}
void Window1::Event_EnableMenuItems() {
    const bool searchAlive = gridSearchAlive_ && gridSearchAlive_();
    const bool searchFormOpen = gridSearchFormOpen_ && gridSearchFormOpen_();
    for (const auto& [name, enabled] :
         MenuEnabledStates(GlobalModule, RunGoing(), searchAlive, searchFormOpen, view_.DrawingMBfault))
        if (QAction* item = MenuItem(name))
            item->setEnabled(enabled);
}

QString Window1::ItemLockRefusal(const QString& item) const {
    return ostrel::ItemLockRefusal(item, RunGoing(), gridSearchAlive_ && gridSearchAlive_(),
                                   gridSearchFormOpen_ && gridSearchFormOpen_(), view_.DrawingMBfault);
}

bool Window1::RefuseLockedCommit(const QString& item) {
    const QString refusal = ItemLockRefusal(item);
    if (refusal.isEmpty())
        return false;
    Platform().MsgBox(refusal);
    return true;
}

void Window1::Timer_GridSearch_Action() {
    if (gridSearchTick_)
        gridSearchTick_();
}

} // namespace ostrel

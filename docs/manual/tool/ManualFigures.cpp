#include "ManualFigures.h"

#include "model/ForwardRun.h"
#include "model/Kinematics.h"
#include "model/ModelState.h"
#include "model/NumberFormat.h"
#include "ui/gridsearch/GridSearchLaunch.h"
#include "ui/gridsearch/GridSearchWindow.h"
#include "ui/main/ListBox.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/shell/App.h"
#include "ui/shell/MenuBar1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QTextEdit>

namespace ostrel::manual {

namespace {

bool Save(const QImage& image, const QString& folder, const QString& name, QString* error) {
    if (!image.isNull() && image.save(QDir(folder).filePath(name), "PNG"))
        return true;
    if (error)
        *error = "could not write " + QDir(folder).filePath(name);
    return false;
}

// The canvas as a PNG under name, and as a QPicture (the same drawing kept as vectors and text)
// under name with ".pic" for its extension.
bool SaveCanvas(const QString& folder, const QString& name, QString* error) {
    if (!Save(GrabCanvas(), folder, name, error))
        return false;
    const QString vector = QFileInfo(name).completeBaseName() + ".pic";
    if (RecordCanvas().save(QDir(folder).filePath(vector)))
        return true;
    if (error)
        *error = "could not write " + QDir(folder).filePath(vector);
    return false;
}

void RunToEnd(Window1& window) {
    window.forwardRun.Start();
    window.forwardRun.RunToEnd();
    window.Refresh();
}

void Choose(const char* item) {
    MenuBar1::Instance().Choose(QString::fromLatin1(item));
}

// The default model run forward with a slip increment of 1 and its fourth bed taken as the one ad
// hoc bed; then a small search over ramp, P/S and trishear angle with the tip fixed, started from
// the parameter form as a user would. Writes the report the search puts into the run log.
bool WriteSearchReport(const QString& path, QString* error) {
    Window1& window = Window1::Instance();
    ModelState m;
    m.SetDefaultValues(DefaultsModule, window.Canvas1->height());
    m.slipIncr(1) = 1.0;
    Kinematics kinematics(m);
    ForwardRun run(m, kinematics);
    run.Start();
    run.RunToEnd();
    m.nDbeds = 1;
    m.dbeds = true;
    m.dBed(1).nVert = m.bed(4).nVert;
    for (Integer k = 1; k <= m.bed(4).nVert; ++k)
        m.defBeds(1, k) = m.beds(4, k);
    GlobalModule = m;
    const QString tipX = Str(m.XmodXscr(m.xyf(m.nr + 1).x));
    const QString tipY = Str(m.YmodYscr(m.xyf(m.nr + 1).y));

    Choose("RestoreGridSearchParams");
    GridSearchWindow* form = GridSearchWindow::Existing();
    if (!form) {
        *error = "the grid-search form did not open";
        return false;
    }
    const std::pair<QLineEdit*, QString> entries[] = {
        {form->TextField2, "20"},  {form->TextField3, "40"},   {form->TextField4, "10"},
        {form->TextField5, "1"},   {form->TextField6, "2"},    {form->TextField7, "0.5"},
        {form->TextField8, "40"},  {form->TextField9, "80"},   {form->TextField10, "20"},
        {form->TextField11, "0"},  {form->TextField12, "150"}, {form->TextField13, "1"},
        {form->TextField14, tipX}, {form->TextField15, tipX},  {form->TextField16, "1"},
        {form->TextField17, tipY}, {form->TextField18, tipY},
    };
    for (const auto& [field, text] : entries)
        field->setText(text);
    form->PopupMenu1->setCurrentIndex(0);
    const int logStart = window.TextArea1->toPlainText().size();
    form->PushButton1->click();
    QElapsedTimer clock;
    clock.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    while (GridSearchAlive() && clock.elapsed() < 120000);
    const QString report = window.TextArea1->toPlainText().mid(logStart).trimmed();
    if (GridSearchAlive() || report.isEmpty()) {
        *error = "the grid search of the manual did not end with a report";
        return false;
    }
    // The rows the search added to the results table of the Info page, in their columns.
    QString table = "\n\nRun    Param            Best         Min          Max          Step\n";
    ListBox& rows = *window.GridSearchListbox;
    for (int r = 0; r < rows.ListCount(); ++r) {
        QString line = rows.Cell(r, 0).leftJustified(7) + rows.Cell(r, 1).leftJustified(17);
        for (int c = 2; c < 6; ++c)
            line += rows.Cell(r, c).left(11).leftJustified(13);
        table += line.trimmed() + "\n";
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write((report + table).toUtf8()) < 0) {
        *error = "could not write " + path;
        return false;
    }
    return true;
}

} // namespace

QStringList ManualFigureNames() {
    return {"default-model.png", "default-run.png", "strain-markers.png"};
}

QImage GrabCanvas() {
    Window1& window = Window1::Instance();
    QApplication::processEvents();
    return window.Canvas1->grab().toImage();
}

QPicture RecordCanvas() {
    Window1& window = Window1::Instance();
    QApplication::processEvents();
    QPicture picture;
    QPainter painter(&picture);
    const QRect canvas(QPoint(0, 0), window.Canvas1->size());
    painter.setClipRect(canvas);
    window.Canvas1_Paint(painter);
    painter.end();
    picture.setBoundingRect(canvas);
    return picture;
}

bool RenderManualFigures(const QString& folder, QString* error) {
    App& app = App::Instance();
    app.Event_Open();
    Window1& window = Window1::Instance();
    window.show();
    QApplication::processEvents();
    const QStringList names = ManualFigureNames();

    if (!SaveCanvas(folder, names[0], error))
        return false;

    RunToEnd(window);
    if (!SaveCanvas(folder, names[1], error))
        return false;

    // The same fold with its strain ellipses and their lines of no finite elongation.
    Choose("PlotEllipses");
    Choose("PlotLNFEs");
    const bool saved = SaveCanvas(folder, names[2], error);
    Choose("PlotEllipses");
    Choose("PlotLNFEs");
    return saved && WriteSearchReport(QDir(folder).filePath("grid-search-report.txt"), error);
}

} // namespace ostrel::manual

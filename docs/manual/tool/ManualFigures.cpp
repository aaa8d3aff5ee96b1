#include "ManualFigures.h"

#include "model/ModelState.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"
#include "ui/shell/App.h"
#include "ui/shell/MenuBar1.h"

#include <QApplication>
#include <QDir>

namespace ostrel::manual {

namespace {

bool Save(const QImage& image, const QString& folder, const QString& name, QString* error) {
    if (!image.isNull() && image.save(QDir(folder).filePath(name), "PNG"))
        return true;
    if (error)
        *error = "could not write " + QDir(folder).filePath(name);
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

} // namespace

QStringList ManualFigureNames() {
    return {"default-model.png", "default-run.png", "strain-markers.png"};
}

QImage GrabCanvas() {
    Window1& window = Window1::Instance();
    QApplication::processEvents();
    return window.Canvas1->grab().toImage();
}

bool RenderManualFigures(const QString& folder, QString* error) {
    App& app = App::Instance();
    app.Event_Open();
    Window1& window = Window1::Instance();
    window.show();
    QApplication::processEvents();
    const QStringList names = ManualFigureNames();

    if (!Save(GrabCanvas(), folder, names[0], error))
        return false;

    RunToEnd(window);
    if (!Save(GrabCanvas(), folder, names[1], error))
        return false;

    // The same fold with its strain ellipses and their lines of no finite elongation.
    Choose("PlotEllipses");
    Choose("PlotLNFEs");
    const bool saved = Save(GrabCanvas(), folder, names[2], error);
    Choose("PlotEllipses");
    Choose("PlotLNFEs");
    return saved;
}

} // namespace ostrel::manual

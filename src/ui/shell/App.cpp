#include "ui/shell/App.h"

#include <QApplication>
#include <QMainWindow>

namespace ostrel {

int RunApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Untitled");
    window.resize(1000, 700);
    window.show();
    return app.exec();
}

} // namespace ostrel

// A comparison for the start-up benchmark: the main window's form and the
// application theme alone (no settings, history, services, disks or scan). The
// distance from the empty window to this one is what the form itself costs.

#include "app/shell/theme.h"
#include "ui_kestrova.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    applyTheme(&app, false);
    QMainWindow window;
    Ui_KestrovaClass form;
    form.setupUi(&window);
    window.resize(1100, 720);
    window.show();
    return QApplication::exec();
}

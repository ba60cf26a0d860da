// Stands in for a running first instance: "LISTENING" once the guard holds the
// name, then "MSG:<bytes>" per message; "BUSY" when another instance holds it.
// Takes the name the way the program does (a successor start waits for it).
#include "app/shell/restart.h"
#include "app/shell/singleinstanceguard.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    SingleInstanceGuard guard;
    if (!listenAsInstance(guard, 10000)) {
        out << "BUSY" << Qt::endl;
        return 3;
    }
    QObject::connect(&guard, &SingleInstanceGuard::secondaryInstanceMessage, [&](const QByteArray& message) {
        out << "MSG:" << message << Qt::endl;
    });
    out << "LISTENING" << Qt::endl;
    return app.exec();
}

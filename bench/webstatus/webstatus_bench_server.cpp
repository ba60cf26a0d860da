// A status server for load tests: "/status.json" answers a 2 KB document, the
// password "bench" is required ("?key=bench" passes, no credentials gives 401).
// Listens on 127.0.0.1 only and prints "PORT <n>" once it listens.

#include "platform/system/heaptuning.h"
#include "services/webstatus/webstatusserver.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    platform::keepFreedHeapForReuse(); // as the program does at start
    QCoreApplication app(argc, argv);
    QString body = QStringLiteral(R"({"disks":[)");
    for (int i = 0; body.size() < 2000; ++i) {
        body += QStringLiteral(R"({"id":%1,"model":"Bench Disk %1","healthPercent":97,"temperatureC":38},)").arg(i);
    }
    body.chop(1);
    body += QStringLiteral("]}");

    WebStatusServer server;
    server.statusJsonCallback = [body] { return body; };
    server.setPassword(QStringLiteral("bench"));
    QString error;
    if (!server.start(true, 0, &error)) {
        QTextStream(stderr) << "cannot listen: " << error << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "PORT " << server.port() << " BODY " << body.toUtf8().size() << Qt::endl;
    return app.exec();
}

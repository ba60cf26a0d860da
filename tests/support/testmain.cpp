#include "support/proxyvariables.h"
#include "support/testregistry.h"

#include <QApplication>
#include <memory>

// Runs every registered test class; the exit code counts the failed classes.
// "-class Name" runs one class; other arguments go to QTest.
int main(int argc, char* argv[])
{
    // The peers are on loopback: a proxy of the machine never stands between.
    for (const char* name : testsupport::proxyVariableNames())
        qunsetenv(name);
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    QString only;
    const int classArg = int(args.indexOf(QStringLiteral("-class")));
    if (classArg >= 0 && classArg + 1 < args.size()) {
        only = args.at(classArg + 1);
        args.remove(classArg, 2);
    }
    int failed = 0;
    for (const auto& [name, factory] : testsupport::registry()) {
        if (!only.isEmpty() && only != QLatin1String(name))
            continue;
        std::unique_ptr<QObject> test(factory());
        if (QTest::qExec(test.get(), args) != 0)
            ++failed;
    }
    return failed;
}

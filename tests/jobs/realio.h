#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtTest>

// Running the system's own tools (losetup, mkfs, mount, find, df, du) as
// oracles and to build loop devices and file systems for the real I/O tests.
namespace realio {

struct Run {
    int exitCode = -1;
    QByteArray out;
};

inline Run run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return {};
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

inline bool haveTools(const QStringList& tools)
{
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty()
            && QStandardPaths::findExecutable(tool, {QStringLiteral("/sbin"), QStringLiteral("/usr/sbin")}).isEmpty())
            return false;
    return true;
}

// The sum of the sizes that "find -xdev -type f" lists below root.
inline quint64 findFileBytes(const QString& root)
{
    const Run r = run(QStringLiteral("find"), {root, QStringLiteral("-xdev"), QStringLiteral("-type"), QStringLiteral("f"),
                                               QStringLiteral("-printf"), QStringLiteral("%s\n")});
    quint64 sum = 0;
    for (const QByteArray& line : r.out.split('\n'))
        sum += line.toULongLong();
    return sum;
}

// Size and available bytes of the file system holding path, as "df -B1" reports them.
inline QPair<quint64, quint64> dfBytes(const QString& path)
{
    const Run r = run(QStringLiteral("df"), {QStringLiteral("-B1"), QStringLiteral("--output=size,avail"), path});
    const QList<QByteArray> fields = r.out.split('\n').value(1).simplified().split(' ');
    return {fields.value(0).toULongLong(), fields.value(1).toULongLong()};
}

inline void writeFile(const QString& path, qint64 size, char fill = 'x')
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(QByteArray(size, fill)), size);
}

} // namespace realio

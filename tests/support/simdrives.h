#pragma once

#include "platform/sim/simbackend.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

// Builds a simulated backend from inline JSON drive documents (the fixture format
// of tests/fixtures/drives/README.md), for tests that need a drive of their own.
namespace testsupport {

inline platform::SimDriveSpec simDrive(const char* json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    if (!doc.isObject())
        qFatal("bad inline drive fixture: %s", qPrintable(error.errorString()));
    platform::SimDriveSpec fixture;
    QString specError;
    if (!platform::parseSimDriveSpec(doc.object(), &fixture, &specError))
        qFatal("bad inline drive fixture: %s", qPrintable(specError));
    return fixture;
}

inline std::shared_ptr<platform::SimBackend> simBackend(QList<platform::SimDriveSpec> drives, bool wmiAvailable = true)
{
    return std::make_shared<platform::SimBackend>(std::move(drives), wmiAvailable);
}

inline QString driveFixtureDir() { return QStringLiteral(KESTROVA_TEST_FIXTURES "/drives"); }

} // namespace testsupport

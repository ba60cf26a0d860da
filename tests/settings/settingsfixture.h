#pragma once

#include "app/settings/settingskeytable.h"
#include "platform/system/systemports.h"
#include "settings/settingsdialog.h"
#include "support/diskbuilder.h"
#include "support/scriptedprompter.h"
#include "support/tempsettingsstore.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <variant>

// What every settings-dialog test runs in: its own settings store and secret key,
// start-at-logon entries in a folder of its own, and a prompter that answers the
// boxes and pickers. Create one per test (init()).
namespace settingstest {

struct DialogEnvironment {
    testsupport::TempStore store;
    QTemporaryDir systemDir;
    ScriptedPrompter prompter;

    platform::SystemPorts previousPorts = platform::systemPorts();

    DialogEnvironment()
    {
        platform::installSystemPorts(platform::createSystemPorts(QStringLiteral("sim"), systemDir.path()));
    }
    ~DialogEnvironment() { platform::installSystemPorts(previousPorts); }

    // The Run value as the start-with-Windows entry would have written it.
    void writeRunValue(const QString& command)
    {
        QVERIFY(platform::systemPorts().autostart->write(QStringLiteral("kestrova"), command));
    }
};

// The widget of a dialog by object name; a missing one ends the run, it is a
// fault of the test or of the page.
template <class Widget>
Widget* child(const QObject* dialog, const char* name)
{
    auto* widget = dialog->findChild<Widget*>(QLatin1String(name));
    if (!widget)
        qFatal("no %s named %s", Widget::staticMetaObject.className(), name);
    return widget;
}

// Clicks a button and waits until its action has ended: the actions that talk to a
// peer run off the window's thread and keep their button disabled until they have
// shown their result.
inline void clickAndWait(const QObject* dialog, const char* name)
{
    auto* button = child<QAbstractButton>(dialog, name);
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 60000);
}

// Whether the dialog's thread goes on handling events while `busy` holds: a queued
// call posted now runs before busy() has turned false.
inline bool answersWhile(QObject* dialog, const std::function<bool()>& busy)
{
    bool ran = false;
    bool ranWhileBusy = false;
    QTimer::singleShot(0, dialog, [&] {
        ran = true;
        ranWhileBusy = busy();
    });
    return QTest::qWaitFor([&ran] { return ran; }, 60000) && ranWhileBusy;
}

// The settings keys whose values differ between two records (keyed scalar fields
// and the 32 matrix switches).
inline QStringList differingKeys(AppSettings a, AppSettings b)
{
    using namespace settingskeys;
    QStringList keys;
    for (const KeyEntry& entry : keyTable()) {
        const bool same = std::visit([&](auto field) { return field(a) == field(b); }, entry.field);
        if (!same)
            keys << QLatin1String(entry.key);
    }
    for (const MatrixRow& row : matrixRows()) {
        const AlertMatrixEntry& x = a.alertMatrix.*row.row;
        const AlertMatrixEntry& y = b.alertMatrix.*row.row;
        if (x.monitor != y.monitor || x.popup != y.popup || x.tray != y.tray || x.email != y.email)
            keys << QLatin1String(row.prefix);
    }
    return keys;
}

// The field of a record named by its settings key.
template <class Field>
Field fieldOf(const QString& key)
{
    for (const settingskeys::KeyEntry& entry : settingskeys::keyTable()) {
        if (key == QLatin1String(entry.key))
            return std::get<Field>(entry.field);
    }
    qFatal("no settings key %s", qPrintable(key));
}

// Two disks with distinct keys (their serials).
inline QList<DiskInfo> twoDisks()
{
    using testsupport::DiskBuilder;
    return {DiskBuilder(0).model(QStringLiteral("ST4000DM004")).serial(QStringLiteral("ZFN0AAA1")).size(4000787030016)
                .temperature(38).score(97).level(0).smart(true, true),
            DiskBuilder(1).model(QStringLiteral("Samsung SSD 970 EVO 500GB")).serial(QStringLiteral("S466NX0K"))
                .size(500107862016).temperature(-1).score(55).level(2).smart(true, true)};
}

} // namespace settingstest

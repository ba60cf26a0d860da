#pragma once

#include "app/settings/appsettings.h"
#include "mainwindow/kestrova.h"
#include "mainwindow/windowaccess.h"
#include "mainwindow/windowports.h"
#include "platform/backend.h"
#include "platform/system/systemports.h"
#include "support/alertmatrixrows.h"
#include "support/scriptedprompter.h"
#include "support/simdrives.h"
#include "support/tempsettingsstore.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

// What the window tests of this folder start from: the simulated drives and system,
// a settings store and data folder of their own, and settings without the start-up
// update check and without alert pop-ups or balloons (the simulated drives raise
// alerts at every scan).
class WindowTestBed {
public:
    static void installDrives()
    {
        platform::installBackend(platform::createBackend(QStringLiteral("sim"), testsupport::driveFixtureDir()));
    }

    void setUp()
    {
        store = std::make_unique<testsupport::TempStore>();
        data = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", data->path().toLocal8Bit());
        platform::installSystemPorts(platform::createSystemPorts(QStringLiteral("sim"), data->filePath(QStringLiteral("sim"))));
        storeSettings([](AppSettings& s) {
            s.checkUpdatesOnStartup = false;
            for (AlertMatrixEntry* row : testsupport::alertMatrixRows(s.alertMatrix))
                row->popup = row->tray = false;
        });
    }

    void tearDown() { store.reset(); }

    // Window ports without a system tray, where someone sees the start-up boxes.
    static void installPortsWithoutTray()
    {
        WindowPorts ports;
        ports.systemTrayAvailable = [] { return false; };
        ports.attended = [] { return true; };
        installWindowPorts(std::move(ports));
    }

    // Settings written before the window reads them.
    static void storeSettings(const std::function<void(AppSettings&)>& change)
    {
        AppSettings s = AppSettings::load();
        change(s);
        s.save();
    }

    // The window once its first scan has ended.
    static std::unique_ptr<Kestrova> makeWindow()
    {
        auto window = std::make_unique<Kestrova>();
        KestrovaTestAccess access(*window);
        [[maybe_unused]] bool settled = QTest::qWaitFor([&] { return !access.scanInProgress(); }, 10000);
        return window;
    }

    std::unique_ptr<testsupport::TempStore> store;
    std::unique_ptr<QTemporaryDir> data;
};

// The test bed with a scripted prompter and window ports without a system tray.
class PlainWindowTestBed : public WindowTestBed {
public:
    void setUp()
    {
        WindowTestBed::setUp();
        prompter = std::make_unique<ScriptedPrompter>();
        installPortsWithoutTray();
    }

    void tearDown()
    {
        prompter.reset();
        resetWindowPorts();
        WindowTestBed::tearDown();
    }

    std::unique_ptr<ScriptedPrompter> prompter;
};

/*
 * Builds the real main window over simulated drives and checks what it does at start-up, on hot
 * keys, tray clicks and device events, in its tabs and themes, and on closing. The window asks
 * installed ports for its hot keys, device monitor, single-shot timer and tray state, so fakes
 * stand there, and the tests press, plug in or advance the clock by hand. Prompts and message
 * boxes go to a scripted prompter that records them. Stored settings, tray state and ports have to
 * be set before the window is built, and scripted answers before the call that asks. The fakes are
 * reached through plain pointers that hold only while their window lives.
 */
#include "app/history/historydatabase.h"
#include "app/shell/admincheck.h"
#include "app/shell/autostart.h"
#include "app/shell/language.h"
#include "disk/lifespan/onnxlifespanpredictor.h"
#include "mainwindow/kestrova.h"
#include "mainwindow/windowaccess.h"
#include "mainwindow/windowtestbed.h"
#include "mainwindow/volumepiewidget.h"
#include "views/detailtabwidget.h"
#include "mainwindow/windowports.h"
#include "platform/backend.h"
#include "platform/desktop/devicechangemonitor.h"
#include "platform/desktop/globalhotkeys.h"
#include "platform/system/systemports.h"
#include "support/alertmatrixrows.h"
#include "support/filemodes.h"
#include "support/scriptedprompter.h"
#include "support/simdrives.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"
#include "support/unwritableautostart.h"
#include "views/alertlogdialog.h"
#include "views/gradientscalebar.h"
#include "views/statuswindowdialog.h"

#include <QChart>
#include <QCloseEvent>
#include <QLabel>
#include <QLineSeries>
#include <QRegularExpression>
#include <QImage>
#include <QSet>
#include <QMenu>
#include <QProgressBar>
#include <QListWidget>
#include <QTimer>
#include <QTranslator>
#include <QMetaMethod>
#include <QScrollArea>
#include <QTabBar>
#include <map>

namespace {

// Hot keys that record what the window binds; the test presses them.
class FakeHotKeys : public platform::GlobalHotKeys {
public:
    // Succeeds for whatever it is given, so a test cannot see a refused registration here. Binding
    // an id a second time replaces its entry rather than adding one.
    bool registerHotKey(int id, Qt::KeyboardModifiers modifiers, int key) override
    {
        bound[id] = {modifiers, key};
        return true;
    }
    // An id that is not bound is let go without effect, as erasing an absent key from a map
    // changes nothing.
    void unregisterHotKey(int id) override { bound.erase(id); }
    // Emits whether or not the id is in bound. Tests use this to press an id the window does not
    // know (7), and the status window's key while its switch is off.
    void press(int id) { Q_EMIT activated(id); }
    // From hot key id to modifiers and key. It is an ordered map with comparable values, so a test
    // can compare the whole set of bindings at once and notice a key that should have been
    // released.
    std::map<int, std::pair<Qt::KeyboardModifiers, int>> bound;
};

// Raises arrival and removal on demand, so the refresh that follows a device event can be tested
// without plugging anything in.
class FakeDeviceMonitor : public platform::DeviceChangeMonitor {
public:
    void arrive() { Q_EMIT deviceArrived(); }
    void remove() { Q_EMIT deviceRemoved(); }
};

// Single shots on a clock the test advances.
struct ManualClock {
    // One scheduled call. The context is held weakly: when that object is destroyed the pointer
    // turns null and the call is dropped, as a Qt single shot with a context object would do.
    struct Pending {
        qint64 due;
        QPointer<QObject> context;
        std::function<void()> call;
    };
    // Milliseconds since the test began. It moves only through advanceTo, so a slow machine cannot
    // shift a due time.
    qint64 now = 0;
    QList<Pending> pending;

    // Runs the calls due at or before the given time, in the order they were scheduled and not by
    // due time. With calls at 2500 and 3500, going to 2499 runs none and going to 2500 runs the
    // first. The clock is set before the calls run, so what they schedule counts from the new
    // time; a call scheduled that way with no delay runs in the same pass, because it is appended
    // behind the loop.
    void advanceTo(qint64 time)
    {
        now = time;
        for (int i = 0; i < pending.size();) {
            if (pending.at(i).due > now) {
                ++i;
                continue;
            }
            // Taken out by value before it runs: the call may append to the list, and a reference
            // into the list could then dangle. The index stays where it is because the next entry
            // has moved into this place.
            const Pending due = pending.takeAt(i);
            if (due.context)
                due.call();
        }
    }
    // In scheduling order, not sorted, so a test also sees which event asked for which call.
    QList<qint64> dueTimes() const
    {
        QList<qint64> times;
        for (const Pending& p : pending)
            times << p.due;
        return times;
    }
};

// Records whether the window was visible when the password was asked.
class PasswordPrompter : public ScriptedPrompter {
public:
    // One entry for each text prompt, in the order asked, so it also shows how often the window
    // asked.
    QList<bool> windowVisibleAtPrompt;
    // The visibility is noted before the scripted answer is given, since a right password lets the
    // window show itself afterwards. A prompt without a parent counts as not visible.
    std::optional<QString> getText(QWidget* parent, const TextInputRequest& request) override
    {
        windowVisibleAtPrompt << (parent && parent->isVisible());
        return ScriptedPrompter::getText(parent, request);
    }
};

// Marks every text it is asked for, so a test sees which texts were set again.
class MarkingTranslator : public QTranslator {
public:
    // Ignores context, disambiguation and plural count, so no text falls through to another
    // translator. Placeholders stay inside the brackets and are filled in later: "Not mounted ·
    // %1" comes back as "[Not mounted · %1]".
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return QStringLiteral("[") + QString::fromUtf8(sourceText) + QStringLiteral("]");
    }
    // A translator with no file loaded reports itself as empty, and Qt sends no LanguageChange
    // event when an empty one is installed. Without this override the window would not be told to
    // set its texts again.
    bool isEmpty() const override { return false; }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. The order matters at the top: the first test
// needs a process in which the history database has not been opened.
class MainWindowTest : public QObject {
    Q_OBJECT

    WindowTestBed bed;
    // Made anew in init, so recorded boxes, prompts and leftover scripted answers do not pass from
    // one test or data row to the next.
    std::unique_ptr<PasswordPrompter> prompter;
    ManualClock clock;
    // Not owned: the port factory hands the fake to its caller and keeps this pointer to it. It is
    // set once a window has asked for its hot keys, points to the fake of the latest window, and
    // must not be used after that window is gone. The same holds for devices below.
    FakeHotKeys* hotKeys = nullptr;
    FakeDeviceMonitor* devices = nullptr;
    // Read by the port each time it is asked, not copied when the ports are installed. Tests that
    // want a tray therefore set it after init and before they build the window.
    bool trayAvailable = false;

    // The port functions capture this test object and refer to its members, so cleanup takes them
    // out again before the next test starts.
    void installPorts()
    {
        WindowPorts ports;
        ports.makeHotKeys = [this] {
            // Held as the fake's own type first, so that the pointer can be kept before ownership
            // moves away under the interface type.
            auto keys = std::make_unique<FakeHotKeys>();
            hotKeys = keys.get();
            return std::unique_ptr<platform::GlobalHotKeys>(std::move(keys));
        };
        ports.makeDeviceMonitor = [this] {
            auto monitor = std::make_unique<FakeDeviceMonitor>();
            devices = monitor.get();
            return std::unique_ptr<platform::DeviceChangeMonitor>(std::move(monitor));
        };
        // Nothing scheduled here runs by itself; a test has to call advanceTo. The due time counts
        // from the manual clock: 2500 ms asked for at time 1000 is due at 3500.
        ports.singleShot = [this](int msecs, QObject* context, std::function<void()> call) {
            clock.pending.append({clock.now + msecs, context, std::move(call)});
        };
        ports.systemTrayAvailable = [this] { return trayAvailable; };
        ports.attended = [] { return true; }; // someone sees the start-up boxes
        installWindowPorts(std::move(ports));
    }

    // For settings the window has to find when it is built. To change a setting of a window that
    // already exists, the tests write to access.settings() instead.
    static void storeSettings(const std::function<void(AppSettings&)>& change) { WindowTestBed::storeSettings(change); }

    // The colours of the action's opaque icon pixels (the faint edge pixels lose their
    // exact colour to the premultiplied pixmap).
    static QSet<QRgb> inkColours(QAction* action)
    {
        // ARGB32 is not premultiplied, so a pixel gives its plain colour. The loops below use the
        // size of the image and not 32, because on a scaled screen the pixmap can have more pixels
        // than asked for.
        const QImage image = action->icon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    colours.insert(image.pixelColor(x, y).rgb());
        return colours;
    }

    // The window comes back with its first scan done, and tests read the six disks straight after
    // this call. A test that needs the state before that scan has to construct Kestrova itself.
    static std::unique_ptr<Kestrova> makeWindow() { return WindowTestBed::makeWindow(); }

private Q_SLOTS:
    // Runs once before all tests. The drives are shared by them, whereas settings, data folder and
    // ports are prepared again for each test.
    void initTestCase() { WindowTestBed::installDrives(); }

    // Runs before each test and each data row. The new clock also drops calls that an earlier
    // window scheduled and that were not run.
    void init()
    {
        bed.setUp();
        prompter = std::make_unique<PasswordPrompter>();
        clock = ManualClock();
        trayAvailable = false;
        installPorts();
    }

    // Runs after a failed test too. The windows are locals of the test functions, so they are
    // already gone when the prompter and the ports they use are taken away. English is put back
    // because a test may have installed another language for the whole application.
    void cleanup()
    {
        installTranslator(qApp, QStringLiteral("en"));
        prompter.reset();
        resetWindowPorts();
        bed.tearDown();
    }

    // Run first: the history database of the process has not been opened yet. The
    // warning names the file and why; it waits for nobody: the window is built and
    // scans, and the box opens, without waiting, once the window has chosen how it
    // first appears.
    void unopenableDatabaseIsReportedAndStartGoesOn_data()
    {
        QTest::addColumn<bool>("randomBytes"); // else a file stands where the data folder belongs
        QTest::newRow("a file in the way of the folder") << false;
        QTest::newRow("history of random bytes") << true;
    }
    void unopenableDatabaseIsReportedAndStartGoesOn()
    {
        QFETCH(bool, randomBytes);
        QString database;
        QString reason;
        if (randomBytes) {
            // The history file itself is put in place before the window is built, so opening finds
            // an existing file with the wrong contents rather than creating a new one.
            database = bed.data->filePath(QStringLiteral("Tolvane/Tolvane/kestrova.db"));
            QVERIFY(QDir().mkpath(QFileInfo(database).absolutePath()));
            QFile file(database);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The same bytes on each run: the numbers 0, 7919, 15838 and so on in hexadecimal, so
            // the file begins "01eef3dde". That is not the header SQLite expects, which gives the
            // reason expected below.
            for (int i = 0; i < 4096; ++i)
                file.write(QByteArray::number(i * 7919 % 65521, 16));
            file.close();
            reason = QStringLiteral("file is not a database");
        } else {
            QFile blocker(bed.data->filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            // A folder cannot be made below a regular file, not even by root. Taking away
            // permissions would not do here, as root is not held back by them.
            qputenv("XDG_DATA_HOME", blocker.fileName().toLocal8Bit()); // a file where a folder must be
            database = blocker.fileName() + QStringLiteral("/Tolvane/Tolvane/kestrova.db");
            reason = QStringLiteral("cannot use the folder of ") + database;
        }
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        // No waiting is needed before these counts, and they come before the database message is
        // checked: a history that cannot be opened must hold up neither the scan nor the list.
        QCOMPARE(access.disks().size(), 6); // the six simulated drives were scanned all the same
        QCOMPARE(access.ui().diskListWidget->count(), 6);
        // Building the window must not open the box yet; it would appear before the window has
        // decided whether it is shown at all.
        QVERIFY(prompter->openedBoxes.isEmpty());
        // The prompter keeps two lists: boxes holds those that block until answered, openedBoxes
        // those that are opened while the program goes on. A start-up warning in the first list
        // would mean that starting waits for a click.
        window->showOnStartup();
        QVERIFY(prompter->boxes.isEmpty()); // no box that waits
        QTRY_COMPARE(prompter->openedBoxes.size(), 1); // once the window is on the screen
        QCOMPARE(prompter->openedBoxes.at(0).title, QStringLiteral("Database Error"));
        QCOMPARE(prompter->openedBoxes.at(0).icon, QMessageBox::Warning);
        const QString text = prompter->openedBoxes.at(0).text;
        const QString expected = QStringLiteral("Failed to initialize SQLite database. Trend logging disabled.\n\nFile: %1\nReason: ")
                                     .arg(database);
        // Compared from the start only, so details may follow the reason. The file and the first
        // words of the reason still have to match exactly.
        QVERIFY2(text.startsWith(expected + reason), qPrintable(text));
    }

    // Another user put a folder of their own where the program's data folder belongs:
    // the history is not opened there, nothing is written into it, and the window says why.
    void dataFolderOfAnotherUserIsRefusedAndShown()
    {
        // Has to exist before the window is built, since the check of the data folder happens
        // while it starts.
        const QString foreign = testsupport::foreignFolder(bed.data->path(), QStringLiteral("Tolvane"));
        QVERIFY(!foreign.isEmpty());
        // Expected messages are declared before the code that logs them, and the test fails if one
        // does not come. The word "folder" is optional because the refusal is worded differently
        // for a real folder and for a link.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Refused (folder )?.*/Tolvane: ") + testsupport::foreignFolderReason()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Database open failed: cannot use the folder of ")));
        auto window = makeWindow();
        window->showOnStartup();
        QVERIFY(prompter->boxes.isEmpty());
        // One cause gives two warnings, in a fixed order: first that the history is off, then why
        // the folder is not used.
        QTRY_COMPARE(prompter->openedBoxes.size(), 2); // once the window is on the screen
        QCOMPARE(prompter->openedBoxes.at(0).title, QStringLiteral("Database Error"));
        QCOMPARE(prompter->openedBoxes.at(1).title, QStringLiteral("Unsafe Folder"));
        QCOMPARE(prompter->openedBoxes.at(1).icon, QMessageBox::Warning);
        // As root the folder was given to the user nobody; otherwise the stand-in is a
        // link, which is told as one.
        QCOMPARE(prompter->openedBoxes.at(1).text,
                 (::geteuid() == 0 ? QStringLiteral("Kestrova does not use the folder %1: it belongs to another user "
                                                    "(owner: user id 65534). Nothing is read or written there until it "
                                                    "is removed or given back to you.")
                                   : QStringLiteral("Kestrova does not use %1: it is a symbolic link where Kestrova keeps a "
                                                    "file or folder of its own. Nothing is read or written through it until "
                                                    "it is removed."))
                     .arg(foreign));
        if (::geteuid() == 0) // a real folder: still empty
            QVERIFY(QDir(foreign).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        KestrovaTestAccess access(*window);
        QCOMPARE(access.disks().size(), 6);
    }

    // The simulated platform is kept and just its privilege check is replaced, so the outcome does
    // not depend on which user runs the tests. It must be installed before the window is built.
    void notElevatedWarnsThroughThePrompter()
    {
        auto ports = platform::createSystemPorts(QStringLiteral("sim"), bed.data->filePath(QStringLiteral("sim")));
        ports.privileges = std::make_shared<platform::FixedPrivilegeCheck>(false);
        platform::installSystemPorts(ports);
        auto window = makeWindow();
        window->showOnStartup();
        QVERIFY(prompter->boxes.isEmpty());
        QTRY_COMPARE(prompter->openedBoxes.size(), 1); // once the window is on the screen
        QCOMPARE(prompter->openedBoxes.at(0).title, QStringLiteral("Root Privileges Required"));
        QCOMPARE(prompter->openedBoxes.at(0).icon, QMessageBox::Warning);
        // The expected text comes from the same function the program offers for it, so this checks
        // that the message reaches the box, not how it is worded.
        QCOMPARE(prompter->openedBoxes.at(0).text, AdminCheck::requirementMessage());
    }

    // The rows fix which wish wins. A start in the tray is honoured only where there is a tray;
    // without one the window shows, as nothing could bring it up later. A wrong password outweighs
    // this: the window stays hidden even without a tray, and then there is no balloon either.
    void showOnStartupDecisions_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed"); // "<cancel>" cancels the prompt
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<bool>("monitorOnly");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("balloon");

        const QString trayText = QStringLiteral("Running in the system tray. Double-click to restore.");
        const QString monitorText = QStringLiteral("Background monitor active in the tray. Use Show Window to open the UI.");
        const QString lockedText = QStringLiteral("Password required. Use Show Window from the tray menu to unlock.");
        QTest::newRow("plain start") << "" << "" << false << false << true << true << "";
        QTest::newRow("minimized, tray") << "" << "" << true << false << true << false << trayText;
        QTest::newRow("monitor-only, tray") << "" << "" << false << true << true << false << monitorText;
        QTest::newRow("minimized, no tray") << "" << "" << true << false << false << true << "";
        QTest::newRow("monitor-only, no tray") << "" << "" << false << true << false << true << "";
        QTest::newRow("password right") << "s3cret" << "s3cret" << false << false << true << true << "";
        QTest::newRow("password right, minimized") << "s3cret" << "s3cret" << true << false << true << false << trayText;
        // Differs from the password in the case of one letter only, so a comparison that ignores
        // case would fail this row.
        QTest::newRow("password wrong") << "s3cret" << "S3cret" << false << false << true << false << lockedText;
        QTest::newRow("password cancelled") << "s3cret" << "<cancel>" << false << false << true << false << lockedText;
        QTest::newRow("password wrong, no tray") << "s3cret" << "nope" << false << false << false << false << "";
    }

    // Each row plays one start: settings and tray first, then the window, then the scripted
    // answer, then the decision. The results are read straight after showOnStartup, so the
    // decision has to be complete when that call returns.
    void showOnStartupDecisions()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, minimized);
        QFETCH(bool, monitorOnly);
        QFETCH(bool, tray);
        QFETCH(bool, shown);
        QFETCH(QString, balloon);
        trayAvailable = tray;
        storeSettings([&](AppSettings& s) { s.startupPassword = password; });
        auto window = makeWindow();
        // Monitor-only implies starting hidden. The monitor-only rows leave "minimized" false, and
        // this line supplies it.
        window->startMinimized = minimized || monitorOnly;
        window->monitorOnly = monitorOnly;
        // Queued ahead because the prompt is answered inside showOnStartup. Rows without a
        // password queue nothing, and the prompt count below confirms that nothing was asked.
        if (typed == QLatin1String("<cancel>"))
            prompter->cancelText();
        else if (!password.isEmpty())
            prompter->answerText(typed);
        window->showOnStartup();

        QCOMPARE(window->isVisible(), shown);
        QCOMPARE(prompter->textPrompts.size(), password.isEmpty() ? 0 : 1);
        if (!password.isEmpty()) {
            QCOMPARE(prompter->textPrompts.at(0).title, QStringLiteral("Password Required"));
            QCOMPARE(prompter->textPrompts.at(0).label, QStringLiteral("Enter the Kestrova password:"));
            QCOMPARE(prompter->textPrompts.at(0).echoMode, QLineEdit::Password);
            QCOMPARE(prompter->windowVisibleAtPrompt, QList<bool>{false}); // asked before anything is shown
        }
        // Cancelling is not a wrong password: "S3cret" for "s3cret" gives true and one error box,
        // "<cancel>" gives false and no box, though both leave the window locked.
        const bool wrong = !password.isEmpty() && typed != password && typed != QLatin1String("<cancel>");
        QCOMPARE(prompter->boxTexts(), wrong ? QStringList{QStringLiteral("Incorrect password.")} : QStringList{});
        QCOMPARE(prompter->trayMessages.size(), balloon.isEmpty() ? 0 : 1);
        if (!balloon.isEmpty()) {
            QCOMPARE(prompter->trayMessages.at(0).title, QStringLiteral("Kestrova"));
            QCOMPARE(prompter->trayMessages.at(0).text, balloon);
            // The locked balloon begins with "Password" and stays for 6 seconds, the other two for
            // 5.
            QCOMPARE(prompter->trayMessages.at(0).msecs, balloon.startsWith(QLatin1String("Password")) ? 6000 : 5000);
        }
    }

    // The unlocked state belongs to the window object and lasts as long as it does. Of three
    // checks two ask: the wrong try, the right one, and then none.
    void passwordHoldsForTheRunOnceTyped()
    {
        storeSettings([](AppSettings& s) { s.startupPassword = QStringLiteral("pw"); });
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        prompter->answerText(QStringLiteral("PW"));
        QVERIFY(!access.checkStartupPassword()); // case matters, one try per call
        QVERIFY(!access.passwordUnlocked());
        prompter->answerText(QStringLiteral("pw"));
        QVERIFY(access.checkStartupPassword());
        // No answer is queued for this call. If it asked again, the prompt count below would be 3.
        QVERIFY(access.checkStartupPassword()); // not asked again
        QCOMPARE(prompter->textPrompts.size(), 2);
    }

    // Just two messages bring the window up: "show" and an empty one. Others are ignored, even one
    // that sounds alike, such as "open".
    void secondInstanceMessages()
    {
        auto window = makeWindow();
        QVERIFY(!window->isVisible());
        window->onSecondaryInstanceRequested("noop");
        QVERIFY(!window->isVisible());
        window->onSecondaryInstanceRequested("open");
        QVERIFY(!window->isVisible());
        window->onSecondaryInstanceRequested("show");
        QVERIFY(window->isVisible());
        window->hide();
        window->onSecondaryInstanceRequested(QByteArray());
        QVERIFY(window->isVisible());

        // With a start-up password nothing shows before it was typed.
        storeSettings([](AppSettings& s) { s.startupPassword = QStringLiteral("pw"); });
        // A second window beside the first, because the password was stored after the first one
        // was built. From here on the hotKeys and devices pointers belong to this window.
        auto locked = makeWindow();
        // No answer was queued, and an unanswered prompt counts as cancelled. A second start of
        // the program therefore cannot get round the password.
        locked->onSecondaryInstanceRequested("show"); // prompt cancelled
        QVERIFY(!locked->isVisible());
    }

    // Two events one second apart are not merged: arrival at 0 gives a refresh at 2500, removal at
    // 1000 gives another at 3500.
    void eachDeviceEventRefreshes2500msLater()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        QVERIFY(devices);
        devices->arrive();
        clock.advanceTo(1000);
        devices->remove();
        QCOMPARE(clock.dueTimes(), (QList<qint64>{2500, 3500}));
        clock.advanceTo(2499);
        // One millisecond early nothing may have started, which pins the delay to exactly 2500.
        QVERIFY(!access.scanInProgress());
        clock.advanceTo(2500);
        QVERIFY(access.scanInProgress()); // the first refresh started a scan
        // The first scan has to end before the clock moves on. If it were still running, the check
        // after 3500 would pass without a second refresh.
        QTRY_VERIFY(!access.scanInProgress());
        clock.advanceTo(3500);
        QVERIFY(access.scanInProgress()); // and the second one another
        QTRY_VERIFY(!access.scanInProgress());
        QVERIFY(clock.pending.isEmpty());
    }

    // Follows the keys through a window's life: not bound while it is built, bound on the first
    // show, kept while it is hidden, let go when it closes.
    void hotKeysFollowTheSettingsAndRunTheirActions()
    {
        storeSettings([](AppSettings& s) {
            s.hotkeyShowWindowEnabled = true;
            s.hotkeyRefreshEnabled = true;
            s.hotkeyMessageLogEnabled = true;
            s.minimizeToTrayOnClose = false;
        });
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        QVERIFY(hotKeys->bound.empty()); // bound when the window is shown
        window->showOnStartup();
        const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        // Three and not four: the status window's switch was not turned on, so its key must not be
        // taken.
        QCOMPARE(hotKeys->bound.size(), size_t(3));
        QCOMPARE(hotKeys->bound.at(Kestrova::HotKeyShowWindow), std::make_pair(ctrlAlt, int(Qt::Key_H)));
        QCOMPARE(hotKeys->bound.at(Kestrova::HotKeyRefresh), std::make_pair(ctrlAlt, int(Qt::Key_R)));
        QCOMPARE(hotKeys->bound.at(Kestrova::HotKeyMessageLog), std::make_pair(ctrlAlt, int(Qt::Key_L)));
        QVERIFY(access.hotkeysRegistered());

        // The signal reaches the window directly, so the scan is already running when press
        // returns.
        hotKeys->press(Kestrova::HotKeyRefresh);
        QVERIFY(access.scanInProgress());
        QTRY_VERIFY(!access.scanInProgress());
        hotKeys->press(7); // unknown ids are ignored
        // Hiding must not release the keys, as the show key is of use just when the window cannot
        // be seen.
        window->hide();
        hotKeys->press(Kestrova::HotKeyShowWindow);
        QVERIFY(window->isVisible());

        window->close(); // no tray: the window closes and lets its keys go
        QVERIFY(hotKeys->bound.empty());
        QVERIFY(!access.hotkeysRegistered());
    }

    // Each hot key follows its own switch and binds Ctrl+Alt with its own key; each
    // tray click reads its own switch.
    void everyHotKeyAndTrayClickHasItsOwnSwitch()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        AppSettings& s = access.settings();
        const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        // A row names its switch by a pointer to the member, so the loops can turn one switch on
        // by row and read the result by the same row.
        struct HotKey {
            int id;
            int key;
            bool AppSettings::*enabled;
        };
        const HotKey hotKeyTable[] = {
            {Kestrova::HotKeyShowWindow, Qt::Key_H, &AppSettings::hotkeyShowWindowEnabled},
            {Kestrova::HotKeyRefresh, Qt::Key_R, &AppSettings::hotkeyRefreshEnabled},
            {Kestrova::HotKeyStatusWindow, Qt::Key_S, &AppSettings::hotkeyStatusWindowEnabled},
            {Kestrova::HotKeyMessageLog, Qt::Key_L, &AppSettings::hotkeyMessageLogEnabled},
        };
        // Turns one switch on and the other three off, then registers again. Comparing the whole
        // map checks two things: the right key was bound, and the key from the round before was
        // released.
        for (const HotKey& on : hotKeyTable) {
            for (const HotKey& row : hotKeyTable)
                s.*row.enabled = (&row == &on);
            access.registerHotKeys();
            const std::map<int, std::pair<Qt::KeyboardModifiers, int>> expected{{on.id, {ctrlAlt, on.key}}};
            QVERIFY2(hotKeys->bound == expected, qPrintable(QString::number(on.id)));
        }
        // After the loop only the message log key is bound, but the fake emits for any id. This
        // press also creates the status window that the clicks below hide and look for.
        hotKeys->press(Kestrova::HotKeyStatusWindow);
        QVERIFY(access.statusWindow() && access.statusWindow()->isVisible());
        hotKeys->press(Kestrova::HotKeyMessageLog);
        QVERIFY(access.alertLog() && access.alertLog()->isVisible());

        const QList<QPair<QSystemTrayIcon::ActivationReason, bool AppSettings::*>> clicks = {
            {QSystemTrayIcon::Trigger, &AppSettings::singleClickOpensStatus},
            {QSystemTrayIcon::MiddleClick, &AppSettings::middleClickOpensStatus}};
        // Tries each click with each switch, four cases in all. A middle click with only the
        // single-click switch on must leave the status window hidden; with its own switch on it
        // must show it.
        for (const auto& [reason, opens] : clicks) {
            for (const auto& [other, setting] : clicks) {
                s.singleClickOpensStatus = s.middleClickOpensStatus = false;
                s.*setting = true;
                // Hidden before each click, or a window left open by the case before would look
                // like a success.
                access.statusWindow()->hide();
                window->onTrayActivated(reason);
                QVERIFY2(access.statusWindow()->isVisible() == (setting == opens),
                         qPrintable(QStringLiteral("reason %1, switch of reason %2").arg(int(reason)).arg(int(other))));
            }
        }
    }

    // The tool pages are in the tab widget from the start and merely hidden, so indexes count
    // hidden tabs too and stay put when one is revealed.
    void freshStartTabs()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        QTabWidget* tabs = access.ui().detailTabs;
        QStringList visible;
        QStringList hidden;
        for (int i = 0; i < tabs->count(); ++i)
            (tabs->tabBar()->isTabVisible(i) ? visible : hidden) << tabs->tabText(i);
        QCOMPARE(visible, (QStringList{"Summary", "Temperature", "SMART", "Information", "Log", "Disk Performance", "Alerts"}));
        QCOMPARE(hidden, (QStringList{"Self-Test", "Trends", "Bad Sectors", "Storage", "Vendor / FARM"}));
        QCOMPARE(tabs->currentWidget(), access.ui().healthTab);
        QCOMPARE(access.benchmarkTabIndex(), 5);
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY2(!tabs->tabIcon(i).isNull(), qPrintable(tabs->tabText(i)));
    }

    // At the size the window opens with, in either language, the seven tabs of a
    // fresh start show their whole captions, without scroll buttons: it opens 1100
    // pixels wide, or wider by just what the captions need. Showing each page (built
    // then) and revealing the tool tabs one by one never makes it wider or taller.
    void tabsFitTheOpeningSize_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("zh_CN") << QStringLiteral("zh_CN");
    }
    void tabsFitTheOpeningSize()
    {
        QFETCH(QString, language);
        // Installed before the window is built, because the opening width is worked out from the
        // captions in that language.
        QVERIFY(installTranslator(qApp, language));
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        QTabWidget* tabs = access.ui().detailTabs;
        QTabBar* bar = tabs->tabBar();
        QVERIFY(!tabs->usesScrollButtons());
        window->show();
        // Sizes are settled only once the window is on the screen. The size read next is the
        // reference for the rest of the test.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QSize opening = window->size();
        QVERIFY2(window->minimumSizeHint().width() <= opening.width(), qPrintable(QString::number(window->minimumSizeHint().width())));
        // The bar has room for the whole captions side by side.
        const int captions = access.ui().detailTabs->wholeTabsWidth();
        QVERIFY2(captions <= bar->width(), qPrintable(QStringLiteral("%1 > %2").arg(captions).arg(bar->width())));
        // When the captions need more than the usual width, the tab widget gets exactly what they
        // need and no more.
        if (opening.width() > 1100)
            QCOMPARE(access.ui().detailTabs->width(), captions);
        for (int i = 0; i < tabs->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            // Making a page current for the first time builds its contents, and running the events
            // lets a pending layout change take effect. A page that asked for more room would push
            // the window out here.
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            QVERIFY2(window->size() == opening, qPrintable(tabs->tabText(i)));
            // The current tab must lie entirely inside the bar: there are no scroll buttons to
            // reach one that does not.
            QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(tabs->tabText(i)));
            QVERIFY2(bar->tabRect(0).left() <= 0, qPrintable(tabs->tabText(i)));
        }

        // Texts of the View menu, not of the tabs: "Storage Analysis" opens the tab captioned
        // "Storage". They are looked up through the window's translation context so that the same
        // list works in both languages.
        for (const char* entry : {"Trends", "Self-Test", "Bad Sectors", "Storage Analysis", "Vendor / FARM"}) {
            QAction* action = access.viewMenuAction(QCoreApplication::translate("Kestrova", entry));
            QVERIFY2(action, qPrintable(entry));
            action->trigger();
            QCoreApplication::processEvents();
            QVERIFY2(window->size() == opening,
                     qPrintable(QStringLiteral("%1: %2x%3").arg(QLatin1String(entry)).arg(window->width()).arg(window->height())));
            // The size alone could stay the same while the smallest allowed width grew past it,
            // and the next layout would then widen the window.
            QVERIFY2(window->minimumSizeHint().width() <= opening.width(),
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(entry)).arg(window->minimumSizeHint().width())));
            const int index = tabs->currentIndex();
            QVERIFY2(bar->rect().contains(bar->tabRect(index)), qPrintable(entry));
        }
        // Twelve tabs share the bar: the widest give way first. Each tab is whole or
        // cut to one common width, never cut narrower than a whole neighbour.
        DetailTabWidget* detailTabs = access.ui().detailTabs;
        // Makes sure the case below is real: if all tabs fitted whole, none would be cut and there
        // would be nothing to compare.
        QVERIFY(detailTabs->wholeTabsWidth() > bar->width()); // they do not all fit whole
        // The width of the widest tab that was cut, found by comparing each tab with the width it
        // needs. If it stayed 0, no tab was cut.
        int common = 0;
        for (int i = 0; i < tabs->count(); ++i) {
            if (bar->tabRect(i).width() < detailTabs->wholeTabWidth(i))
                common = qMax(common, bar->tabRect(i).width());
        }
        QVERIFY(common > 0);
        for (int i = 0; i < tabs->count(); ++i) {
            const int width = bar->tabRect(i).width();
            // One pixel is allowed for sharing out a width that does not divide evenly. With a
            // common width of 80, a whole tab of 60 passes, a cut one of 79 passes, and a cut one
            // of 70 fails.
            QVERIFY2(width == detailTabs->wholeTabWidth(i) || width >= common - 1,
                     qPrintable(QStringLiteral("%1: %2, common %3").arg(tabs->tabText(i)).arg(width).arg(common)));
        }
        // right() of a Qt rectangle is its last pixel inside, so it has to be less than the width
        // of the bar and not merely equal to it.
        QVERIFY(bar->tabRect(tabs->count() - 1).right() < bar->width());
        // The sum of the whole widths with all tabs revealed. Adding it to the window's width
        // gives the bar more than enough room, however much the rest of the window takes.
        const int allWhole = detailTabs->wholeTabsWidth();
        // Given the room, every caption is whole again.
        window->resize(opening.width() + allWhole, opening.height());
        QCoreApplication::processEvents();
        for (int i = 0; i < tabs->count(); ++i) {
            const QString caption = tabs->tabText(i);
            // The bare width of the text is the least a whole caption needs; the room for icon and
            // margins comes on top and is not checked.
            QVERIFY2(bar->tabRect(i).width() >= bar->fontMetrics().horizontalAdvance(caption), qPrintable(caption));
        }
    }

    // Revealing a tab keeps its place among the hidden ones, so the storage page is at 10 before
    // and after. Opening one tool leaves the others hidden.
    void viewEntryRevealsAHiddenTab()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        QTabWidget* tabs = access.ui().detailTabs;
        QAction* storage = access.viewMenuAction(QStringLiteral("Storage Analysis"));
        QVERIFY(storage);
        storage->trigger();
        QCOMPARE(tabs->indexOf(access.ui().storageTab), 10);
        QVERIFY(tabs->tabBar()->isTabVisible(10));
        QCOMPARE(tabs->currentIndex(), 10);
        tabs->setCurrentIndex(0);
        // With another page in front, a second use of the entry has to bring the page back. An
        // entry that switched the tab on and off would hide it here.
        storage->trigger(); // again: only made current
        QCOMPARE(tabs->currentIndex(), 10);
        QVERIFY(!tabs->tabBar()->isTabVisible(tabs->indexOf(access.ui().trendsTab)));
    }

    // The menu entries have to change the settings record the window holds, not just its looks: a
    // later save writes that record and would otherwise put the old theme back.
    void themeEntriesUpdateTheWindowsRecord()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        QAction* dark = access.viewMenuAction(QStringLiteral("Dark"));
        QAction* light = access.viewMenuAction(QStringLiteral("Light"));
        QVERIFY(dark && light);
        QVERIFY(light->isChecked());
        dark->trigger();
        QVERIFY(dark->isChecked());
        QVERIFY(!light->isChecked());
        QVERIFY(access.settings().darkTheme);
        QVERIFY(!access.ui().actionToggleTheme->isChecked()); // the two controls stay independent
        access.settings().save(); // a later save keeps the chosen theme
        QVERIFY(AppSettings::load().darkTheme);
        // The tool-bar outlines turn light and the accents bright blue on the dark theme.
        QCOMPARE(inkColours(access.ui().actionExportReport), (QSet<QRgb>{QColor(226, 232, 240).rgb(), QColor(96, 165, 250).rgb()}));
        // The SMART attribute chart (its page shown): window background, axis labels,
        // grid and the current-value line.
        access.ui().detailTabs->setCurrentWidget(access.ui().smartTab);
        // Taken after the page was shown, as the chart is built with the page. The same chart is
        // examined again after the switch to light, so a change of theme has to recolour it in
        // place.
        QChart* smart = access.smartChart();
        QVERIFY(!smart->series().isEmpty());
        // Looks up the axes and the series on each call, so it gives the present colours even if
        // the theme change replaced those objects.
        const auto smartColours = [smart] {
            return QList<QColor>{smart->backgroundBrush().color(), smart->axes(Qt::Vertical).first()->labelsColor(),
                                 smart->axes(Qt::Horizontal).first()->gridLineColor(),
                                 qobject_cast<QLineSeries*>(smart->series().first())->color()};
        };
        QCOMPARE(smartColours(), (QList<QColor>{QColor("#0f172a"), QColor("#94a3b8"), QColor("#374151"), QColor("#60a5fa")}));
        // Goes back to light and compares again, since recolouring in one direction alone could
        // leave remains of the dark theme.
        light->trigger();
        QVERIFY(!access.settings().darkTheme);
        QCOMPARE(inkColours(access.ui().actionExportReport), (QSet<QRgb>{QColor(15, 23, 42).rgb(), QColor(37, 99, 235).rgb()}));
        QCOMPARE(smartColours(), (QList<QColor>{QColor("#f8fafc"), QColor("#64748b"), QColor("#e5e7eb"), QColor("#2563eb")}));
    }

    // The weekday of "Last updated" is written in the program's language, whatever the system's.
    void lastUpdatedFollowsTheProgramsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("weekday");
        QTest::newRow("en") << "en" << "(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday)";
        QTest::newRow("zh_CN") << "zh_CN" << "星期[一二三四五六日]";
    }
    void lastUpdatedFollowsTheProgramsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, weekday);
        // Only the setting is stored and no translator is installed. That is why "Last updated"
        // stays English in both rows while the weekday follows the setting.
        storeSettings([&](AppSettings& s) { s.language = language; });
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        const QString text = access.lastUpdatedLabel()->text();
        // Anchored at both ends, so nothing may stand before or after. The weekday pattern of the
        // row takes the place of %1 between date and time.
        const QRegularExpression shape(QStringLiteral("^Last updated: \\d{4}/\\d{2}/\\d{2} %1 \\d{2}:\\d{2}:\\d{2}$").arg(weekday));
        QVERIFY2(shape.match(text).hasMatch(), qPrintable(text));
    }

    // Qt sends the triggered signal for a user's choice and for trigger(), but not for setChecked.
    // The window can therefore show the stored state in the menu without writing the autostart
    // entry.
    void startWithWindowsRunsOnlyWhenTriggered()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        QAction* startup = access.ui().actionStartWithWindows;
        QVERIFY(!startup->isChecked());
        startup->setChecked(true); // set by code: no change to the autostart entry
        QVERIFY(!platform::systemPorts().autostart->command(QStringLiteral("Tolvane.desktop")).has_value()
                || !access.settings().startWithWindows);
        QVERIFY(!access.settings().startWithWindows);
        // Unchecked first because trigger() flips the check before it signals. From here the flip
        // ends in checked, the state that stands for turning autostart on.
        startup->setChecked(false);
        startup->trigger(); // the user's choice: checked, entry written
        QVERIFY(startup->isChecked());
        QVERIFY(access.settings().startWithWindows);
    }

    // The text is compared whole. The model line and the database path differ between machines, so
    // they are taken from where the program gets them.
    void aboutBoxNamesModelAndDatabase()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        access.ui().actionAbout->trigger();
        QCOMPARE(prompter->boxes.size(), 1);
        QVERIFY(prompter->boxes.at(0).about);
        QCOMPARE(prompter->boxes.at(0).title, QStringLiteral("About Kestrova"));
        QVERIFY(!HistoryDatabase::instance().databasePath().isEmpty());
        QCOMPARE(prompter->boxes.at(0).text,
                 QStringLiteral("<b>Kestrova 2.14.0-mvp</b><br>Disk health monitoring tool for Linux, by Tolvane.<br><br>"
                                "Features: SMART & NVMe self-test, enhanced reports, trends, benchmark, "
                                "storage analysis, auto-update checker, HTML email alerts, ONNX AI lifespan<br>")
                     + OnnxLifespanPredictor::modelInfoText() + QStringLiteral("<br>Database: ")
                     + HistoryDatabase::instance().databasePath());
    }

    // The action is already checked when the window tries to write the entry, so after a failure
    // it has to undo the check and leave the setting off. Exactly one box shows that undoing the
    // check did not start a second attempt.
    void startWithWindowsFailureRestoresTheCheck()
    {
        QVERIFY(testsupport::installUnwritableAutostart(bed.data->path()));
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        QAction* startup = access.ui().actionStartWithWindows;
        startup->trigger();
        QVERIFY(!startup->isChecked());
        QVERIFY(!access.settings().startWithWindows);
        QCOMPARE(prompter->boxes.size(), 1);
        QCOMPARE(prompter->boxes.at(0).title, QStringLiteral("Startup Setting"));
        QCOMPARE(prompter->boxes.at(0).text, "Cannot update the login autostart entry " + autostartEntryPath() + ".");
    }

    void closingHidesToTrayOnlyWhenAsked()
    {
        trayAvailable = true;
        storeSettings([](AppSettings& s) { s.minimizeToTrayOnClose = true; });
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        window->showOnStartup();
        QVERIFY(window->isVisible());
        // A close event starts out accepted. The window has to refuse it, otherwise Qt would go on
        // closing instead of leaving it hidden in the tray.
        QCloseEvent hideToTray;
        QApplication::sendEvent(window.get(), &hideToTray);
        QVERIFY(!hideToTray.isAccepted());
        QVERIFY(!window->isVisible());
        // Start-up showed the window and so gave no balloon; this one comes from closing. It stays
        // for 3 seconds, shorter than the same text at start-up.
        QCOMPARE(prompter->trayMessages.size(), 1);
        QCOMPARE(prompter->trayMessages.at(0).text, QStringLiteral("Running in the system tray. Double-click to restore."));
        QCOMPARE(prompter->trayMessages.at(0).msecs, 3000);

        // Changed in the window's own settings while it runs: the choice is read on closing and
        // not kept from start-up.
        access.settings().minimizeToTrayOnClose = false;
        window->showNormal();
        QVERIFY(window->close()); // really closed; the tray icon and the monitor stay
        QVERIFY(!window->isVisible());
        QVERIFY(access.tray()->isVisible());
        QCOMPARE(prompter->trayMessages.size(), 1);
    }

    // Without a tray icon nothing could bring a closed window back: closing it ends the
    // program as File > Exit does (the event loop ends with status 0), whether or not
    // closing is set to hide the window in the tray.
    void closingWithoutATrayEndsTheProgram_data()
    {
        QTest::addColumn<bool>("minimizeToTrayOnClose");
        QTest::newRow("hide to tray on close") << true;
        QTest::newRow("close") << false;
    }
    void closingWithoutATrayEndsTheProgram()
    {
        QFETCH(bool, minimizeToTrayOnClose);
        storeSettings([&](AppSettings& s) { s.minimizeToTrayOnClose = minimizeToTrayOnClose; });
        auto window = makeWindow();
        window->showOnStartup(); // no tray: shown
        QVERIFY(window->isVisible());
        // With no delay the timer fires as soon as the event loop runs. Closing before exec()
        // would not do, as there would be no loop yet to end.
        QTimer closing;
        closing.setSingleShot(true);
        connect(&closing, &QTimer::timeout, window.get(), [&window] { window->close(); });
        closing.start(0);
        // A window that does not end the program would leave the loop running.
        QTimer guard;
        // After two minutes the loop is ended with status 2, so a window that does not end the
        // program gives a failed comparison instead of a test that hangs.
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
        guard.start(120000);
        // Returns when the loop ends. Status 0 can come only from the closing window, since the
        // guard uses another one.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!window->isVisible());
        QVERIFY(prompter->trayMessages.isEmpty());
    }

    void passwordGuardsTrayAndHotKey()
    {
        trayAvailable = true;
        storeSettings([](AppSettings& s) {
            s.startupPassword = QStringLiteral("pw");
            s.hotkeyShowWindowEnabled = true;
            // A double click then just asks for the window and does not hide one that is showing.
            s.doubleClickToggleMainWindow = false;
        });
        auto window = makeWindow();
        // Serves the prompt at start-up. The next two, from the double click and the hot key, find
        // no queued answer and count as cancelled as well.
        prompter->cancelText();
        window->showOnStartup(); // hidden behind the password
        QVERIFY(!window->isVisible());
        QVERIFY(hotKeys->bound.count(Kestrova::HotKeyShowWindow)); // the hot key can still unlock
        window->onTrayActivated(QSystemTrayIcon::DoubleClick);
        hotKeys->press(Kestrova::HotKeyShowWindow);
        QVERIFY(!window->isVisible());
        QCOMPARE(prompter->textPrompts.size(), 3); // asked each time, never shown
        prompter->answerText(QStringLiteral("pw"));
        // The fourth prompt is the first to get the right password, and the tray click that asked
        // for it then shows the window.
        window->onTrayActivated(QSystemTrayIcon::DoubleClick);
        QVERIFY(window->isVisible());
        window->onTrayActivated(QSystemTrayIcon::Context); // other reasons do nothing
        QVERIFY(window->isVisible());
        QCOMPARE(prompter->textPrompts.size(), 4);
    }

    // The first scan has filled the window before the language changes, so this covers texts made
    // from data as well as those of the form, without losing the disks in the list.
    void languageChangeSetsTheFormsTextsAgain()
    {
        trayAvailable = true;
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        MarkingTranslator translator;
        QCoreApplication::installTranslator(&translator); // sends LanguageChange to every widget
        QCoreApplication::processEvents();
        // The title names the selected disk; its text is the window's own too.
        QCOMPARE(window->windowTitle(), QStringLiteral("[sda ST4000DM004-2CV104 [ZFN0K3RT] - Kestrova]"));
        QCOMPARE(access.ui().actionRefresh->text(), QStringLiteral("[Refresh]"));
        QCOMPARE(access.trayMenu()->actions().constFirst()->text(), QStringLiteral("[Show Window]"));
        QCOMPARE(access.trayMenu()->actions().constLast()->text(), QStringLiteral("[Quit]"));
        // Looked up by the unmarked text, so finding the entry is itself the proof that it was not
        // set again.
        QVERIFY(access.viewMenuAction(QStringLiteral("Storage Analysis"))); // View entries keep their first texts
        QCOMPARE(access.ui().diskListWidget->count(), 6);
        // The side panels follow too: the volume cards and the tray's tool tip.
        QStringList cardTitles;
        QStringList barFormats;
        // Each row carries a card widget; its first label is the title and its bar holds the usage
        // text.
        QListWidget* volumes = access.ui().volumeListWidget;
        for (int row = 0; row < volumes->count(); ++row) {
            QWidget* card = volumes->itemWidget(volumes->item(row));
            cardTitles << card->findChild<QLabel*>()->text();
            barFormats << card->findChild<QProgressBar*>()->format();
        }
        // The name is filled in after translation, so the brackets enclose the whole title. The
        // untranslated name inside has none of its own.
        QVERIFY2(cardTitles.contains(QStringLiteral("[Not mounted · %1]").arg(QStringLiteral("EFI"))),
                 qPrintable(cardTitles.join(QLatin1Char('|'))));
        QVERIFY2(std::any_of(barFormats.cbegin(), barFormats.cend(),
                             [](const QString& format) { return format.endsWith(QStringLiteral(" · sda")); }), // named as Linux does
                 qPrintable(barFormats.join(QLatin1Char('|'))));
        QVERIFY2(access.tray()->toolTip().startsWith(QStringLiteral("[Kestrova - Disk Health Monitor]\n")),
                 qPrintable(access.tray()->toolTip()));
        // Qt keeps just a pointer to the translator, so it is taken out while it still exists. The
        // window is alive at that point and is told of the change again.
        QCoreApplication::removeTranslator(&translator);
    }

    // Compares the window's own slots, by name, parameters and order, with a fixed list. A slot
    // that is added, renamed or moved has to be changed here as well.
    void slotsInMetaObjectOrder()
    {
        const QStringList expected = {
            "onSecondaryInstanceRequested(QByteArray)", "onRefreshTriggered()", "onExportReportTriggered()",
            "onExportPdfReportTriggered()", "onExportBatchReportTriggered()", "onExportBatchPdfReportTriggered()",
            "onDiskSelectionChanged()", "onScanProgress(QString)", "onScanFinished(QList<DiskInfo>)",
            "onScanFailed(QString)", "onAboutTriggered()", "onMonitorTick()",
            "onTrayActivated(QSystemTrayIcon::ActivationReason)", "onShowWindowTriggered()", "onQuitTriggered()",
            "onQuickSectorScan()", "onDeepSectorScan()", "onCancelSectorScan()",
            "onSectorScanProgress(qulonglong,qulonglong,QString)", // the meta-object's name of quint64
            "onSectorScanFinished(BadSectorScanResult)",
            "onStartBenchmark()", "onCancelBenchmark()", "onBenchmarkProgress(int,QString)",
            "onBenchmarkFinished(BenchmarkResult)", "onScanStorage()", "onCancelStorageScan()",
            "onStorageScanProgress(int,QString)", "onStorageScanFinished(SpaceScanResult)", "onShortSelfTest()",
            "onExtendedSelfTest()", "onAbortSelfTest()", "onRefreshSelfTestStatus()", "onSelfTestProgress(int,QString)",
            "onSelfTestFinished(SmartSelfTestResult)", "onToggleTheme()", "onToggleStartup()", "onSettingsTriggered()",
            "onDiskListContextMenu(QPoint)", "onDiskListItemDoubleClicked(QListWidgetItem*)",
            "openDiskTempThresholdDialog(int)", "openSmartCalibrationDialog(int)", "onBackupDatabaseTriggered()",
            "onCheckForUpdatesTriggered()", "onUpdateCheckFinished(UpdateCheckResult)",
            "onCaptureScreenshotTriggered()", "onShowStatusWindowTriggered()", "onShowAlertLogTriggered()",
            "onWindowsDiskEvents(QList<WindowsDiskEventRecord>)"};
        const QMetaObject& meta = Kestrova::staticMetaObject;
        QCOMPARE(QLatin1String(meta.className()), QLatin1String("Kestrova"));
        QCOMPARE(meta.superClass(), &QMainWindow::staticMetaObject);
        // Brought to the form the meta-object uses, so that spacing and the like in the list make
        // no difference.
        QStringList normalized;
        for (const QString& signature : expected)
            normalized << QString::fromLatin1(QMetaObject::normalizedSignature(qPrintable(signature)));
        QStringList found;
        // Starting at the offset leaves out what is inherited. A signal or invokable method added
        // to the window fails the type check, as just slots are expected.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            QVERIFY(meta.method(i).methodType() == QMetaMethod::Slot);
            found << QString::fromLatin1(meta.method(i).methodSignature());
        }
        QCOMPARE(found, normalized);
        // The count includes inherited properties and the offset is their number, so equality
        // means the window declares none itself.
        QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    }

    void progressSlots()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        KestrovaForm& ui = access.ui();
        // 1 of 4 gives 25 percent.
        window->onSectorScanProgress(1, 4, QStringLiteral("quarter"));
        QCOMPARE(ui.sectorScanProgress->value(), 25);
        // With a total of 0 there is nothing to divide by, so the bar has to stay at 25.
        window->onSectorScanProgress(3, 0, QStringLiteral("total unknown"));
        QCOMPARE(ui.sectorScanProgress->value(), 25); // only the label follows
        QCOMPARE(ui.sectorScanStatus->text(), QStringLiteral("total unknown"));
        // 2^40 of 2^41 is 50 percent. Both counts are beyond 32 bits, so a calculation that
        // narrowed them would not give this value.
        window->onSectorScanProgress(quint64(1) << 40, quint64(1) << 41, QStringLiteral("big"));
        QCOMPARE(ui.sectorScanProgress->value(), 50);
        window->onBenchmarkProgress(40, QStringLiteral("b"));
        window->onStorageScanProgress(60, QStringLiteral("s"));
        window->onSelfTestProgress(80, QStringLiteral("t"));
        QCOMPARE(ui.benchmarkProgress->value(), 40);
        QCOMPARE(ui.storageProgress->value(), 60);
        QCOMPARE(ui.selfTestProgress->value(), 80);
        // Each job sent a different letter, so one comparison shows that no text went to another
        // job's label.
        QCOMPARE(ui.benchmarkStatus->text() + ui.storageStatus->text() + ui.selfTestStatus->text(), QStringLiteral("bst"));
    }

    void formAdjustments()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        KestrovaForm& ui = access.ui();
        // The widgets of the page from top to bottom. A spacer would appear as a null pointer and
        // make the lists differ, so this also shows that nothing else is in the layout.
        QList<QWidget*> summary;
        for (int i = 0; i < ui.healthLayout->count(); ++i)
            summary << ui.healthLayout->itemAt(i)->widget();
        QCOMPARE(summary, (QList<QWidget*>{ui.healthGroup, ui.summaryStatusText, ui.summaryStatsGroup, ui.summaryHealthChartHost}));
        // isHidden tells whether a widget was itself hidden. This window was not shown, so
        // isVisible would be false for its widgets whatever their state.
        QVERIFY(ui.healthScoreLabel->isHidden());
        QVERIFY(ui.performanceBar->isHidden());
        // Both bars became gradient gauges of 0..100, at least 26 pixels high, in the bars' places.
        const QList<QWidget*> bars{ui.performanceBar, ui.healthScoreBar};
        for (int i = 0; i < 2; ++i) {
            GradientScaleBar* gauge = access.gauges().at(i);
            QVERIFY(gauge);
            QCOMPARE(gauge->maximum(), 100);
            QCOMPARE(gauge->minimumHeight(), 26);
            QVERIFY(gauge->gradientFill());
            QBoxLayout* row = i == 0 ? ui.performanceRowLayout : ui.healthRowLayout;
            // The gauge sits directly before the hidden bar it replaces, so it appears at the
            // bar's place in the row. Stretch 1 lets it take the spare width.
            QCOMPARE(row->indexOf(gauge) + 1, row->indexOf(bars.at(i)));
            QCOMPARE(row->stretch(row->indexOf(gauge)), 1);
        }
        // Both summary rows: margins 0, 2, 0, 2, spacing 8, the caption at least 92
        // pixels wide, the value at least 60 and right-aligned.
        for (QBoxLayout* row : QList<QBoxLayout*>{ui.performanceRowLayout, ui.healthRowLayout}) {
            QCOMPARE(row->contentsMargins(), QMargins(0, 2, 0, 2));
            QCOMPARE(row->spacing(), 8);
            auto* caption = qobject_cast<QLabel*>(row->itemAt(0)->widget());
            // The value label is taken as the last item and the caption as the first, so adding
            // anything at either end of a row breaks this test.
            auto* value = qobject_cast<QLabel*>(row->itemAt(row->count() - 1)->widget());
            QVERIFY(caption && value);
            QCOMPARE(caption->minimumWidth(), 92);
            QCOMPARE(value->minimumWidth(), 60);
            QCOMPARE(value->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        }
        // The self-test schedule is tested once a minute.
        QCOMPARE(access.schedulerTimer()->interval(), 60000);
        // The pages below get their contents when first shown.
        access.showPage(ui.benchmarkTab);
        access.showPage(ui.storageTab);
        auto* scroll = ui.benchmarkTab->findChild<QScrollArea*>(QStringLiteral("benchmarkTabScrollArea"));
        QVERIFY(scroll);
        QCOMPARE(ui.benchmarkLayout->count(), 2);
        QCOMPARE(ui.benchmarkLayout->itemAt(0)->widget(), ui.performanceMonitorContainer);
        QCOMPARE(ui.benchmarkLayout->itemAt(1)->widget(), scroll);
        // The performance monitor stays put above, while the history table and what surrounds it
        // scroll.
        QVERIFY(scroll->widget()->isAncestorOf(ui.benchmarkHistoryTable));
        for (QAction* action : ui.mainToolBar->actions())
            QVERIFY(!action->icon().isNull());
        QVERIFY(!ui.mainToolBar->isMovable());
        QWidget* pie = access.volumePieWidget(); // the volume chart, with or without a tray
        QVERIFY(pie);
        QCOMPARE(pie->parentWidget(), ui.storagePieHost);
        QCOMPARE(pie->minimumSize(), QSize(240, 240));
    }

    // Until the first scan has written the disks into it, the tray names the program.
    void trayToolTipBeforeTheFirstScan()
    {
        trayAvailable = true;
        // Built directly, because the usual helper returns after the first scan, when the tool tip
        // has already been replaced.
        auto window = std::make_unique<Kestrova>();
        KestrovaTestAccess access(*window);
        QVERIFY(access.tray());
        QCOMPARE(access.tray()->toolTip(), QStringLiteral("Tolvane - Disk Health Monitor"));
        // Lets the scan end, within 10 seconds, before the window goes out of scope.
        QVERIFY(QTest::qWaitFor([&] { return !access.scanInProgress(); }, 10000));
    }

    void trayMenuEntries()
    {
        trayAvailable = true;
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        QVERIFY(access.tray());
        // The scan has written the tool tip of the monitored disks.
        QVERIFY(access.tray()->toolTip().startsWith(QStringLiteral("Kestrova - Disk Health Monitor\n")));
        // Separators are written as a bar, so their place is compared together with the texts.
        QStringList texts;
        for (QAction* action : access.trayMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(texts, (QStringList{"Show Window", "Refresh Now", "Configuration...", "Status Window", "Message Log", "|", "Quit"}));
    }

    void destructorCancelsARunningJob()
    {
        auto window = makeWindow();
        KestrovaTestAccess access(*window);
        auto* worker = new QObject;
        // Atomic because the job sets these from its own thread while the test reads them.
        std::atomic_bool sawCancel{false};
        std::atomic_bool entered{false};
        // The job ends only when it is told to cancel. A window that waited for it without asking
        // it to stop would hang in its destructor.
        QVERIFY(access.sectorScanJob().start(worker, [&](QObject*, const std::atomic_bool* cancel) {
            entered = true;
            while (!cancel->load())
                QThread::msleep(1);
            sawCancel = true;
        }));
        // Waits until the job is really running, so that what is tested is stopping a job and not
        // dropping one that has not begun.
        QTRY_VERIFY(entered.load());
        window.reset();
        // Read at once and without waiting: the destructor must not return before the job has
        // noticed the cancel. These flags are locals the job still writes to.
        QVERIFY(sawCancel.load());
    }

    // A panic backup that a killed run left under its working name is named unfinished
    // when the program starts again.
    void startNamesUnfinishedBackups()
    {
        const QString destination = bed.data->filePath(QStringLiteral("panic"));
        // An unfinished copy lies in a hidden folder that carries the backup's name, with a folder
        // of that name inside. The window has to recognise it by this form.
        const QString copy = destination + QStringLiteral("/.kestrova-partial-panic_20250303_141502/panic_20250303_141502");
        QVERIFY(QDir().mkpath(copy + QStringLiteral("/Docs")));
        storeSettings([&](AppSettings& s) { s.panicBackupDestination = destination; });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Backup .*/panic_20250303_141502 was interrupted")));
        auto window = makeWindow();
        // Waited for, as the renaming need not be done when the window comes back. Looking for
        // Docs shows that the copied contents moved along with the name.
        QTRY_VERIFY(QFileInfo(destination + QStringLiteral("/panic_20250303_141502.unfinished/Docs")).isDir());
        // Hidden entries are listed too, so a working folder left behind would be seen.
        QCOMPARE(QDir(destination).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("panic_20250303_141502.unfinished")});
    }
};

// The moc file is included after this because the test class with its Q_OBJECT is declared in a
// source file and not in a header.
KESTROVA_TEST_CLASS(MainWindowTest)
#include "test_mainwindow.moc"

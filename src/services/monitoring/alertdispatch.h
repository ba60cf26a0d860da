#pragma once

#include "app/history/alertrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

struct AppSettings;
class CriticalActionLatch;

// Which channels one alert record reaches, decided from its type and severity, the
// alert-matrix row of its type (none for a type the matrix does not know), the
// settings and the state of the dispatch. History always.
struct AlertChannelPlan {
    bool trayBalloon = false;
    bool sound = false;
    QString soundFile; // the configured file (trimmed); empty: the system sound
    bool popup = false;
    bool email = false; // the e-mail filters pass; the cool-down is the channel's own
    bool webhook = false;
    bool externalProgram = false;
    bool powerAction = false; // ask (when configured) and carry out the power action
    bool panicBackup = false;
};

// What the dispatch state contributes to the decision.
struct AlertDispatchState {
    bool trayAvailable = false; // the main tray icon exists
    bool powerActionConsidered = false; // an earlier record of this call took the power action
    bool panicBackupDone = false; // the panic backup already ran in this run
    bool criticalActionsAllowed = true; // the latch lets the program and power action run
};

AlertChannelPlan planAlertChannels(const AlertRecord& record, const AppSettings& settings,
                                   const AlertDispatchState& state);

// The external program's argument list: "operations/externalProgramArguments" with
// "%MESSAGE%", "%DISKKEY%" and "%SEVERITY%" replaced (case-sensitive) in one pass, so
// text from a device or the log can never bring in another placeholder; the whole
// text is one single argument, or no argument when it is blank.
QStringList externalProgramArguments(const QString& argumentsTemplate, const AlertRecord& record);

// The channels as the main window provides them. None of them waits for a person.
class AlertChannels {
public:
    virtual ~AlertChannels() = default;
    // All records of one call, in one write batch.
    virtual void storeAlerts(const QList<AlertRecord>& records) = 0;
    virtual void showTrayBalloon(const AlertRecord& record, bool critical) = 0;
    // file: an existing sound file, or empty for the system sound.
    virtual void playSound(bool critical, const QString& file) = 0;
    // Shows the alert box and returns at once.
    virtual void showPopup(const AlertRecord& record, bool critical) = 0;
    virtual void sendEmail(const AlertRecord& record) = 0;
    virtual void postWebhook(const AlertRecord& record) = 0;
    virtual void startExternalProgram(const QString& program, const QStringList& arguments) = 0;
    // The power action without a question (confirmation off); a failure is shown
    // without waiting.
    virtual void runPowerAction(int action) = 0;
    // The panic backup with its archive e-mail and balloon.
    virtual void runPanicBackup() = 0;
};

// What a dispatch leaves to its caller: the power action that waits for the user's
// confirmation (0: none). The caller asks after everything else of its cycle.
struct AlertDispatchOutcome {
    int powerActionToConfirm = 0;
};

// Dispatches the records of one call, each to its channels in the fixed order (history,
// balloon, sound, pop-up, e-mail, webhook, program, power action, panic backup).
// Every record is stored first, in one batch. Nothing waits for a person: the pop-up
// only shows a box, and the power question ("operations/criticalPowerActionConfirm")
// is not asked here but handed back, once per call, so that no record and no other
// channel waits behind it. The run-wide flag *panicBackupDone is read and set at the
// moment the channel is served.
AlertDispatchOutcome dispatchAlerts(const QList<AlertRecord>& records, const AppSettings& settings,
                                    AlertChannels& channels, bool trayAvailable, bool* panicBackupDone,
                                    CriticalActionLatch* latch);

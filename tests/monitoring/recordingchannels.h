/*
 * Turns each alert channel call into one text entry in a shared list, so that a test can check
 * which channels were used, how often and in which order, while nothing is shown, played, sent or
 * run. The list grows for the life of the object, so a test that needs a fresh count creates
 * another recorder.
 */
#pragma once

#include "services/monitoring/alertdispatch.h"

#include <QStringList>

// Alert channels that write down every call ("tray", "sound:<file>", "popup", ...).
class RecordingChannels : public AlertChannels {
public:
    void storeAlerts(const QList<AlertRecord>& records) override
    {
        // The records are kept whole too, because the text entry holds only their number.
        stored += records;
        calls << QStringLiteral("store:%1").arg(records.size());
    }
    void showTrayBalloon(const AlertRecord&, bool critical) override { add("tray", critical); }
    void playSound(bool critical, const QString& file) override
    {
        calls << QStringLiteral("sound:%1:%2").arg(critical ? "critical" : "warning", file);
    }
    void showPopup(const AlertRecord&, bool critical) override { add("popup", critical); }
    void sendEmail(const AlertRecord&) override { calls << QStringLiteral("email"); }
    void postWebhook(const AlertRecord&) override { calls << QStringLiteral("webhook"); }
    void startExternalProgram(const QString& program, const QStringList& arguments) override
    {
        calls << QStringLiteral("program:%1:%2").arg(program, arguments.join(QLatin1Char('|')));
    }
    void runPowerAction(int action) override { calls << QStringLiteral("power:%1").arg(action); }
    void runPanicBackup() override { calls << QStringLiteral("panic"); }

    // The calls without the store entry and without the argument details, joined by ",".
    QString channelNames() const
    {
        // Each entry is cut at its first colon: "sound:critical:/a.wav" gives "sound". Repeated
        // calls give repeated names, in call order.
        QStringList names;
        for (const QString& call : calls) {
            if (!call.startsWith(QLatin1String("store:")))
                names << call.section(QLatin1Char(':'), 0, 0);
        }
        return names.join(QLatin1Char(','));
    }

    QStringList calls;
    QList<AlertRecord> stored;

private:
    void add(const char* name, bool critical)
    {
        calls << QStringLiteral("%1:%2").arg(QLatin1String(name), critical ? "critical" : "warning");
    }
};

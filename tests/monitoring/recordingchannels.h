#pragma once

#include "services/monitoring/alertdispatch.h"

#include <QStringList>
#include <functional>

// Alert channels that write down every call ("tray", "sound:<file>", "popup", ...) and
// answer the power question and the power action as told.
class RecordingChannels : public AlertChannels {
public:
    void storeAlerts(const QList<AlertRecord>& records) override
    {
        stored += records;
        calls << QStringLiteral("store:%1").arg(records.size());
    }
    void showTrayBalloon(const AlertRecord&, bool critical) override { add("tray", critical); }
    void playSound(bool critical, const QString& file) override
    {
        calls << QStringLiteral("sound:%1:%2").arg(critical ? "critical" : "warning", file);
    }
    void showPopup(const AlertRecord&, bool critical) override
    {
        add("popup", critical);
        if (duringPopup)
            duringPopup();
    }
    void sendEmail(const AlertRecord&) override { calls << QStringLiteral("email"); }
    void postWebhook(const AlertRecord&) override { calls << QStringLiteral("webhook"); }
    void startExternalProgram(const QString& program, const QStringList& arguments) override
    {
        calls << QStringLiteral("program:%1:%2").arg(program, arguments.join(QLatin1Char('|')));
    }
    bool confirmPowerAction() override
    {
        calls << QStringLiteral("confirm");
        return confirmAnswer;
    }
    bool performPowerAction(int action, QString* error) override
    {
        calls << QStringLiteral("power:%1").arg(action);
        if (!powerSucceeds)
            *error = QStringLiteral("refused");
        return powerSucceeds;
    }
    void showPowerActionFailure(const QString& error) override { calls << QStringLiteral("power-failed:") + error; }
    void runPanicBackup() override { calls << QStringLiteral("panic"); }

    // The calls without the store entry and without the argument details, joined by ",".
    QString channelNames() const
    {
        QStringList names;
        for (const QString& call : calls) {
            if (!call.startsWith(QLatin1String("store:")))
                names << call.section(QLatin1Char(':'), 0, 0);
        }
        return names.join(QLatin1Char(','));
    }

    QStringList calls;
    QList<AlertRecord> stored;
    bool confirmAnswer = true;
    bool powerSucceeds = true;
    std::function<void()> duringPopup;

private:
    void add(const char* name, bool critical)
    {
        calls << QStringLiteral("%1:%2").arg(QLatin1String(name), critical ? "critical" : "warning");
    }
};

#pragma once

#include "disk/diskinfo.h"
#include "services/alerts/alerttypes.h"
#include "services/email/emailbody.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>

// Builds the alert, SMTP test and status report e-mails: a plain-text body and an
// HTML card laid out with presentation tables and inline styles so web mail and
// desktop clients render it alike. Pure functions of their inputs and the clock.
class EmailTemplateBuilder {
    Q_DECLARE_TR_FUNCTIONS(EmailTemplateBuilder)
public:
    static EmailBody buildAlertEmail(const AlertRecord& alert);
    static EmailBody buildTestEmail(const QDateTime& now = QDateTime::currentDateTime());
    static EmailBody buildStatusReportEmail(const QList<DiskInfo>& disks, bool detailedHtml,
                                            const QDateTime& lastScanAt);

    static QString severityColor(const QString& severity);
    static QString infoRow(const QString& label, const QString& value);
    static QString messageBlock(const QString& text);
    static QString wrapCard(const QString& heading, const QString& severity, const QString& rows,
                            const QString& footer);

private:
    static QString document(const QString& title, const QString& card);
    static QString diskTable(const QList<DiskInfo>& disks);
};

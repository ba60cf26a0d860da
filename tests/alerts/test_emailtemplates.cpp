#include "samples.h"
#include "services/common/escapexml.h"
#include "services/email/emailtemplatebuilder.h"
#include "support/testregistry.h"

DiskInfo reportDisk(int index, const QString& model, int score, int temperature, int level)
{
    return testsupport::DiskBuilder(index).model(model).score(score).temperature(temperature).level(level);
}

class EmailTemplateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapingAndRowPieces()
    {
        QCOMPARE(escapeXml("a & <b> \"c\" &amp;"), QString("a &amp; &lt;b&gt; &quot;c&quot; &amp;amp;"));
        QCOMPARE(EmailTemplateBuilder::infoRow("Disk <1>", "x&y"),
                 QString("<tr><td style=\"padding:8px 0;width:120px;font-size:13px;color:#627d98;vertical-align:top;\">"
                         "Disk &lt;1&gt;</td><td style=\"padding:8px 0;font-size:14px;color:#102a43;vertical-align:top;\">"
                         "x&amp;y</td></tr>"));
        QCOMPARE(EmailTemplateBuilder::messageBlock("one\n<two>"),
                 QString("<tr><td colspan=\"2\" style=\"padding:14px 0 0;font-size:14px;color:#102a43;line-height:1.5;\">"
                         "<div style=\"padding:12px 14px;background:#f8fafc;border:1px solid #e4e7eb;border-radius:8px;\">"
                         "one<br>&lt;two&gt;</div></td></tr>"));
        QCOMPARE(EmailTemplateBuilder::severityColor("critical"), QString("#C62828"));
        QCOMPARE(EmailTemplateBuilder::severityColor("warning"), QString("#EF6C00"));
        QCOMPARE(EmailTemplateBuilder::severityColor("Critical"), QString("#1565C0"));
    }

    void alertEmail_data()
    {
        QTest::addColumn<QString>("severity");
        QTest::addColumn<QString>("badge");
        QTest::newRow("critical") << "critical" << "background:#C62828;color:#ffffff;font-size:12px;font-weight:700;letter-spacing:0.4px;\">Critical</span>";
        QTest::newRow("warning") << "warning" << "background:#EF6C00;color:#ffffff;font-size:12px;font-weight:700;letter-spacing:0.4px;\">Warning</span>";
        QTest::newRow("other") << "notice" << "background:#1565C0;color:#ffffff;font-size:12px;font-weight:700;letter-spacing:0.4px;\">Info</span>";
    }
    void alertEmail()
    {
        QFETCH(QString, severity);
        QFETCH(QString, badge);
        AlertRecord alert;
        alert.diskKey = "WD-123";
        alert.alertAt = QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1));
        alert.alertType = "temperature";
        alert.severity = severity;
        alert.message = "Disk <A> & B %2\nsecond line";
        const EmailBody body = EmailTemplateBuilder::buildAlertEmail(alert);
        QCOMPARE(body.plainText, "Kestrova Alert\n\nDisk: WD-123\nTime: 2026-05-04 03:02:01\nSeverity: " + severity
                                     + "\nType: temperature\n\nDisk <A> & B %2\nsecond line");
        QVERIFY(body.html.startsWith("<!DOCTYPE html><html><head><meta charset=\"UTF-8\"><title>Kestrova Alert</title></head>"));
        QVERIFY(body.html.endsWith("</table></td></tr></table></body></html>"));
        QVERIFY(body.html.contains(badge));
        QVERIFY(body.html.contains("Disk &lt;A&gt; &amp; B %2<br>second line</div>"));
        QVERIFY(body.html.contains(">Disk health alert detected</div>"));
        QVERIFY(body.html.contains(">Sent automatically by Kestrova background monitor.</td>"));
        QVERIFY(body.html.contains(">2026-05-04 03:02:01</td>"));
        QVERIFY(!body.html.contains("second line\n"));
    }

    void testEmail()
    {
        const EmailBody body = EmailTemplateBuilder::buildTestEmail(QDateTime(QDate(2026, 1, 2), QTime(13, 14, 15)));
        QCOMPARE(body.plainText,
                 QString("Kestrova Test Email\n\nYour SMTP settings are configured correctly.\nTime: 2026-01-02 13:14:15"));
        QVERIFY(body.html.contains("<title>Kestrova Test Email</title>"));
        QVERIFY(body.html.contains("background:#1565C0;color:#ffffff;font-size:12px;font-weight:700;letter-spacing:0.4px;\">Info</span>"));
        QVERIFY(body.html.contains(">Email delivery configured successfully</td>"));
        QVERIFY(body.html.contains(">You can safely ignore this message.</td>"));
    }

    void statusReport()
    {
        const QList<DiskInfo> disks{reportDisk(0, "Fast <SSD>", 98, 45, HealthExcellent),
                                    reportDisk(3, "   ", 55, -1, HealthWarning),
                                    reportDisk(5, "USB Stick", -1, -1, HealthUnknown)}; // health not read
        const EmailBody body = EmailTemplateBuilder::buildStatusReportEmail(disks, true, QDateTime());
        QCOMPARE(body.plainText, QString("Kestrova Scheduled Status Report\nLast scan: Unknown\n\n"
                                         "#0  Fast <SSD>  Health:98%  Temp:45 C\n#3  Unknown  Health:55%  Temp:N/A\n"
                                         "#5  USB Stick  Health:N/A  Temp:N/A"));
        QVERIFY(body.html.contains("<title>Kestrova Status Report</title>"));
        QVERIFY(body.html.contains(">Drives in report</td><td style=\"padding:8px 0;font-size:14px;color:#102a43;vertical-align:top;\">3</td>"));
        QVERIFY(body.html.contains(">Unknown</td>"));   // the last-scan row
        const QString cell("<td style=\"padding:6px 8px;border-bottom:1px solid #e4e7eb;\">");
        QVERIFY(body.html.contains(cell + "0</td>" + cell + "Fast &lt;SSD&gt;</td>" + cell + "98%</td>" + cell
                                   + "45 °C</td>" + cell + "Excellent</td>"));
        QVERIFY(body.html.contains(cell + "3</td>" + cell + "   </td>" + cell + "55%</td>" + cell + "N/A</td>" + cell
                                   + "Warning</td>"));
        QVERIFY(body.html.contains(cell + "5</td>" + cell + "USB Stick</td>" + cell + "N/A</td>" + cell + "N/A</td>"
                                   + cell + "Unknown</td>"));

        const EmailBody textOnly = EmailTemplateBuilder::buildStatusReportEmail(disks, false, QDateTime::currentDateTime());
        QVERIFY(textOnly.html.isEmpty());
        QVERIFY(!textOnly.plainText.contains("Unknown\n"));
    }

    void statusReportWithoutDisks()
    {
        const QDateTime scan(QDate(2026, 2, 3), QTime(4, 5, 6));
        const EmailBody body = EmailTemplateBuilder::buildStatusReportEmail({}, true, scan);
        QCOMPARE(body.plainText, QString("Kestrova Scheduled Status Report\nLast scan: 2026-02-03 04:05:06\n\n"
                                         "No drives matched the report criteria."));
        QVERIFY(body.html.contains(">Drives in report</td><td style=\"padding:8px 0;font-size:14px;color:#102a43;vertical-align:top;\">0</td>"));
        QVERIFY(body.html.contains("border-radius:8px;\">No drives matched the report criteria.</div>"));
        QVERIFY(!body.html.contains("<th"));
    }
};

KESTROVA_TEST_CLASS(EmailTemplateTest)
#include "test_emailtemplates.moc"

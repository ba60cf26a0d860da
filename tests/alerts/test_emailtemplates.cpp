/*
 * Pins the exact text and HTML that EmailTemplateBuilder produces for alert, test and status
 * report mails. Small pieces such as rows and colours are compared with literals, whole bodies
 * with golden files, and single details with fragments searched for in the output. Qt Test runs a
 * slot once for each row that the slot with the same name plus "_data" has added. The golden rows
 * use fixed dates, so their files do not depend on when the tests run.
 */
#include "samples.h"
#include "services/common/escapexml.h"
#include "services/email/emailtemplatebuilder.h"
#include "support/testregistry.h"

#include <QFile>

namespace {

// The fluent builder converts to a DiskInfo on return. A score or temperature of -1 means no
// reading, and the reports print it as N/A.
DiskInfo reportDisk(int index, const QString& model, int score, int temperature, int level)
{
    return testsupport::DiskBuilder(index).model(model).score(score).temperature(temperature).level(level);
}

QString goldenText(const QString& name)
{
    QFile file(QStringLiteral(KESTROVA_TEST_FIXTURES "/email/") + name);
    // A file that cannot be opened gives a text instead of an empty string: the comparison in
    // goldenBodies() then fails and shows which file it was.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing golden file ") + name;
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Lets a QVariant hold an EmailBody, which the test table columns and QFETCH rely on. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(EmailBody)

class EmailTemplateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escapingAndRowPieces()
    {
        // An entity already in the input is escaped again, "&amp;" becoming "&amp;amp;", so text
        // must pass through escapeXml() once only.
        QCOMPARE(escapeXml("a & <b> \"c\" &amp;"), QString("a &amp; &lt;b&gt; &quot;c&quot; &amp;amp;"));
        QCOMPARE(EmailTemplateBuilder::infoRow("Disk <1>", "x&y"),
                 QString("<tr><td style=\"padding:8px 0;width:120px;font-size:13px;color:#627d98;vertical-align:top;\">"
                         "Disk &lt;1&gt;</td><td style=\"padding:8px 0;font-size:14px;color:#102a43;vertical-align:top;\">"
                         "x&amp;y</td></tr>"));
        // Line breaks become <br> while markup in the message is escaped. Escaping after the
        // breaks were inserted would turn the tags themselves into visible text.
        QCOMPARE(EmailTemplateBuilder::messageBlock("one\n<two>"),
                 QString("<tr><td colspan=\"2\" style=\"padding:14px 0 0;font-size:14px;color:#102a43;line-height:1.5;\">"
                         "<div style=\"padding:12px 14px;background:#f8fafc;border:1px solid #e4e7eb;border-radius:8px;\">"
                         "one<br>&lt;two&gt;</div></td></tr>"));
        QCOMPARE(EmailTemplateBuilder::severityColor("critical"), QString("#C62828"));
        QCOMPARE(EmailTemplateBuilder::severityColor("warning"), QString("#EF6C00"));
        // The match is case-sensitive: "Critical" gets the blue of an unrecognised severity, not
        // the red of "critical".
        QCOMPARE(EmailTemplateBuilder::severityColor("Critical"), QString("#1565C0"));
    }

    // Whole bodies compared with golden files filled in from the message templates:
    // a changed colour, header order, subtitle, escaping or line layout fails.
    void goldenBodies_data()
    {
        QTest::addColumn<EmailBody>("body");
        QTest::addColumn<QString>("golden");

        AlertRecord alert;
        alert.diskKey = "WD-WCC4M1ABCDEF";
        alert.alertAt = QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1));
        alert.alertType = "temperature";
        alert.severity = "critical";
        // Combines markup characters, quotes, a line break and "%2", which a later QString::arg()
        // call would take for a placeholder.
        alert.message = "Temperature <71 C> & \"rising\" %2\nsecond line";
        QTest::newRow("alert") << EmailTemplateBuilder::buildAlertEmail(alert) << "alert-critical";

        QTest::newRow("test") << EmailTemplateBuilder::buildTestEmail(QDateTime(QDate(2026, 1, 2), QTime(13, 14, 15)))
                              << "test";

        // A model of blanks reads "Unknown" in the text and stays blank in the table;
        // placeholders inside a model name are text.
        const QList<DiskInfo> disks{reportDisk(0, "Fast <SSD> & \"Pro\"", 98, 45, HealthExcellent),
                                    reportDisk(3, "   ", 55, -1, HealthWarning),
                                    reportDisk(7, "Vendor %1 %2 Model", 45, 61, HealthWarning)};
        const QDateTime scan(QDate(2026, 2, 3), QTime(4, 5, 6));
        QTest::newRow("status report") << EmailTemplateBuilder::buildStatusReportEmail(disks, true, scan) << "status";
        // An empty disk list with an invalid date stands for a report made before anything was
        // scanned.
        QTest::newRow("status report without disks or scan")
            << EmailTemplateBuilder::buildStatusReportEmail({}, true, QDateTime()) << "status-empty";
    }
    void goldenBodies()
    {
        QFETCH(EmailBody, body);
        QFETCH(QString, golden);
        // One golden name leads to two files: "status" reads status.txt, then status.html. A
        // mismatch in the text ends the row before the HTML is compared.
        QCOMPARE(body.plainText, goldenText(golden + ".txt"));
        QCOMPARE(body.html, goldenText(golden + ".html"));
    }

    // Each fragment spans the badge's background colour through to its label, so a right label on
    // a wrong colour fails too. A severity that is not recognised reads "Info" on blue.
    void badgeFollowsTheSeverity_data()
    {
        QTest::addColumn<QString>("severity");
        QTest::addColumn<QString>("badge");
        QTest::newRow("warning") << "warning" << "background:#EF6C00;color:#ffffff;font-size:12px;font-weight:700;letter-spacing:0.4px;\">Warning</span>";
        QTest::newRow("other") << "notice" << "background:#1565C0;color:#ffffff;font-size:12px;font-weight:700;letter-spacing:0.4px;\">Info</span>";
        QTest::newRow("other case") << "Critical" << "background:#1565C0;color:#ffffff;font-size:12px;font-weight:700;letter-spacing:0.4px;\">Info</span>";
    }
    void badgeFollowsTheSeverity()
    {
        QFETCH(QString, severity);
        QFETCH(QString, badge);
        const EmailBody body = EmailTemplateBuilder::buildAlertEmail(alertsamples::alert(severity, "m"));
        QVERIFY(body.html.contains(badge));
    }

    // Passing false for the HTML flag leaves that body empty. The text has no line break after its
    // last disk, and a disk without a device file is named by its index, here "#1".
    void statusReportWithoutHtml()
    {
        const EmailBody textOnly = EmailTemplateBuilder::buildStatusReportEmail(
            {reportDisk(1, "Disk", 88, 30, HealthGood)}, false, QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)));
        QVERIFY(textOnly.html.isEmpty());
        QCOMPARE(textOnly.plainText, QString("Kestrova Scheduled Status Report\nLast scan: 2026-02-03 04:05:06\n\n"
                                             "#1  Disk  Health:88%  Temp:30 C"));
    }

    // A disk with a device file is named by it in both bodies.
    void statusReportNamesDisksByDevice()
    {
        DiskInfo disk = reportDisk(1, "WDC WD40", 88, 30, HealthGood);
        disk.deviceNode = QStringLiteral("/dev/sdb");
        const EmailBody body = EmailTemplateBuilder::buildStatusReportEmail({disk}, true, QDateTime());
        // The leading line break proves that the row begins with "sdb", with neither the "/dev/"
        // directory nor the "#1" index before it.
        QVERIFY(body.plainText.endsWith("\nsdb  WDC WD40  Health:88%  Temp:30 C"));
        // Joining whole cells checks that the name and model columns are neighbours in this order,
        // not merely present.
        const QString cell("<td style=\"padding:6px 8px;border-bottom:1px solid #e4e7eb;\">");
        QVERIFY(body.html.contains(cell + "sdb</td>" + cell + "WDC WD40</td>"));
    }

    // The alert's type shows by its name, translated, in the HTML; the text body keeps the key.
    void alertTypeByName()
    {
        AlertRecord alert = alertsamples::alert("critical", "Kernel log: I/O error, dev sdc, sector 0");
        alert.alertType = QStringLiteral("windows_disk_event");
        const EmailBody body = EmailTemplateBuilder::buildAlertEmail(alert);
        QVERIFY(body.html.contains("\">Kernel Disk Event</td>"));
        QVERIFY(!body.html.contains("windows_disk_event"));
        QVERIFY(body.plainText.contains("\nType: windows_disk_event\n"));
        QVERIFY(body.html.contains("Kernel log: I/O error, dev sdc, sector 0"));
    }

    // A disk whose health could not be read has no score to report.
    void statusReportOfAnUnreadDisk()
    {
        const EmailBody body = EmailTemplateBuilder::buildStatusReportEmail(
            {reportDisk(5, "USB Stick", -1, -1, HealthUnknown)}, true, QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)));
        // The percent sign and the "C" go away together with the value, leaving a bare N/A.
        QVERIFY(body.plainText.endsWith("\n#5  USB Stick  Health:N/A  Temp:N/A"));
        const QString cell("<td style=\"padding:6px 8px;border-bottom:1px solid #e4e7eb;\">");
        // The table shows the index as "5", while the text body writes "#5".
        QVERIFY(body.html.contains(cell + "5</td>" + cell + "USB Stick</td>" + cell + "N/A</td>" + cell + "N/A</td>"
                                   + cell + "Unknown</td>"));
    }
};

KESTROVA_TEST_CLASS(EmailTemplateTest)
#include "test_emailtemplates.moc"

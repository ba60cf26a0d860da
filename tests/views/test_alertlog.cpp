/*
 * Fills real AlertLogDialog objects with made-up alert records and compares what comes out: cell
 * texts and colours, clipboard text, file contents and emitted signals. The helpers above the
 * class build the records and find the dialog's table and buttons by object name, so those names
 * are part of what the tests rely on. Tests that lead to a file dialog or a message box create a
 * ScriptedPrompter before the click and queue its answers first, then read back which questions
 * were asked. Requests to the owner are caught with signal spies, which must exist before the
 * button is clicked.
 */
#include "support/filecontents.h"
#include "support/scriptedprompter.h"
#include "support/testregistry.h"

#include "views/alertlogdialog.h"
#include "views/alertlogexport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each record gets the same local time, so tests can compare the time column with fixed text. The
// order of rows therefore comes from the order of the list alone. Disk, severity and type are read
// as Latin-1; text with other characters belongs in the message, which is a QString.
AlertRecord alert(qint64 id, const char* disk, const char* severity, const char* type, const QString& message,
                  bool acknowledged = false)
{
    AlertRecord record;
    record.id = id;
    record.diskKey = QString::fromLatin1(disk);
    record.alertAt = QDateTime(QDate(2024, 6, 1), QTime(8, 30, 15));
    record.severity = QString::fromLatin1(severity);
    record.alertType = QString::fromLatin1(type);
    record.message = message;
    record.acknowledged = acknowledged;
    return record;
}

// The lookup goes by object name through all descendants and gives null when nothing matches, so
// the name here and the one in the dialog must change together.
QTableWidget* table(AlertLogDialog& dialog)
{
    return dialog.findChild<QTableWidget*>(QStringLiteral("alertsTable"));
}

QPushButton* button(AlertLogDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1String(name));
}

// A file that cannot be opened gives "<missing>", which a failed comparison shows apart from an
// empty file. It is not opened in text mode, so line ends are compared byte for byte.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The only disk key with a label. Rows with another key show the fallback instead: the key itself,
// or a dash when it is empty.
const QHash<QString, QString> kLabels{{QStringLiteral("ZFN0"), QStringLiteral("Disk 0: ST4000")}};

} // namespace

// The message log: rows and colours from the alerts, export to clipboard and file,
// and the requests it sends to its owner.
class AlertLogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsShowTheAlerts()
    {
        AlertLogDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Message Log"));
        QCOMPARE(dialog.size(), QSize(820, 440));
        // The rows differ in what they exercise: a known disk that is acknowledged, a key without
        // a label, and a record with an empty disk, a capitalised severity and an unknown type.
        dialog.setEntries({alert(7, "ZFN0", "critical", "temperature", QStringLiteral("Hot"), true),
                           alert(6, "system", "warning", "windows_disk_event", QStringLiteral("Event 51")),
                           alert(5, "", "Critical", "custom_type", QStringLiteral("odd"))},
                          kLabels);
        QTableWidget* rows = table(dialog);
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(rows->item(0, 0)->text(), QStringLiteral("2024-06-01 08:30:15"));
        // The record's id travels with the time cell under Qt::UserRole, which ties a visible row
        // back to its alert.
        QCOMPARE(rows->item(0, 0)->data(Qt::UserRole).toLongLong(), qint64(7));
        QCOMPARE(rows->item(0, 1)->text(), QStringLiteral("Disk 0: ST4000"));
        QCOMPARE(rows->item(0, 2)->text(), QStringLiteral("Critical"));
        QCOMPARE(rows->item(0, 3)->text(), QStringLiteral("Temperature"));
        QCOMPARE(rows->item(0, 4)->text(), QStringLiteral("Hot"));
        QCOMPARE(rows->item(1, 1)->text(), QStringLiteral("system")); // not in the map
        QCOMPARE(rows->item(1, 3)->text(), QStringLiteral("Kernel Disk Event"));
        QCOMPARE(rows->item(2, 1)->text(), QStringLiteral("—"));
        QCOMPARE(rows->item(2, 2)->text(), QStringLiteral("Critical"));
        // A type without a display name is shown as it is stored, so a new kind of alert still
        // appears in the log.
        QCOMPARE(rows->item(2, 3)->text(), QStringLiteral("custom_type"));

        // Acknowledged: the time cell alone is grey; severity colours by exact key.
        QCOMPARE(rows->item(0, 0)->foreground().color(), QColor(100, 116, 139));
        QCOMPARE(rows->item(0, 2)->foreground().color(), QColor(200, 40, 40));
        // Equality with a default QBrush means the cell has no colour of its own and is drawn in
        // the view's normal text colour.
        QCOMPARE(rows->item(0, 4)->foreground(), QBrush());
        QCOMPARE(rows->item(1, 0)->foreground(), QBrush());
        QCOMPARE(rows->item(1, 2)->foreground().color(), QColor(200, 120, 0));
        // "Critical" with a capital reads the same as row 0 on screen but does not match the key
        // "critical", so it gets no colour.
        QCOMPARE(rows->item(2, 2)->foreground(), QBrush());

        // A second call replaces the rows instead of adding to them, and the table widget stays
        // the same one, so the pointer taken earlier still holds.
        dialog.setEntries({}, {});
        QCOMPARE(rows->rowCount(), 0);
    }

    void tableLooksLikeALog()
    {
        AlertLogDialog dialog;
        QTableWidget* rows = table(dialog);
        QCOMPARE(rows->columnCount(), 5);
        QCOMPARE(rows->horizontalHeaderItem(4)->text(), QStringLiteral("Message"));
        QVERIFY(!rows->verticalHeader()->isVisible());
        // The stretched last column takes the width the others leave, which is what gives messages
        // their room.
        QCOMPARE(rows->horizontalHeader()->sectionResizeMode(4), QHeaderView::Stretch);
        QCOMPARE(rows->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // At the size it opens with, a long drive label is cut (its tool tip holds it
    // whole) and the message gets the room: it wraps instead of being cut.
    void longMessagesStayReadable()
    {
        AlertLogDialog dialog;
        const QString label = QStringLiteral("Disk 3: Samsung SSD 980 PRO with Heatsink 2TB (S6WRNS0T812345X)");
        const QString message = QStringLiteral("Samsung SSD 980 PRO with Heatsink 2TB: Health score dropped by 12 points (91 -> 79).");
        dialog.setEntries({alert(1, "S6WR", "warning", "health_drop", message),
                           alert(2, "S6WR", "critical", "temperature", QStringLiteral("Short"))},
                          {{QStringLiteral("S6WR"), label}});
        // Column widths and wrapped row heights depend on the real layout, so the window must be
        // on screen before they are measured.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableWidget* rows = table(dialog);
        const QFontMetrics metrics = rows->fontMetrics();
        QCOMPARE(rows->item(0, 1)->toolTip(), label);
        QCOMPARE(rows->item(0, 4)->toolTip(), message);
        QVERIFY(rows->columnWidth(1) < metrics.horizontalAdvance(label));
        const int messageWidth = rows->columnWidth(4);
        // The message column must be at least twice as wide as the drive column; on failure the
        // measured width is printed.
        QVERIFY2(messageWidth >= 2 * rows->columnWidth(1), qPrintable(QString::number(messageWidth)));
        // The whole message is shown: its row is as tall as the wrapped text.
        const QRect needed = metrics.boundingRect(QRect(0, 0, messageWidth - 16, 10000), Qt::TextWordWrap, message);
        QVERIFY2(rows->rowHeight(0) >= needed.height(), qPrintable(QStringLiteral("%1 < %2").arg(rows->rowHeight(0)).arg(needed.height())));
        // The short row must be lower than the wrapped one. The second condition covers a font so
        // narrow that the long message fits on a single line, when both rows may be equally tall.
        QVERIFY(rows->rowHeight(1) < rows->rowHeight(0) || needed.height() <= metrics.height());
    }

    void exportText_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("expected");
        const QString header = QStringLiteral("Time\tDrive\tSeverity\tType\tMessage");
        // No rows still give the header, without a line break after it.
        QTest::newRow("empty") << QList<QStringList>{} << header;
        // Line breaks stand between records and not after the last one. The empty drive in the
        // second row keeps its place as two tabs in a row, so the columns stay aligned.
        QTest::newRow("two rows")
            << QList<QStringList>{{"t1", "d1", "Warning", "Temperature", "m1"}, {"t2", "", "s", "y", "m2"}}
            << header + "\nt1\td1\tWarning\tTemperature\tm1\nt2\t\ts\ty\tm2";
        // One record per line, whatever the message holds.
        QTest::newRow("breaks inside a message")
            << QList<QStringList>{{"t", "d", "s", "y", "first\tsecond\r\nthird\nfourth\rfifth"}}
            << header + "\nt\td\ts\ty\tfirst second third fourth fifth";
    }
    void exportText()
    {
        QFETCH(QList<QStringList>, rows);
        // In the row with breaks, "second\r\nthird" becomes "second third": CR and LF together
        // count as one break and give one space, while a tab, a lone LF and a lone CR give one
        // space each.
        QTEST(alertLogExportText(rows), "expected");
    }

    void copyAllPutsTheExportOnTheClipboard()
    {
        AlertLogDialog dialog;
        dialog.setEntries({alert(1, "ZFN0", "warning", "health_drop", QStringLiteral("line one\nline two"))}, kLabels);
        button(dialog, "copyAllButton")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Time\tDrive\tSeverity\tType\tMessage\n"
                                "2024-06-01 08:30:15\tDisk 0: ST4000\tWarning\tHealth Drop\tline one line two"));
        // Copying an empty log still replaces the clipboard, so the earlier rows do not remain
        // there.
        dialog.setEntries({}, {});
        button(dialog, "copyAllButton")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Time\tDrive\tSeverity\tType\tMessage"));
    }

    void saveWritesTheExport()
    {
        ScriptedPrompter prompter;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.txt"));
        // The target already exists, so the comparison below also fails if the export is appended
        // to the old contents.
        QVERIFY(testsupport::writeFile(path, "older and longer contents that must go away"));
        // The answer has to be queued before the click, because the file is asked for while the
        // click is being handled.
        prompter.answerFile(path);
        AlertLogDialog dialog;
        dialog.setEntries({alert(1, "ZFN0", "critical", "temperature", QStringLiteral("70 °C"))}, kLabels);
        button(dialog, "saveButton")->click();
        QCOMPARE(prompter.fileDialogs.size(), 1);
        QCOMPARE(prompter.fileDialogs.at(0).kind, FileDialogRequest::SaveFile);
        QCOMPARE(prompter.fileDialogs.at(0).caption, QStringLiteral("Save Message Log"));
        // Only the end of the suggested path is compared, since the folder before it depends on
        // the machine.
        QVERIFY(prompter.fileDialogs.at(0).directory.endsWith(QStringLiteral("/kestrova-message-log.txt")));
        QCOMPARE(prompter.fileDialogs.at(0).filter, QStringLiteral("Text files (*.txt);;All files (*.*)"));
        // The expected text is turned into UTF-8 bytes, so the degree sign, two bytes there, also
        // fixes the file's encoding.
        QCOMPARE(readFile(path), QStringLiteral("Time\tDrive\tSeverity\tType\tMessage\n"
                                                "2024-06-01 08:30:15\tDisk 0: ST4000\tCritical\tTemperature\t70 °C")
                                     .toUtf8());
        QVERIFY(prompter.boxes.isEmpty()); // success is not announced
    }

    void saveCancelledOrRefused()
    {
        ScriptedPrompter prompter;
        AlertLogDialog dialog;
        button(dialog, "saveButton")->click(); // cancelled: nothing more
        QVERIFY(prompter.boxes.isEmpty());

        QTemporaryDir dir;
        // Opening a file does not create its folder, so this path fails to open even for a user
        // whom file permissions would not stop.
        prompter.answerFile(dir.filePath(QStringLiteral("no-such-folder/log.txt")));
        button(dialog, "saveButton")->click();
        QCOMPARE(prompter.boxes.size(), 1);
        QCOMPARE(prompter.boxes.at(0).icon, QMessageBox::Warning);
        QCOMPARE(prompter.boxes.at(0).title, QStringLiteral("Save Message Log"));
        QCOMPARE(prompter.boxes.at(0).text, QStringLiteral("Unable to write file."));
    }

    void clearAsksFirst()
    {
        ScriptedPrompter prompter;
        AlertLogDialog dialog;
        QSignalSpy cleared(&dialog, &AlertLogDialog::clearLogRequested);
        prompter.answerButton(QMessageBox::No);
        button(dialog, "clearLogButton")->click();
        QCOMPARE(cleared.count(), 0);
        // This refers to an element of prompter.boxes. It is read in full before the second click,
        // which can add to that list and move its elements.
        const MessageBoxRequest& question = prompter.boxes.at(0);
        QCOMPARE(question.title, QStringLiteral("Clear Message Log"));
        QCOMPARE(question.text, QStringLiteral("Delete all stored alert messages? This cannot be undone."));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // With No as the default, pressing Enter on the question does not delete the log.
        QCOMPARE(question.defaultButton, QMessageBox::No);
        prompter.answerButton(QMessageBox::Yes);
        button(dialog, "clearLogButton")->click();
        QCOMPARE(cleared.count(), 1);
    }

    void doubleClickAcknowledgesTheRow()
    {
        AlertLogDialog dialog;
        // The second record has the id 0, which names no stored alert, so a double click on its
        // row must send nothing.
        dialog.setEntries({alert(42, "ZFN0", "warning", "temperature", QStringLiteral("m")),
                           alert(0, "ZFN0", "warning", "temperature", QStringLiteral("no id"))},
                          kLabels);
        QSignalSpy acknowledged(&dialog, &AlertLogDialog::acknowledgeRequested);
        // The signal is emitted directly, so no mouse position or visible window is needed.
        // Columns 4 and 0 are used in turn: the row decides the outcome, not the cell.
        Q_EMIT table(dialog)->cellDoubleClicked(0, 4); // the message cell of the row
        QCOMPARE(acknowledged.count(), 1);
        QCOMPARE(acknowledged.at(0).at(0).toLongLong(), qint64(42));
        Q_EMIT table(dialog)->cellDoubleClicked(1, 0);
        QCOMPARE(acknowledged.count(), 1);
    }

    void buttonsSendTheirRequests()
    {
        // The dialog has no entries here, so both requests go out even when the table is empty.
        AlertLogDialog dialog;
        QSignalSpy refresh(&dialog, &AlertLogDialog::refreshRequested);
        QSignalSpy all(&dialog, &AlertLogDialog::acknowledgeAllRequested);
        button(dialog, "refreshButton")->click();
        button(dialog, "acknowledgeAllButton")->click();
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(all.count(), 1);
    }
};

// The macro's static object adds the class to the registry before main() runs. The moc include
// after it supplies the meta-object code that a Q_OBJECT class defined in a .cpp file needs.
KESTROVA_TEST_CLASS(AlertLogTest)
#include "test_alertlog.moc"

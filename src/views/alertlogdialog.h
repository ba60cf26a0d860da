#pragma once

#include "app/history/alertrecord.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QPushButton;
class QTableWidget;

// The "Message Log" window: stored alerts with refresh, copy, save, acknowledge and
// clear. It never touches the history database: every change goes out as a signal,
// and the owner pushes the new list back with setEntries.
class AlertLogDialog : public QDialog {
    Q_OBJECT
public:
    explicit AlertLogDialog(QWidget* parent = nullptr);
    ~AlertLogDialog() override;

    // Row i shows alert i (the caller passes them newest first); diskLabels maps
    // disk keys to display labels.
    void setEntries(const QList<AlertRecord>& alerts, const QHash<QString, QString>& diskLabels);

    // The export text of the current rows (clipboard and file alike).
    QString exportText() const;

Q_SIGNALS:
    void refreshRequested();
    void clearLogRequested();
    void acknowledgeRequested(qint64 alertId);
    void acknowledgeAllRequested();

private:
    void copyAll();
    void saveToFile();
    void confirmClear();
    void acknowledgeRow(int row);
    void fitDriveColumn();

    QTableWidget* alertsTable = nullptr;
    QPushButton* refreshButton = nullptr;
};

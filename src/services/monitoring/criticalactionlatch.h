#pragma once

#include "app/history/alertrecord.h"

#include <QList>
#include <QSet>
#include <QString>

// Remembers for which disk and alert type the critical-alert actions (the external
// program and the power action) already ran, so that a lasting condition, raised
// again by every scan, runs them once and not after every scan (with autostart and
// a restart action that would be a restart loop). A key is released when a scan of
// its disk no longer raises the critical record. Kept in a small JSON file, so the
// memory survives a restart of the program.
class CriticalActionLatch {
public:
    // An empty path keeps the latch in memory only.
    explicit CriticalActionLatch(QString filePath = QString());

    // The file beside the history database.
    static QString defaultFilePath();

    // Whether the record's actions are still to run: always for records that are not a
    // disk's lasting condition (system-log events happen once each).
    bool allows(const AlertRecord& record) const;
    // Marks the record's disk and type as done (nothing for records that allows() always lets pass).
    void latch(const AlertRecord& record);
    // After a scan: releases every key of an evaluated disk whose critical record the
    // scan did not raise again. Keys of disks the scan did not evaluate stay.
    void releaseCleared(const QSet<QString>& evaluatedDiskKeys, const QList<AlertRecord>& scanAlerts);

    // A disk whose key changed (its own serial read for the first time) keeps what was latched for it.
    void moveDiskKey(const QString& oldKey, const QString& newKey);

    bool isEmpty() const { return m_keys.isEmpty(); }

private:
    static bool isLastingCondition(const AlertRecord& record);
    static QString keyOf(const QString& diskKey, const QString& alertType);
    void load();
    void save() const;

    QString m_filePath;
    QSet<QString> m_keys; // "<disk key>\n<alert type>"
};

#pragma once

#include "disk/diskinfo.h"

#include <QDateTime>
#include <QDialog>
#include <QJsonObject>
#include <QList>

class QCheckBox;
class QLabel;
class QTableWidget;
struct NasSnapshot;
struct RemoteAgentSnapshot;

// The small non-modal "Kestrova Status" window: local disk health at a glance, the
// unattended-readiness line, the running self-test queue, polled remote agents and
// NAS boxes. The main window owns it, pushes every change into it and listens to
// its two requests; it reads no settings, database or network itself (only the
// per-disk "show in main window" preference when filling the local table).
class StatusWindowDialog : public QDialog {
    Q_OBJECT
public:
    explicit StatusWindowDialog(QWidget* parent = nullptr);
    ~StatusWindowDialog() override;

    // Sets the check box without emitting alwaysOnTopChanged, applies the window
    // flag and shows the window.
    void setAlwaysOnTop(bool enabled);
    void setHostStatus(const QJsonObject& host);
    void setSelfTestStatus(const QJsonObject& selfTestBatch);
    void setLocalDisks(const QList<DiskInfo>& disks, const QDateTime& lastScanAt);
    void setRemoteHosts(const QList<RemoteAgentSnapshot>& hosts, bool visible);
    void setNasHosts(const QList<NasSnapshot>& boxes, bool visible);

Q_SIGNALS:
    void alwaysOnTopChanged(bool enabled);
    void refreshRequested();

private:
    void growToFit();

    QLabel* lastScanLabel = nullptr;
    QLabel* hostStatusLabel = nullptr;
    QLabel* selfTestLabel = nullptr;
    QTableWidget* localDisksTable = nullptr;
    QLabel* remoteTitleLabel = nullptr;
    QTableWidget* remoteHostsTable = nullptr;
    QLabel* nasTitleLabel = nullptr;
    QTableWidget* nasHostsTable = nullptr;
    QCheckBox* alwaysOnTopCheck = nullptr;
};

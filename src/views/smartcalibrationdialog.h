#pragma once

#include "app/prefs/diskprefs.h"
#include "disk/diskinfo.h"

#include <QDialog>

class QTableWidget;

// "SMART Raw Value Calibration": per-attribute display offsets of one disk's raw
// values, on a copy of its preferences. The caller saves prefs() after Accepted.
class SmartCalibrationDialog : public QDialog {
    Q_OBJECT
public:
    SmartCalibrationDialog(const DiskInfo& disk, const DiskPrefs& prefs, QWidget* parent = nullptr);
    ~SmartCalibrationDialog() override;

    DiskPrefs prefs() const { return m_prefs; }

private:
    void onAccepted();

    DiskPrefs m_prefs;
    QTableWidget* table = nullptr;
};

#pragma once

#include "app/prefs/diskprefs.h"
#include "app/settings/alertconfig.h"
#include "disk/diskinfo.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;

// "Custom Temperature Thresholds": edits a copy of one disk's yellow and red limits
// (or switches back to the global pair). The caller saves prefs() after Accepted.
class DiskTempThresholdDialog : public QDialog {
    Q_OBJECT
public:
    DiskTempThresholdDialog(const DiskInfo& disk, const DiskPrefs& prefs, const AlertConfig& globalThresholds,
                            QWidget* parent = nullptr);
    ~DiskTempThresholdDialog() override;

    DiskPrefs prefs() const { return m_prefs; }

private:
    void onYellowChanged(int value);
    void onDisableToggled(bool disabled);
    void onAccepted();

    DiskPrefs m_prefs;
    QSpinBox* yellowSpin = nullptr;
    QSpinBox* redSpin = nullptr;
    QCheckBox* disableCheck = nullptr;
};

#pragma once

#include "app/prefs/diskprefs.h"
#include "disk/diskinfo.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>

// What a per-disk tray icon shows: the fill colour, the text and its pixel size.
struct TrayTemperatureIconLook {
    QColor fill;
    QString text;
    int fontPixelSize = 0;
};

// Grey "--" without a temperature; red from critical, green below warning, amber between.
TrayTemperatureIconLook trayTemperatureIconLook(int temperatureC, bool hasTemperature, const TempThresholds& thresholds);
// The 32 x 32 icon of that look.
QIcon buildTrayTemperatureIcon(int temperatureC, bool hasTemperature, const TempThresholds& thresholds);
// "%1\nTemperature: %2\nHealth: %3%".
QString buildTrayTooltip(const DiskInfo& disk);

// One tray icon per monitored disk showing its temperature. sync() brings the icons
// in line with the last scan and the per-disk preferences; activating an icon asks
// the owner (through diskTrayActivated) to open the status window.
//
// An icon is drawn once per look and kept: a tray caches the scaled image of every
// icon it is given, so a new icon each cycle (even of the same look) would add to
// that cache for good. An icon whose look did not change is not set again.
class DiskTrayTemperatureIcons : public QObject {
    Q_OBJECT
public:
    explicit DiskTrayTemperatureIcons(QObject* parent = nullptr);
    ~DiskTrayTemperatureIcons() override;

    void sync(const QList<DiskInfo>& disks, const TempThresholds& globalThresholds);
    void removeAll();

    const QHash<QString, QSystemTrayIcon*>& trayIcons() const { return icons; }
    // Whether the platform offers a tray (QSystemTrayIcon::isSystemTrayAvailable
    // unless replaced, as tests do).
    void setTrayAvailability(std::function<bool()> check) { m_trayAvailable = std::move(check); }

Q_SIGNALS:
    void diskTrayActivated(const QString& diskKey);

private:
    QIcon iconOfLook(const TrayTemperatureIconLook& look);

    QHash<QString, QSystemTrayIcon*> icons;
    QHash<QString, QString> m_shownLooks;  // disk key -> the look its icon shows
    QHash<QString, QIcon> m_iconsByLook;   // at most one per temperature and colour
    std::function<bool()> m_trayAvailable;
};

// The identity of a look: equal looks draw the same icon.
QString trayTemperatureLookKey(const TrayTemperatureIconLook& look);

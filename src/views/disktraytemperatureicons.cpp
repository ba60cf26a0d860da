/*
 * Keeps a system tray icon for each disk whose preferences ask for one, with the temperature drawn
 * on a coloured square. sync matches the icons to a new disk list: it removes those no longer
 * wanted, creates missing ones and touches the others only where something changed. The look is
 * first worked out as plain data; the key made from it serves both the cache of drawn icons and
 * the record of what each tray icon shows now.
 */
#include "views/disktraytemperatureicons.h"

#include "app/history/historydatabase.h"
#include "disk/displaynames.h"
#include "disk/localizedstrings.h"
#include "views/plaintext.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kIconSize = 32;

} // namespace

TrayTemperatureIconLook trayTemperatureIconLook(int temperatureC, bool hasTemperature, const TempThresholds& thresholds)
{
    if (!hasTemperature)
        return {QColor(100, 116, 139), QStringLiteral("--"), 10};
    const QString text = QString::number(temperatureC);
    // Three digits need the smaller font to fit the square.
    const int pixelSize = temperatureC >= 100 ? 11 : 13;
    // Critical is tested first, so it wins even if the warning limit is set above it. With limits
    // 50 and 60, 49 is green, 50 to 59 yellow and 60 red.
    if (temperatureC >= thresholds.criticalC)
        return {QColor(220, 38, 38), text, pixelSize};
    if (temperatureC < thresholds.warningC)
        return {QColor(22, 163, 74), text, pixelSize};
    return {QColor(234, 179, 8), text, pixelSize};
}

namespace {

QIcon drawTrayTemperatureIcon(const TrayTemperatureIconLook& look)
{
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill);
    // Starting at 1.5 with a side of 29, the square ends at 30.5 and leaves the same margin all
    // round in the 32 pixel pixmap.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5, Qt::AbsoluteSize);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(look.fontPixelSize);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, look.text);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon buildTrayTemperatureIcon(int temperatureC, bool hasTemperature, const TempThresholds& thresholds)
{
    return drawTrayTemperatureIcon(trayTemperatureIconLook(temperatureC, hasTemperature, thresholds));
}

QString trayTemperatureLookKey(const TrayTemperatureIconLook& look)
{
    // Holds everything the drawing depends on: a red 62 gives "#ffdc2626|62|13". A new field that
    // alters the picture must be added here, or the cache would return the wrong icon.
    return QStringLiteral("%1|%2|%3").arg(look.fill.name(QColor::HexArgb), look.text).arg(look.fontPixelSize);
}

// Draws a look once and shares it between disks. Entries stay for the life of this object;
// removeAll does not clear them.
QIcon DiskTrayTemperatureIcons::iconOfLook(const TrayTemperatureIconLook& look)
{
    const QString key = trayTemperatureLookKey(look);
    auto found = m_iconsByLook.constFind(key);
    if (found == m_iconsByLook.constEnd())
        found = m_iconsByLook.insert(key, drawTrayTemperatureIcon(look));
    return *found;
}

QString buildTrayTooltip(const DiskInfo& disk)
{
    const QString name = LocalizedStrings::diskLabel(disk);
    const QString temperature =
        disk.temperatureC >= 0 ? QObject::tr("%1 °C").arg(disk.temperatureC) : QObject::tr("N/A");
    return QObject::tr("%1\nTemperature: %2\nHealth: %3")
        .arg(name, temperature, formatValueOrNa(disk.healthScore, QStringLiteral("%")));
}

DiskTrayTemperatureIcons::DiskTrayTemperatureIcons(QObject* parent)
    : QObject(parent), m_trayAvailable(&QSystemTrayIcon::isSystemTrayAvailable)
{
}

DiskTrayTemperatureIcons::~DiskTrayTemperatureIcons() = default;

void DiskTrayTemperatureIcons::sync(const QList<DiskInfo>& disks, const TempThresholds& globalThresholds)
{
    // Without a tray nothing is changed, not even existing icons; a later sync creates what is
    // missing once a tray is there.
    if (!m_trayAvailable())
        return;

    QSet<QString> wanted;
    for (const DiskInfo& disk : disks) {
        const QString key = HistoryDatabase::diskKey(disk);
        const DiskPrefs prefs = loadDiskPrefs(key);
        if (prefs.showInMainWindow && prefs.showTrayTemperatureIcon)
            wanted.insert(key);
    }
    for (auto it = icons.begin(); it != icons.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        // hide() takes the icon away at once, while deleteLater() waits for the event loop, so an
        // icon can be removed even while its own activated signal is being handled.
        it.value()->hide();
        it.value()->deleteLater();
        m_shownLooks.remove(it.key());
        it = icons.erase(it);
    }

    for (const DiskInfo& disk : disks) {
        const QString key = HistoryDatabase::diskKey(disk);
        if (!wanted.contains(key))
            continue;
        const TempThresholds thresholds = effectiveTempThresholds(loadDiskPrefs(key), globalThresholds.warningC,
                                                                  globalThresholds.criticalC);
        const TrayTemperatureIconLook look = trayTemperatureIconLook(disk.temperatureC, disk.temperatureC >= 0, thresholds);
        const QString lookKey = trayTemperatureLookKey(look);
        QSystemTrayIcon* tray = icons.value(key);
        if (!tray) {
            tray = new QSystemTrayIcon(this);
            // The key is captured by value, since the loop's variable is gone by the time of a
            // click.
            connect(tray, &QSystemTrayIcon::activated, this, [this, key](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
                    Q_EMIT diskTrayActivated(key);
            });
            icons.insert(key, tray);
            // The icon is set before show(), as Qt warns about a tray icon shown without one.
            // Recording its look here keeps the check below from setting it again.
            tray->setIcon(iconOfLook(look));
            m_shownLooks.insert(key, lookKey);
            tray->show();
        }
        // Going from 45 to 46 changes the key and so the icon; an unchanged reading leaves the
        // tray alone.
        if (m_shownLooks.value(key) != lookKey) {
            tray->setIcon(iconOfLook(look));
            m_shownLooks.insert(key, lookKey);
        }
        const QString toolTip = plainToolTip(buildTrayTooltip(disk));
        if (tray->toolTip() != toolTip)
            tray->setToolTip(toolTip);
    }
}

void DiskTrayTemperatureIcons::removeAll()
{
    for (QSystemTrayIcon* tray : std::as_const(icons)) {
        tray->hide();
        tray->deleteLater();
    }
    // The objects are deleted later, but their pointers are dropped now, so a following sync
    // builds new icons instead of reusing dying ones.
    icons.clear();
    m_shownLooks.clear();
}

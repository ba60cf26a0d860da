/*
 * Shows one disk as a row of labels and two bars. The constructor builds the widgets empty;
 * setDisk then fills in each text, colour and bar value, so a row can be given new readings at any
 * time without keeping anything of the old ones. The status number is used twice, once for the
 * symbol and once for its colour.
 */
#include "views/disklistitemwidget.h"

#include "views/gradientscalebar.h"
#include "views/labelrow.h"
#include "views/plaintext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

GradientScaleBar* rowBar(int maximum, QWidget* parent)
{
    auto* bar = new GradientScaleBar(parent);
    bar->setMaximum(maximum);
    bar->setFixedHeight(14);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return bar;
}

} // namespace

QColor diskStatusColor(int status)
{
    // Statuses 1 and 2 share the tick, so the colour is what tells them apart: green for 1, blue
    // for 2.
    switch (status) {
    case 1: return QColor(22, 163, 74);
    case 2: return QColor(37, 99, 235);
    case 3: return QColor(234, 88, 12);
    case 4: return QColor(220, 38, 38);
    default: return QColor(100, 116, 139);
    }
}

QString diskStatusSymbol(int status)
{
    switch (status) {
    case 1:
    case 2: return QStringLiteral("\u2714"); // ✔ Excellent, Good
    case 3: return QStringLiteral("\u26A0"); // ⚠ Warning
    case 4: return QStringLiteral("\u2716"); // ✖ Critical
    default: return QStringLiteral("\u2022"); // • no assessment
    }
}

DiskListItemWidget::DiskListItemWidget(QWidget* parent) : QWidget(parent)
{
    // Clicks go through to the list, which selects the row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(4);

    m_title = new QLabel(this);
    m_title->setWordWrap(true);
    m_title->setFont(pointFont(font(), 10, true));
    layout->addWidget(m_title);

    auto* healthLine = new QHBoxLayout;
    healthLine->setContentsMargins(0, 0, 0, 0);
    healthLine->setSpacing(4);
    m_status = new QLabel(this);
    m_status->setFont(pointFont(font(), 9, true));
    // A fixed width keeps the health caption in place whichever symbol is shown.
    m_status->setFixedWidth(16);
    m_status->setAlignment(Qt::AlignCenter);
    auto* healthName = new QLabel(QWidget::tr("健康:"), this);
    healthName->setFont(pointFont(font(), 9, true));
    m_healthBar = rowBar(100, this);
    healthLine->addWidget(m_status);
    healthLine->addWidget(healthName);
    healthLine->addWidget(m_healthBar, 1);
    layout->addLayout(healthLine);

    auto* temperatureLine = new QHBoxLayout;
    temperatureLine->setContentsMargins(0, 0, 0, 0);
    temperatureLine->setSpacing(4);
    auto* temperatureName = new QLabel(QWidget::tr("温度:"), this);
    temperatureName->setFont(pointFont(font(), 9, false));
    // The inset of 20 is the symbol's width of 16 plus the spacing of 4, so this caption starts
    // right below the health caption.
    temperatureName->setContentsMargins(20, 0, 0, 0);
    m_temperatureBar = rowBar(70, this);
    // The threshold is a fraction of the bar's maximum, here 45 of 70 or about 0.64; it has to
    // change together with the 70 passed to rowBar.
    m_temperatureBar->setThreshold(45.0 / 70.0);
    temperatureLine->addWidget(temperatureName);
    temperatureLine->addWidget(m_temperatureBar, 1);
    layout->addLayout(temperatureLine);

    m_detail = new QLabel(this);
    m_detail->setFont(pointFont(font(), 9, false));
    layout->addWidget(m_detail);
    showLabelsAsPlainText(this);
}

void DiskListItemWidget::setDisk(const QString& title, const QString& detail, const QString& diskName,
                                 int healthScore, int temperatureC, int status)
{
    m_title->setText(title.isEmpty() ? diskName : title);
    m_title->setToolTip(plainToolTip(title));

    m_status->setText(diskStatusSymbol(status));
    m_status->setStyleSheet(QStringLiteral("color: %1;").arg(diskStatusColor(status).name()));

    if (healthScore < 0) { // the disk's health could not be read
        m_healthBar->setValue(-1);
        m_healthBar->setText(QStringLiteral("N/A"));
    } else {
        // A score above 100 is cut for both bar and text: 130 reads "100%". Zero is a real score
        // and does not become "N/A".
        const int health = qMin(healthScore, 100);
        m_healthBar->setValue(health);
        m_healthBar->setText(QStringLiteral("%1%").arg(health));
    }

    if (temperatureC < 0) {
        m_temperatureBar->setValue(-1);
        m_temperatureBar->setText(QStringLiteral("N/A"));
    } else {
        // Only the bar stops at 70; the text keeps the reading, so 82 fills the bar and reads "82
        // °C".
        m_temperatureBar->setValue(qMin(temperatureC, 70));
        m_temperatureBar->setText(QStringLiteral("%1 %2").arg(temperatureC).arg(QStringLiteral("°C")));
    }

    // Both texts go into one arg call, so a "%2" inside the detail text is not taken for a
    // placeholder.
    m_detail->setText(QWidget::tr("%1  ·  硬盘: %2").arg(detail, diskName));
}

#include "settings/settingsdialog.h"

#include "app/shell/language.h"
#include "services/common/threadrelease.h"
#include "settings/settingspagekit.h"
#include "views/plaintext.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

// One navigation row and stack page: its name (list text and header), how its
// content is laid out (none yet for a page whose controls do not exist), whether
// a stretch closes it, and the refresh that runs when it is shown.
struct SettingsDialog::PageEntry {
    const char* name;
    void (SettingsDialog::*layoutContent)(QWidget*, QVBoxLayout*);
    bool trailingStretch;
    void (SettingsDialog::*onShown)();
};

const QList<SettingsDialog::PageEntry>& SettingsDialog::pageTable()
{
    using D = SettingsDialog;
    static const QList<PageEntry> pages = {
        {QT_TR_NOOP("Hard Disk Drives"), &D::layoutDrivesPage, false, nullptr},
        {QT_TR_NOOP("Preferences"), &D::layoutPreferencesPage, true, &D::refreshPreferencesUnattendedLabel},
        {QT_TR_NOOP("Thresholds / Tray Icon"), &D::layoutThresholdsPage, true, nullptr},
        {QT_TR_NOOP("Alerts"), &D::layoutAlertsPage, true, nullptr},
        {QT_TR_NOOP("Message Settings"), &D::layoutMessagesPage, true, nullptr},
        {QT_TR_NOOP("E-mail Configuration"), &D::layoutEmailPage, true, &D::refreshReadinessHints},
        {QT_TR_NOOP("Webhook"), &D::layoutWebhookPage, true, nullptr},
        {QT_TR_NOOP("Update"), &D::layoutUpdatePage, true, &D::refreshReadinessHints},
        {QT_TR_NOOP("Advanced Options"), &D::layoutAdvancedPage, true, &D::refreshReadinessHints},
        {QT_TR_NOOP("Hard Disk Control"), &D::layoutDiskControlPage, true, nullptr},
        {QT_TR_NOOP("Hot Keys"), &D::layoutHotKeysPage, true, nullptr},
        {QT_TR_NOOP("Operations"), &D::layoutOperationsPage, true, nullptr},
        {QT_TR_NOOP("Integration"), &D::layoutIntegrationPage, true, &D::refreshUnattendedStatus},
        {QT_TR_NOOP("Send Test Report"), &D::layoutTestReportPage, false, &D::refreshReadinessHints},
    };
    return pages;
}

SettingsDialog::SettingsDialog(const AppSettings& settings, const QList<DiskInfo>& disks, QWidget* parent)
    : QDialog(parent), stored_(settings), disks_(disks), lastUpdateCheck_(settings.lastUpdateCheckAt)
{
    setWindowTitle(tr("Configuration"));
    setModal(true);
    resize(760, 540);
    setMinimumSize(680, 480);
    setMaximumHeight(800);

    navigation_ = new QListWidget(this);
    navigation_->setObjectName(QStringLiteral("settingsNavigation"));
    navigation_->setMinimumWidth(180);
    navigation_->setMaximumWidth(260);
    navigation_->setSpacing(2);
    navigation_->setFrameShape(QFrame::StyledPanel);
    for (const PageEntry& entry : pageTable())
        navigation_->addItem(tr(entry.name));
    stack_ = new QStackedWidget(this);
    stack_->setObjectName(QStringLiteral("settingsPages"));
    createControls();
    buildPages();
    navigation_->setCurrentRow(0);
    connect(navigation_, &QListWidget::currentRowChanged, stack_, &QStackedWidget::setCurrentIndex);
    connect(navigation_, &QListWidget::currentRowChanged, this, &SettingsDialog::onPageChanged);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(navigation_);
    splitter->addWidget(stack_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({230, 530});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Captioned here so they follow the program's language without Qt's own catalogue.
    buttons->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(splitter, 1);
    layout->addWidget(buttons, 0);
    showLabelsAsPlainText(this);
}

void SettingsDialog::createControls()
{
    // Every control exists before the first page is laid out, so handlers that
    // read controls of other pages can be connected while the controls are made.
    createDrivesControls();
    createPreferencesControls();
    createThresholdsControls();
    createAlertsControls();
    createMessagesControls();
    createEmailControls();
    createWebhookControls();
    createTestReportControls();
    createUpdateControls();
    createAdvancedControls();
    createDiskControlControls();
    createHotKeysControls();
    createOperationsControls();
    intervalSpin_ = createSpinBox(1, 120, stored_.intervalMinutes, tr(" min"), "detectionIntervalSpin", this);
    intervalSpin_->hide();
    syncDetectionIntervalLabel(stored_.intervalMinutes);
    refreshLastUpdateCheckLabel();
    // Last: its status refresh fills the readiness labels of the other pages.
    createIntegrationControls();
}

void SettingsDialog::buildPages()
{
    for (const PageEntry& entry : pageTable()) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->addWidget(createPageHeader(tr(entry.name), page));
        if (entry.layoutContent)
            (this->*entry.layoutContent)(page, layout);
        if (entry.trailingStretch)
            layout->addStretch();
        stack_->addWidget(wrapPageInScrollArea(page));
    }
}

void SettingsDialog::reloadPagesFromStore()
{
    // The old pages may hold the button whose click is still being handled: they
    // leave the dialog now and are deleted once control is back in the event loop.
    const auto retire = [](QWidget* widget) {
        widget->hide();
        widget->setParent(nullptr);
        widget->deleteLater();
    };
    while (stack_->count() > 0) {
        QWidget* page = stack_->widget(0);
        stack_->removeWidget(page);
        retire(page);
    }
    retire(intervalSpin_);
    drives_ = {};
    preferences_ = {};
    thresholds_ = {};
    alerts_ = {};
    messages_ = {};
    email_ = {};
    webhook_ = {};
    testReport_ = {};
    update_ = {};
    advanced_ = {};
    diskControl_ = {};
    hotKeys_ = {};
    operations_ = {};
    integration_ = {};
    detectionIntervalLabel_ = nullptr;
    lastUpdateCheckLabel_ = nullptr;

    const QDateTime checkedHere = lastUpdateCheck_;
    stored_ = AppSettings::load();
    // A check made in this dialog is newer than the time the store holds.
    lastUpdateCheck_ = qMax(checkedHere, stored_.lastUpdateCheckAt);
    const int row = navigation_->currentRow();
    createControls();
    buildPages();
    stack_->setCurrentIndex(row);
}

void SettingsDialog::markStoreChanged()
{
    storeChanged_ = true;
    Q_EMIT storeChanged();
}

SettingsDialog::~SettingsDialog()
{
    // The thread is a child of the dialog: one still running after the wait is
    // detached to end on its own rather than destroyed while it runs.
    quitAndReleaseThread(updateThread_, 3000);
}

AppSettings SettingsDialog::settings() const
{
    AppSettings record = stored_;
    readBackPreferences(record);
    readBackThresholds(record);
    readBackAlerts(record);
    readBackMessages(record);
    readBackEmail(record);
    readBackWebhook(record);
    readBackTestReport(record);
    readBackUpdate(record);
    readBackAdvanced(record);
    readBackDiskControl(record);
    readBackHotKeys(record);
    readBackOperations(record);
    readBackIntegration(record);
    record.intervalMinutes = intervalSpin_->value();
    record.lastUpdateCheckAt = lastUpdateCheck_;
    return record;
}

QTableWidget* SettingsDialog::diskTable() const
{
    return drives_.table;
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    refreshUnattendedStatus();
}

void SettingsDialog::onPageChanged(int row)
{
    const QList<PageEntry>& pages = pageTable();
    if (row < 0 || row >= pages.size() || !pages.at(row).onShown)
        return;
    (this->*pages.at(row).onShown)();
}

void SettingsDialog::onDetectionIntervalSliderChanged(int minutes)
{
    intervalSpin_->setValue(minutes);
    syncDetectionIntervalLabel(minutes);
    refreshMonitoringChecklist();
}

void SettingsDialog::syncDetectionIntervalLabel(int minutes)
{
    if (!detectionIntervalLabel_)
        return;
    detectionIntervalLabel_->setText(QString::number(minutes) + (minutes == 5 ? tr(" min (default)") : tr(" min")));
}

void SettingsDialog::refreshLastUpdateCheckLabel()
{
    if (!lastUpdateCheckLabel_)
        return;
    lastUpdateCheckLabel_->setText(lastUpdateCheck_.isValid()
                                       ? QLocale(normalizeLanguageCode(stored_.language))
                                             .toString(lastUpdateCheck_, QLocale::ShortFormat)
                                       : tr("Never checked"));
}

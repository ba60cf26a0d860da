// "Preferences": language, theme, start-up behaviour and the startup password.
#include "settings/settingsdialog.h"

#include "app/shell/autostart.h"
#include "app/shell/language.h"
#include "settings/settingspagekit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Builds the controls of one settings page from stored_ and from the autostart entry found on the
// system, places them, and later copies their values into an AppSettings record. The controls are
// kept in preferences_, which the three methods share, so createPreferencesControls has to run
// before the other two use its pointers. Between creation and read-back the widgets alone hold the
// draft. Ticking the two start-up boxes also refreshes the status texts that describe this draft.
void SettingsDialog::createPreferencesControls()
{
    PreferencesPageControls& c = preferences_;
    c.language = new QComboBox(this);
    c.language->setObjectName(QStringLiteral("languageCombo"));
    for (const QString& code : supportedLanguages())
        c.language->addItem(languageDisplayName(code), code);
    // findData gives -1 for a stored code that is not in the list. qMax turns that into 0, so the
    // first language is selected and read-back has a real code to return instead of an empty
    // string.
    c.language->setCurrentIndex(qMax(0, c.language->findData(stored_.language)));

    c.darkTheme = createCheckBox(tr("Dark theme"), stored_.darkTheme, "darkThemeCheck", this);

    // The start-up boxes show the Run value as it is now, not the stored field.
    const bool runValuePresent = isStartupEntryPresent();
    c.startWithWindows = createCheckBox(tr("Start automatically at login"), runValuePresent,
                                        "startWithWindowsCheck", this);
    // An existing entry decides this tick, even where the stored field differs. The stored choice
    // counts only while there is no entry to ask.
    c.monitorOnly = createCheckBox(tr("When starting at login, use background monitor mode (--monitor-only)"),
                                   runValuePresent ? startupEntryUsesMonitorOnly() : stored_.startWithWindowsMonitorOnly,
                                   "monitorOnlyCheck", this);
    c.monitorOnly->setToolTip(tr("Recommended for scheduled e-mails, backups, and SMART self-tests when the main "
                                 "window is closed. Same as Integration one-click setup."));
    // The toggled signal reports changes only, so the state at opening has to be set by hand.
    // Disabling the box leaves its tick as it is.
    c.monitorOnly->setEnabled(runValuePresent);
    connect(c.startWithWindows, &QCheckBox::toggled, c.monitorOnly, &QWidget::setEnabled);
    // Both boxes feed both texts, because the wording depends on the pair: start at login with
    // monitor mode reads differently from start at login without it.
    connect(c.startWithWindows, &QCheckBox::toggled, this, &SettingsDialog::refreshPreferencesUnattendedLabel);
    connect(c.startWithWindows, &QCheckBox::toggled, this, &SettingsDialog::refreshMonitoringChecklist);
    connect(c.monitorOnly, &QCheckBox::toggled, this, &SettingsDialog::refreshPreferencesUnattendedLabel);
    connect(c.monitorOnly, &QCheckBox::toggled, this, &SettingsDialog::refreshMonitoringChecklist);

    c.minimizeToTrayOnClose =
        createCheckBox(tr("Minimize to tray on close"), stored_.minimizeToTrayOnClose, "minimizeToTrayCheck", this);
    c.startMinimizedToTray =
        createCheckBox(tr("Start minimized to tray"), stored_.startMinimizedToTray, "startMinimizedCheck", this);

    c.startupPassword = createLineEdit(stored_.startupPassword, "startupPasswordEdit", this);
    c.startupPassword->setEchoMode(QLineEdit::Password);
    c.startupPassword->setPlaceholderText(tr("Leave empty to disable startup password"));

    // Filled by the unattended-status refresh; hidden while it has nothing to say.
    c.unattendedLabel = createHintLabel(QString(), false, this);
    c.unattendedLabel->setObjectName(QStringLiteral("preferencesUnattendedLabel"));
    c.unattendedLabel->hide();
}

void SettingsDialog::layoutPreferencesPage(QWidget* page, QVBoxLayout* layout)
{
    // Uses the pointers as they are, so the controls must have been created by now.
    const PreferencesPageControls& c = preferences_;
    auto* form = new QFormLayout;
    form->addRow(tr("Language:"), c.language);
    form->addRow(c.darkTheme);
    form->addRow(c.startWithWindows);
    form->addRow(c.monitorOnly);
    form->addRow(c.minimizeToTrayOnClose);
    form->addRow(c.startMinimizedToTray);
    form->addRow(tr("Startup password:"), c.startupPassword);
    layout->addLayout(form);
    layout->addWidget(c.unattendedLabel);
    layout->addWidget(createHintLabel(
        tr("When set, the main window and Configuration require this password once per session."), true, page));
}

void SettingsDialog::readBackPreferences(AppSettings& record) const
{
    const PreferencesPageControls& c = preferences_;
    record.language = c.language->currentData().toString();
    record.darkTheme = c.darkTheme->isChecked();
    record.startWithWindows = c.startWithWindows->isChecked();
    // Recorded even when the box is disabled, so the choice of monitor mode survives a period with
    // start at login turned off.
    record.startWithWindowsMonitorOnly = c.monitorOnly->isChecked();
    record.minimizeToTrayOnClose = c.minimizeToTrayOnClose->isChecked();
    record.startMinimizedToTray = c.startMinimizedToTray->isChecked();
    record.startupPassword = c.startupPassword->text(); // as typed: blanks belong to the password
}

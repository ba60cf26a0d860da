// "Operations": the external program and the power action on critical alerts.
#include "settings/settingsdialog.h"

#include "settings/settingspagekit.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Creates the controls with the dialog as parent and presets them from stored_. It must precede
// layoutOperationsPage, readBackOperations and the browse slot, which use the pointers in
// operations_ unchecked.
void SettingsDialog::createOperationsControls()
{
    OperationsPageControls& c = operations_;
    const AppSettings& s = stored_;
    c.runExternal = createCheckBox(tr("Run external program on critical alerts"), s.runExternalOnCritical,
                                   "runExternalCheck", this);
    c.externalProgramPath = createLineEdit(s.externalProgramPath, "externalProgramEdit", this);
    c.browse = new QPushButton(tr("Browse..."), this);
    c.browse->setObjectName(QStringLiteral("browseExternalProgramButton"));
    connect(c.browse, &QPushButton::clicked, this, &SettingsDialog::browseExternalProgram);
    c.externalProgramArguments = createLineEdit(s.externalProgramArguments, "externalArgumentsEdit", this);
    c.externalProgramArguments->setPlaceholderText(tr("Optional arguments: %MESSAGE% %DISKKEY% %SEVERITY%"));
    // Item data are the CriticalPowerAction values.
    c.powerAction = new QComboBox(this);
    c.powerAction->setObjectName(QStringLiteral("powerActionCombo"));
    // The number attached to an item is what gets stored, not its position. Items may be reordered
    // or retitled freely, but changing a number gives existing settings another meaning.
    c.powerAction->addItem(tr("No action"), 0);
    c.powerAction->addItem(tr("Shut down computer"), 1);
    c.powerAction->addItem(tr("Restart computer"), 2);
    c.powerAction->addItem(tr("Standby / sleep"), 3);
    c.powerAction->addItem(tr("Hibernate computer"), 4);
    // findData returns -1 for a value without an item, and qMax turns that into the first entry. A
    // stored 3 selects "Standby / sleep", while a stored 9 falls back to "No action". The fallback
    // relies on the harmless entry staying first.
    c.powerAction->setCurrentIndex(qMax(0, c.powerAction->findData(s.criticalPowerAction)));
    c.powerActionConfirm = createCheckBox(tr("Ask for confirmation before power action"),
                                          s.criticalPowerActionConfirm, "powerActionConfirmCheck", this);
}

void SettingsDialog::layoutOperationsPage(QWidget* page, QVBoxLayout* layout)
{
    const OperationsPageControls& c = operations_;
    layout->addWidget(c.runExternal);
    // The form is filled before it joins the page layout. The nested program row is handed over by
    // addRow, and stretch 1 lets the path take the spare width beside the button.
    auto* form = new QFormLayout;
    auto* program = new QHBoxLayout;
    program->addWidget(c.externalProgramPath, 1);
    program->addWidget(c.browse);
    form->addRow(tr("Program:"), program);
    form->addRow(tr("Arguments:"), c.externalProgramArguments);
    form->addRow(tr("On critical alert:"), c.powerAction);
    form->addRow(c.powerActionConfirm);
    layout->addLayout(form);
    layout->addWidget(createHintLabel(tr("Power actions run once per alert batch when at least one critical alert is "
                                         "delivered. They are requested from logind, which must allow them without "
                                         "asking (polkit)."),
                                      true, page));
    layout->addWidget(createHintLabel(tr("Background detection uses the interval under Advanced Options. Scheduled "
                                         "status e-mails are configured under E-mail Configuration. Use Update → "
                                         "Export .ebk project to save the configuration as a project file (Kestrova "
                                         "format v1)."),
                                      true, page));
}

// Writes this page's fields into the record and leaves the rest alone. The controls are read
// whatever the switches say, so a program path is kept even while running it is turned off.
void SettingsDialog::readBackOperations(AppSettings& record) const
{
    const OperationsPageControls& c = operations_;
    record.runExternalOnCritical = c.runExternal->isChecked();
    // Blanks around a pasted path are dropped, so a field holding only blanks is stored as empty.
    record.externalProgramPath = c.externalProgramPath->text().trimmed();
    record.externalProgramArguments = c.externalProgramArguments->text(); // as typed: blanks may matter
    // Reads the item's number back, the counterpart of the findData lookup at creation. With no
    // current item the data would be invalid and toInt() would give 0, which is "No action".
    record.criticalPowerAction = c.powerAction->currentData().toInt();
    record.criticalPowerActionConfirm = c.powerActionConfirm->isChecked();
}

void SettingsDialog::browseExternalProgram()
{
    // Passes only the edit, so a picked program stays part of the draft until readBackOperations
    // copies it into a record.
    pickProgramInto(operations_.externalProgramPath, tr("Select External Program"), this);
}

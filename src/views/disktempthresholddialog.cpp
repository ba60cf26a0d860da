/*
 * Edits one disk's yellow and red temperature limits, or turns them off in favour of the global
 * pair. The constructor copies the preferences into m_prefs and fills the fields; the fields then
 * act on each other through onYellowChanged and onDisableToggled. Only onAccepted writes to
 * m_prefs, so after a cancel prefs() still returns what was passed in.
 */
#include "views/disktempthresholddialog.h"

#include "disk/localizedstrings.h"
#include "views/themedstyle.h"
#include "views/plaintext.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QSpinBox* temperatureSpin(int minimum, int maximum, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(minimum, maximum);
    spin->setSuffix(QStringLiteral(" °C"));
    return spin;
}

} // namespace

DiskTempThresholdDialog::DiskTempThresholdDialog(const DiskInfo& disk, const DiskPrefs& prefs,
                                                 const AlertConfig& globalThresholds, QWidget* parent)
    : QDialog(parent), m_prefs(prefs)
{
    setWindowTitle(tr("Custom Temperature Thresholds"));
    setModal(true);
    resize(420, 260);

    auto* layout = new QVBoxLayout(this);
    const QString model = disk.model.trimmed();
    // The disk's name ("sda") over its model.
    auto* caption = new QLabel(QStringLiteral("%1\n%2").arg(LocalizedStrings::diskName(disk),
                                                            model.isEmpty() ? tr("Unknown drive") : model),
                               this);
    caption->setWordWrap(true);
    layout->addWidget(caption);

    // Red's range reaches beyond yellow's at both ends, so one degree above yellow is always a
    // valid red value, even 101 for a yellow of 100.
    yellowSpin = temperatureSpin(20, 100, this);
    yellowSpin->setObjectName(QStringLiteral("yellowSpin"));
    redSpin = temperatureSpin(21, 110, this);
    redSpin->setObjectName(QStringLiteral("redSpin"));

    // While custom limits are off, the fields start from the global limits, not from the pair
    // stored for the disk.
    const int yellow = prefs.useCustomTempThresholds ? prefs.yellowTempC : globalThresholds.temperatureWarningC;
    const int red = prefs.useCustomTempThresholds ? prefs.redTempC : globalThresholds.temperatureCriticalC;
    yellowSpin->setValue(yellow);
    // A stored pair may be equal or reversed: yellow 60 with red 55 is shown as 60 and 61.
    redSpin->setValue(qMax(red, yellow + 1));
    connect(yellowSpin, &QSpinBox::valueChanged, this, &DiskTempThresholdDialog::onYellowChanged);

    auto* form = new QFormLayout;
    form->addRow(tr("Yellow temperature limit:"), yellowSpin);
    form->addRow(tr("Red temperature limit:"), redSpin);
    layout->addLayout(form);

    disableCheck = new QCheckBox(tr("Disable custom thresholds for the selected hard disk"), this);
    disableCheck->setObjectName(QStringLiteral("disableCheck"));
    disableCheck->setChecked(!prefs.useCustomTempThresholds);
    layout->addWidget(disableCheck);

    auto* hint = new QLabel(tr("When custom thresholds are enabled, temperature warnings and the temperature page use "
                               "these limits instead of the global tray/alert values."),
                            this);
    hint->setWordWrap(true);
    setThemedStyle(hint, QColor(100, 116, 139));
    layout->addWidget(hint);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &DiskTempThresholdDialog::onAccepted);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // setChecked ran before the connection below was made, so the starting state of the two fields
    // is applied by hand.
    onDisableToggled(disableCheck->isChecked());
    connect(disableCheck, &QCheckBox::toggled, this, &DiskTempThresholdDialog::onDisableToggled);
    showLabelsAsPlainText(this);   // the caption names the disk's model
}

DiskTempThresholdDialog::~DiskTempThresholdDialog() = default;

// With red at 55, raising yellow to 60 moves red to 61; taking yellow back to 50 leaves it at 61.
void DiskTempThresholdDialog::onYellowChanged(int value)
{
    // Red never stays at or below yellow while yellow rises; lowering yellow leaves red alone.
    if (value >= redSpin->value())
        redSpin->setValue(value + 1);
}

void DiskTempThresholdDialog::onDisableToggled(bool disabled)
{
    yellowSpin->setEnabled(!disabled);
    redSpin->setEnabled(!disabled);
}

void DiskTempThresholdDialog::onAccepted()
{
    // The limits are stored even when the box is ticked; the flag alone says whether the disk uses
    // them. All three are set before accept(), because the caller may read prefs() as soon as the
    // dialog reports acceptance.
    m_prefs.useCustomTempThresholds = !disableCheck->isChecked();
    m_prefs.yellowTempC = yellowSpin->value();
    m_prefs.redTempC = redSpin->value();
    accept();
}

#include "settings/settingspagekit.h"

#include "app/shell/theme.h"
#include "views/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>

namespace {

const char kDarkHeaderStyle[] =
    "QLabel#settingsPageHeader { background-color: #1e293b; color: #e2e8f0; font-weight: bold; "
    "padding: 6px 10px; border-bottom: 1px solid #334155; }";
const char kLightHeaderStyle[] =
    "QLabel#settingsPageHeader { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
    "stop:0 #6ea8dc, stop:1 #3d7cbb); color: white; font-weight: bold; padding: 6px 10px; }";

} // namespace

QLabel* createPageHeader(const QString& text, QWidget* parent)
{
    auto* header = new QLabel(text, parent);
    header->setObjectName(QStringLiteral("settingsPageHeader"));
    header->setStyleSheet(QLatin1String(currentThemeMode == 1 ? kDarkHeaderStyle : kLightHeaderStyle));
    return header;
}

QScrollArea* wrapPageInScrollArea(QWidget* page)
{
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(page);
    return area;
}

QString driveSizeText(quint64 bytes)
{
    if (bytes == 0)
        return QString();
    const double gigabytes = double(bytes) / 1e9;
    if (gigabytes >= 1.0)
        return QStringLiteral("%1 GB").arg(QString::number(gigabytes, 'f', gigabytes < 100.0 ? 1 : 0));
    return QStringLiteral("%1 MB").arg(QString::number(double(bytes) / 1e6, 'f', 0));
}

QComboBox* createWeekdayCombo(int value, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->addItem(QObject::tr("Every day"), -1);
    combo->addItem(QObject::tr("Monday"), 0);
    combo->addItem(QObject::tr("Tuesday"), 1);
    combo->addItem(QObject::tr("Wednesday"), 2);
    combo->addItem(QObject::tr("Thursday"), 3);
    combo->addItem(QObject::tr("Friday"), 4);
    combo->addItem(QObject::tr("Saturday"), 5);
    combo->addItem(QObject::tr("Sunday"), 6);
    combo->setCurrentIndex(qMax(0, combo->findData(value)));
    return combo;
}

QLabel* createHintLabel(const QString& text, bool grey, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (grey)
        label->setStyleSheet(QStringLiteral("color: #64748b;"));
    return label;
}

QCheckBox* createCheckBox(const QString& text, bool checked, const char* objectName, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(objectName));
    box->setChecked(checked);
    return box;
}

QLineEdit* createLineEdit(const QString& text, const char* objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(objectName));
    return edit;
}

QSpinBox* createSpinBox(int min, int max, int value, const QString& suffix, const char* objectName, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(objectName));
    spin->setRange(min, max);
    spin->setSuffix(suffix);
    spin->setValue(value); // the range clamps a stored value that lies outside it
    return spin;
}

void pickFileInto(QLineEdit* edit, const QString& title, const QString& filter, QWidget* parent)
{
    if (!edit)
        return;
    const QString path = prompts::getOpenFileName(parent, title, edit->text(), filter);
    if (!path.isEmpty())
        edit->setText(path);
}

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

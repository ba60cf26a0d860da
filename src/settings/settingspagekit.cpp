/*
 * Builds the pieces that settings pages share: headers, hints, named input controls, group boxes,
 * table sizing and file pickers. The control factories set the object name and the initial value
 * before they return, so a caller that connects signals afterwards sees only later changes. The
 * table helpers size the table once and then stay attached to it, through signal connections or an
 * event filter, until the table is destroyed. Widgets belong to the parent passed in, except the
 * scroll area, which its caller has to place.
 */
#include "settings/settingspagekit.h"

#include "app/shell/theme.h"
#include "settings/wrappingcheckbox.h"
#include "views/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QHeaderView>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

// Both style sheets select by the object name that createPageHeader() sets; if the two names
// differ, the header loses its bar.
const char kDarkHeaderStyle[] =
    "QLabel#settingsPageHeader { background-color: #1e293b; color: #e2e8f0; font-weight: bold; "
    "padding: 6px 10px; border-bottom: 1px solid #334155; }";
const char kLightHeaderStyle[] =
    "QLabel#settingsPageHeader { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
    "stop:0 #6ea8dc, stop:1 #3d7cbb); color: white; font-weight: bold; padding: 6px 10px; }";

// Resizes the filling column whenever the table's viewport changes size.
class ColumnFiller : public QObject {
public:
    // Being a child of the table, the filler is deleted with it, so nobody has to keep a pointer.
    // The viewport is watched because its width is what the columns share, and that also changes
    // when a vertical scroll bar appears.
    ColumnFiller(QTableWidget* table, int column) : QObject(table), table_(table), column_(column)
    {
        table->viewport()->installEventFilter(this);
    }

    // Gives the column what the others leave, down to its caption's width. With a viewport of 600
    // and other columns of 150 and 100 it gets 350; if its caption needs 400 it gets 400, and the
    // columns are then wider than the viewport.
    void fill()
    {
        QHeaderView* header = table_->horizontalHeader();
        int others = 0;
        for (int c = 0; c < header->count(); ++c) {
            if (c != column_)
                others += header->sectionSize(c);
        }
        header->resizeSection(column_, qMax(header->sectionSizeHint(column_), table_->viewport()->width() - others));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fill();
        // The event is only observed; returning true would keep it from the viewport.
        return false;
    }

private:
    QTableWidget* table_;
    int column_;
};

} // namespace

QLabel* createPageHeader(const QString& text, QWidget* parent)
{
    auto* header = new QLabel(text, parent);
    header->setObjectName(QStringLiteral("settingsPageHeader"));
    // Mode 1 selects the dark bar, any other value the light one.
    header->setStyleSheet(QLatin1String(currentThemeMode == 1 ? kDarkHeaderStyle : kLightHeaderStyle));
    return header;
}

// The area takes ownership of page but has no parent itself until the caller places it. With the
// horizontal bar switched off, a page has to fit the width, which is why captions and hints wrap.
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
    // Looks the day up by data, not by row: 2 selects row 3, "Wednesday". For an unknown value
    // such as 9, findData() returns -1 and qMax() turns that into row 0.
    combo->setCurrentIndex(qMax(0, combo->findData(value)));
    return combo;
}

void fitTableHeightToRows(QTableWidget* table, int minimumHeight)
{
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* rows = table->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Captures by value, because the connections below call it long after this function has
    // returned.
    const auto fit = [table, rows, minimumHeight] {
        // A header of 24, rows of 90 in total and a frame of 1 give 24 + 90 + 2 = 116 pixels; a
        // minimumHeight of 150 would win over that.
        const int height = table->horizontalHeader()->sizeHint().height() + rows->length() + 2 * table->frameWidth();
        table->setFixedHeight(qMax(minimumHeight, height));
    };
    // With table as the context object, the connections end when the table is destroyed. The
    // direct call at the end covers rows that already exist.
    QObject::connect(rows, &QHeaderView::sectionResized, table, fit);
    QObject::connect(rows, &QHeaderView::geometriesChanged, table, fit);
    fit();
}

// A stretching last section would claim the same spare width, and a header that sizes the column
// itself would ignore resizeSection(), so both are ruled out before the filler starts.
void fillTableWidthWithColumn(QTableWidget* table, int column)
{
    table->horizontalHeader()->setStretchLastSection(false);
    table->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Interactive);
    (new ColumnFiller(table, column))->fill();
}

QLabel* createHintLabel(const QString& text, bool grey, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (grey)
        label->setStyleSheet(QStringLiteral("color: #64748b;"));
    return label;
}

// The control must already have its object name, since the note's name is derived from it:
// "trayCheck" gives "trayCheckNote".
QLabel* markWithoutLinuxCounterpart(QWidget* control, const QString& note, QWidget* parent)
{
    control->setEnabled(false);
    QLabel* label = createHintLabel(note, true, parent);
    label->setObjectName(control->objectName() + QStringLiteral("Note"));
    return label;
}

QCheckBox* createCheckBox(const QString& text, bool checked, const char* objectName, QWidget* parent)
{
    auto* box = new WrappingCheckBox(text, parent);
    box->setObjectName(QLatin1String(objectName));
    box->setChecked(checked);
    return box;
}

QLineEdit* createLineEdit(const QString& text, const char* objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setCursorPosition(0); // a narrow field shows the start of a long value
    return edit;
}

QSpinBox* createSpinBox(int min, int max, int value, const QString& suffix, const char* objectName, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(objectName));
    // The range has to come before the value. A new spin box allows 0 to 99, so a value of 168 set
    // first would be cut to 99.
    spin->setRange(min, max);
    spin->setSuffix(suffix);
    spin->setValue(value); // the range clamps a stored value that lies outside it
    return spin;
}

QPlainTextEdit* createLineListEdit(const QStringList& lines, const QString& placeholder, const char* objectName,
                                   QWidget* parent)
{
    // One entry per line, the form that a reader splitting at line feeds turns back into the list.
    auto* edit = new QPlainTextEdit(lines.join(QLatin1Char('\n')), parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setPlaceholderText(placeholder);
    edit->setMinimumHeight(70);
    edit->setMaximumHeight(110);
    return edit;
}

bool isTicked(const QCheckBox* box)
{
    return box && box->isChecked();
}

// A picker that starts at the edit's text fills it with the chosen path; a
// cancelled one (empty path) leaves it.
static void fillFromPicker(QLineEdit* edit, const std::function<QString(const QString& start)>& pick)
{
    // Without an edit no picker is opened at all.
    if (!edit)
        return;
    const QString path = pick(edit->text());
    if (!path.isEmpty())
        edit->setText(path);
}

void pickFileInto(QLineEdit* edit, const QString& title, const QString& filter, QWidget* parent)
{
    // Capturing by reference is enough here, as the lambda is called before fillFromPicker()
    // returns.
    fillFromPicker(edit, [&](const QString& start) { return prompts::getOpenFileName(parent, title, start, filter); });
}

void pickProgramInto(QLineEdit* edit, const QString& title, QWidget* parent)
{
    fillFromPicker(edit, [&](const QString& start) { return prompts::getOpenProgramName(parent, title, start); });
}

// Override cursors form a stack, so each constructor call needs exactly one restore. The
// destructor does that on early returns too, and nested objects keep the wait cursor until the
// outermost one is gone.
BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

void addLabelledRow(QBoxLayout* layout, const QString& label, QWidget* field)
{
    auto* form = new QFormLayout;
    form->addRow(label, field);
    layout->addLayout(form);
}

QVBoxLayout* addGroupBox(QBoxLayout* layout, const QString& title, QWidget* page)
{
    auto* group = new QGroupBox(title, page);
    layout->addWidget(group);
    // Constructing the layout with group installs it there, so the group owns it and the caller
    // only adds to it.
    return new QVBoxLayout(group);
}

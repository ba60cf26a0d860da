#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QVBoxLayout;
class QWidget;

// Pieces every settings page is built from.

// The page header: the page name on a bar styled once, by the theme mode at the
// time it is built (object name "settingsPageHeader").
QLabel* createPageHeader(const QString& text, QWidget* parent);

// A frameless, widget-resizable scroll area without a horizontal scroll bar that
// holds the page.
QScrollArea* wrapPageInScrollArea(QWidget* page);

// The size of the drive table in decimal units: "931.5 GB", "2000 GB", "512 MB";
// empty for 0 bytes.
QString driveSizeText(quint64 bytes);

// "Every day" (-1), then "Monday" (0) .. "Sunday" (6); the item whose data equals
// value is current, else "Every day".
QComboBox* createWeekdayCombo(int value, QWidget* parent);

// Keeps a table of a few rows exactly as high as its header and all its rows (at
// least minimumHeight), rows following their content, so a caption that wraps on a
// narrow page makes the table taller instead of hiding rows behind a scroll bar.
class QTableWidget;
void fitTableHeightToRows(QTableWidget* table, int minimumHeight = 0);

// Makes one column of a table take the width the other columns leave, but never
// less than its header caption needs (the table scrolls sideways instead).
void fillTableWidthWithColumn(QTableWidget* table, int column);

// A word-wrapped label; grey ones carry the muted hint colour.
QLabel* createHintLabel(const QString& text, bool grey, QWidget* parent);

// A titled group box added to the page's layout; its contents go into the returned layout.
QVBoxLayout* addGroupBox(QBoxLayout* layout, const QString& title, QWidget* page);

// One "label: field" row of its own (a one-row form, so the label gets the field as buddy).
void addLabelledRow(QBoxLayout* layout, const QString& label, QWidget* field);

// A control whose action has no effect on Linux stays on its page disabled, keeping
// its stored value (read back unchanged); the returned grey note, named after the
// control with "Note" appended, says why. The caller places the note.
QLabel* markWithoutLinuxCounterpart(QWidget* control, const QString& note, QWidget* parent);

// Controls with their object name and initial value; the check box's caption
// wraps when the page is narrow.
QCheckBox* createCheckBox(const QString& text, bool checked, const char* objectName, QWidget* parent);
QLineEdit* createLineEdit(const QString& text, const char* objectName, QWidget* parent);
QSpinBox* createSpinBox(int min, int max, int value, const QString& suffix, const char* objectName,
                        QWidget* parent);

// A few lines of text, one entry a line (path and host lists), with the list joined
// by line feeds and a placeholder showing the form.
class QPlainTextEdit;
QPlainTextEdit* createLineListEdit(const QStringList& lines, const QString& placeholder, const char* objectName,
                                   QWidget* parent);

// Whether a check box exists and is ticked (a box of a page not built yet counts as clear).
bool isTicked(const QCheckBox* box);

// An open-file picker that starts at the edit's text and, when a file is chosen,
// puts its path into the edit; a cancelled picker leaves the edit as it was.
void pickFileInto(QLineEdit* edit, const QString& title, const QString& filter, QWidget* parent);
// The same for a program to run: the picker lists executable files (or all files).
void pickProgramInto(QLineEdit* edit, const QString& title, QWidget* parent);

// The wait cursor while a blocking action runs on the GUI thread.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

#pragma once

#include <QFileDialog>
#include <QSortFilterProxyModel>
#include <functional>

// The open-file dialog that picks a program to run. Linux programs carry no file
// extension, so no name pattern finds them: the first choice, "Programs", lists
// the folders and the files this user may execute; "All files" lists every file.
class ProgramFileDialog : public QFileDialog {
    Q_OBJECT
public:
    ProgramFileDialog(QWidget* parent, const QString& caption, const QString& startPath);

    static QString programsFilter();
    static QString allFilesFilter();
};

// Keeps folders and, while `executablesOnly` says so, only the executable files of
// a file-system model.
class ExecutableFilesFilter : public QSortFilterProxyModel {
public:
    explicit ExecutableFilesFilter(std::function<bool()> executablesOnly, QObject* parent = nullptr)
        : QSortFilterProxyModel(parent), m_executablesOnly(std::move(executablesOnly)) {}
    using QSortFilterProxyModel::invalidateFilter;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::function<bool()> m_executablesOnly;
};

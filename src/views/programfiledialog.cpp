/*
 * A file dialog whose list passes through a row filter that asks, through a callback, which file
 * type is chosen. A change of the file-type box makes the filter test its rows again.
 */
#include "views/programfiledialog.h"

#include <QComboBox>
#include <QFileSystemModel>

bool ExecutableFilesFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // With any other source model there is no file information to test, so every row stays.
    if (!files)
        return true;
    const QModelIndex index = files->index(sourceRow, 0, sourceParent);
    // Folders pass first, so the user can still browse to a program.
    return files->isDir(index) || !m_executablesOnly() || files->fileInfo(index).isExecutable();
}

ProgramFileDialog::ProgramFileDialog(QWidget* parent, const QString& caption, const QString& startPath)
    : QFileDialog(parent, caption, startPath)
{
    // The list is filtered by a model of our own, which only Qt's dialog takes.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::HideNameFilterDetails);
    setFileMode(QFileDialog::ExistingFile);
    // The order matters: the filter below takes index 0 as "Programs".
    setNameFilters({programsFilter(), allFilesFilter()});
    // The first choice of the dialog's file-type box is "Programs".
    QComboBox* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    // If the box is not found, the callback stays true and only executables are listed.
    auto* filter = new ExecutableFilesFilter([types] { return !types || types->currentIndex() == 0; }, this);
    setProxyModel(filter);
    if (types)
        connect(types, &QComboBox::currentIndexChanged, filter, &ExecutableFilesFilter::invalidateFilter);
}

QString ProgramFileDialog::programsFilter()
{
    return tr("Programs (*)");
}

QString ProgramFileDialog::allFilesFilter()
{
    return tr("All files (*)");
}

/*
 * Holds the list of screens that the static registrars fill before main starts, and gives screen
 * builders a disk lookup and a frame for small widgets.
 */
#include "screens/screenregistry.h"

#include <QVBoxLayout>

namespace screens {

const DiskInfo& ScreenContext::disk(int driveNumber) const
{
    for (const DiskInfo& one : disks) {
        if (one.index == driveNumber)
            return one;
    }
    static const DiskInfo none;
    return disks.isEmpty() ? none : disks.first();
}

std::vector<Screen>& registry()
{
    // Created on first use, so a registrar in another source file can add to it whatever the order
    // of static initialization.
    static std::vector<Screen> screens;
    return screens;
}

Registrar::Registrar(const char* name, QSize size, ScreenBuilder build)
{
    registry().push_back({QString::fromUtf8(name), size, std::move(build)});
}

std::unique_ptr<QWidget> framed(QWidget* content)
{
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(content);
    return window;
}

} // namespace screens

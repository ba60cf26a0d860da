#pragma once

#include <QObject>
#include <memory>

namespace platform {

// Reports whole disks appearing and disappearing (a USB disk plugged in or pulled,
// an NVMe namespace attached). One signal per event, nothing coalesced.
class DeviceChangeMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void deviceArrived();
    void deviceRemoved();
};

// udev "add" and "remove" events of block devices of type "disk"; a monitor that
// never reports when udev cannot be reached (containers without udev).
std::unique_ptr<DeviceChangeMonitor> createDeviceChangeMonitor();

} // namespace platform

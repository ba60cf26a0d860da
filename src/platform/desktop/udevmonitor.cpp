/*
 * Turns udev events for whole disks into the monitor's two Qt signals. The constructor opens a
 * udev context and a monitor and hands the monitor's descriptor to a socket notifier; whenever
 * that becomes readable, the queued events are drained, classified and emitted. Delivery therefore
 * needs a running Qt event loop in the object's thread.
 */
#include "platform/desktop/devicechangemonitor.h"

#include <QSocketNotifier>

#include <libudev.h>

namespace platform {

namespace {

// What udev reports for whole disks; partitions and other block devices are left out.
enum class DiskEvent { None, Added, Removed };

DiskEvent classifyDiskEvent(const char* action, const char* devtype)
{
    if (!action || !devtype || qstrcmp(devtype, "disk") != 0)
        return DiskEvent::None;
    if (qstrcmp(action, "add") == 0)
        return DiskEvent::Added;
    if (qstrcmp(action, "remove") == 0)
        return DiskEvent::Removed;
    return DiskEvent::None;
}

class UdevDeviceChangeMonitor : public DeviceChangeMonitor {
public:
    UdevDeviceChangeMonitor()
    {
        m_udev = udev_new();
        if (!m_udev)
            return;
        m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
        if (!m_monitor)
            return;
        // The filter has to be set before receiving is enabled, so that partition events are not
        // queued.
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "block", "disk");
        if (udev_monitor_enable_receiving(m_monitor) < 0)
            return;
        m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(); });
    }

    ~UdevDeviceChangeMonitor() override
    {
        // The notifier goes first because it watches a descriptor that belongs to the monitor.
        delete m_notifier;
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        if (m_udev)
            udev_unref(m_udev);
    }

private:
    void readEvents()
    {
        while (udev_device* device = udev_monitor_receive_device(m_monitor)) {
            const DiskEvent event = classifyDiskEvent(udev_device_get_action(device), udev_device_get_devtype(device));
            // The action and type strings belong to the device, so they are classified before this
            // release.
            udev_device_unref(device);
            if (event == DiskEvent::Added)
                Q_EMIT deviceArrived();
            else if (event == DiskEvent::Removed)
                Q_EMIT deviceRemoved();
        }
    }

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace

std::unique_ptr<DeviceChangeMonitor> createDeviceChangeMonitor()
{
    return std::make_unique<UdevDeviceChangeMonitor>();
}

} // namespace platform

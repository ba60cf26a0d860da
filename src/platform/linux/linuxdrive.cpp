/*
 * Runs ATA and NVMe admin commands on one whole disk through kernel ioctls. Each command is first
 * checked against the kind of disk, then gets its own descriptor from openFor, issues one ioctl
 * and closes the descriptor on return. A false return carries its reason in *error. For NVMe a
 * true return only means the drive answered: the caller still has to look at command.status, as
 * readTemperatures does with the health log.
 */
#include "platform/linux/linuxdrive.h"

#include "platform/bytes.h"
#include "platform/errorcodes.h"
#include "platform/linux/ata16.h"
#include "platform/linux/linuxerrors.h"
#include "platform/linux/linuxrawdevice.h"
#include "platform/linux/nvmepassthru.h"
#include "platform/linux/sysfsblock.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/nvme_ioctl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int SenseBufferSize = 32;
constexpr int KelvinOffset = 273;

// Returns false whatever the code, so a caller can record the error and leave in one statement; a
// null error pointer is accepted.
bool fail(quint32* error, quint32 code)
{
    if (error)
        *error = code;
    return false;
}

// Closes the descriptor when the command is done.
struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        // openFor reports failure as -1, which must not reach close.
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

LinuxDrive::LinuxDrive(QString sysBlockRoot, QString name, DriveAccess access)
    : m_sysBlockRoot(std::move(sysBlockRoot))
    , m_name(std::move(name))
    , m_access(access)
{
}

DriveIdentity LinuxDrive::identity() const
{
    // Concurrent callers wait here for a single sysfs read. Nothing changes m_identity afterwards,
    // so it can be copied out without a lock.
    std::call_once(m_identityRead, [this] { m_identity = linuxsys::identityFromSysfs(m_sysBlockRoot, m_name); });
    return m_identity;
}

int LinuxDrive::openFor(DataDirection direction, quint32* error) const
{
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    // Only Out needs a writable descriptor. On a drive opened read-only, In and None commands
    // still work, while Out is refused before the node is touched.
    if (direction == DataDirection::Out) {
        if (m_access != DriveAccess::ReadWrite) {
            fail(error, error::AccessDenied);
            return -1;
        }
        flags = O_RDWR | O_NONBLOCK | O_CLOEXEC;
    }
    const int fd = ::open(deviceNode().toLocal8Bit().constData(), flags);
    if (fd < 0)
        fail(error, errorFromErrno(errno));
    return fd;
}

bool LinuxDrive::executeAta(AtaCommand& command, quint32* error)
{
    if (isNvme())
        return fail(error, error::NotSupported);
    // The size of data becomes the transfer length below, so the caller must size the buffer
    // beforehand, for reads too.
    if (command.direction != DataDirection::None && command.data.isEmpty())
        return fail(error, error::InvalidParameter);
    const FileDescriptor file{openFor(command.direction, error)};
    if (file.fd < 0)
        return false;

    std::array<quint8, ata16::CdbSize> cdb = ata16::encodeCdb(command);
    unsigned char sense[SenseBufferSize] = {};
    sg_io_hdr_t io = {};
    io.interface_id = 'S';
    io.cmd_len = ata16::CdbSize;
    io.cmdp = cdb.data();
    io.mx_sb_len = SenseBufferSize;
    io.sbp = sense;
    // SG_IO counts in milliseconds: 10 seconds become 10000, and 0 is raised to one second, 1000.
    io.timeout = qMax<quint32>(command.timeoutSeconds, 1) * 1000;
    io.dxfer_direction = SG_DXFER_NONE;
    if (command.direction != DataDirection::None) {
        io.dxfer_direction = command.direction == DataDirection::In ? SG_DXFER_FROM_DEV : SG_DXFER_TO_DEV;
        io.dxfer_len = quint32(command.data.size());
        io.dxferp = command.data.data();
    }
    // Success here only means the request was processed; how the drive fared is in the status
    // fields and sense bytes that classify judges.
    if (::ioctl(file.fd, SG_IO, &io) < 0)
        return fail(error, errorFromErrno(errno));

    const ata16::Completion done = ata16::classify(command, io.status, io.host_status, io.driver_status,
                                                   QByteArray(reinterpret_cast<const char*>(sense), io.sb_len_wr));
    if (done.outcome == ata16::Outcome::NotSupported)
        return fail(error, error::NotSupported);
    if (done.outcome != ata16::Outcome::Completed)
        return fail(error, error::IoDevice);
    command.result = done.registers.current;
    command.resultPrevious = done.registers.previous;
    return true;
}

bool LinuxDrive::executeNvmeAdmin(NvmeAdminCommand& command, quint32* error)
{
    if (!isNvme())
        return fail(error, error::NotSupported);
    const FileDescriptor file{openFor(command.direction, error)};
    if (file.fd < 0)
        return false;
    nvme_passthru_cmd cmd;
    nvmepassthru::encode(command, command.data.isEmpty() ? nullptr : command.data.data(), &cmd);
    const int result = ::ioctl(file.fd, NVME_IOCTL_ADMIN_CMD, &cmd);
    if (result < 0)
        return fail(error, errorFromErrno(errno));
    // A negative result was an errno; zero or above is the drive's status. The mask keeps the low
    // 11 bits, so 0x4002 is stored as 0x002.
    command.status = quint16(result & 0x7FF); // status code type and code
    command.completionDw0 = cmd.result;
    return true;
}

// NVMe: the composite and sensor temperatures of the health log, as the
// Windows NVMe driver reports them; other disks: their hwmon sensor.
bool LinuxDrive::readTemperatures(TemperatureReport* report, quint32* error)
{
    if (!isNvme()) {
        const auto celsius = linuxsys::hwmonTemperature(m_sysBlockRoot, m_name);
        if (!celsius)
            return fail(error, error::NotSupported);
        report->readings = {{qint16(*celsius), 0, 0}};
        return true;
    }
    NvmeAdminCommand log = nvmeadmin::healthLogCommand();
    if (!executeNvmeAdmin(log, error))
        return false;
    if (log.status != 0)
        return fail(error, error::IoDevice);
    // The composite temperature is in kelvin at byte 1: 310 becomes 37 °C. It is always the first
    // reading.
    report->readings = {{qint16(int(bytes::u16(log.data, 1)) - KelvinOffset), 0, 0}};
    // Eight two-byte sensor values, at offsets 200 to 214. Zero entries are skipped, so a
    // reading's position in the list does not tell its sensor number.
    for (int i = 0; i < 8; ++i) {
        const int kelvin = bytes::u16(log.data, 200 + 2 * i);
        if (kelvin > 0)
            report->readings.append({qint16(kelvin - KelvinOffset), 0, 0});
    }
    return true;
}

// The jobs read the whole disk through a descriptor of their own (one per job).
std::unique_ptr<RawDevice> LinuxDrive::openRaw(RawMode mode, quint32* error)
{
    return LinuxRawDevice::open(deviceNode(), mode, error);
}

} // namespace platform

// The disk jobs' own I/O, run alone so that run_jobs_bench.sh can time it
// against dd, fio and du on the same device, file system and tree:
//   bench_jobs scan <block device>      deep surface scan; prints mb_per_s
//   bench_jobs read <block device> <MiB> the benchmark's raw sequential read; prints seqread_mb_per_s
//   bench_jobs phases <folder> <MiB>    the benchmark's file phases; prints one rate per phase
//   bench_jobs space <root>             deep storage scan (1 MiB minimum); prints files and ms
#include "disk/benchmark/benchmark.h"
#include "disk/spacescan/spacescan.h"
#include "disk/surfacescan/surfacescan.h"
#include "platform/jobs/jobclock.h"
#include "platform/linux/linuxrawdevice.h"
#include "platform/linux/linuxvolumes.h"
#include "platform/storage/devicechannel.h"
#include "platform/storage/drive.h"
#include "platform/storage/storagebackend.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sys/ioctl.h>
#include <linux/fs.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int BenchDrive = 0;

// One block device as drive 0 of the job code.
class NodeDrive : public platform::Drive {
public:
    explicit NodeDrive(QString node) : m_node(std::move(node)) {}
    platform::DriveIdentity identity() const override { return {}; }
    std::unique_ptr<platform::RawDevice> openRaw(platform::RawMode mode, quint32* error) override
    {
        return platform::LinuxRawDevice::open(m_node, mode, error);
    }

private:
    QString m_node;
};

class NodeStorage : public platform::StorageBackend {
public:
    explicit NodeStorage(QString node) : m_node(std::move(node)) {}
    std::unique_ptr<platform::DeviceChannel> openDrive(int number, platform::DriveAccess, quint32*) override
    {
        return number == BenchDrive ? std::make_unique<platform::DeviceChannel>(std::make_shared<NodeDrive>(m_node))
                                    : nullptr;
    }

private:
    QString m_node;
};

struct Environment {
    explicit Environment(const QString& node = {}) : storage(node), volumes(platform::LinuxVolumeSources{}) {}
    JobEnvironment get() { return {storage, volumes, files, *clock}; }
    NodeStorage storage;
    platform::LinuxVolumes volumes;
    platform::LinuxJobFiles files;
    std::shared_ptr<platform::JobClock> clock = platform::systemJobClock();
};

// The block device as the job code's drive 0; false when its size cannot be read.
bool diskOfNode(const QString& node, DiskInfo* disk)
{
    const int fd = ::open(QFile::encodeName(node).constData(), O_RDONLY | O_CLOEXEC);
    quint64 bytes = 0;
    int sector = 512;
    const bool known = fd >= 0 && ::ioctl(fd, BLKGETSIZE64, &bytes) == 0 && ::ioctl(fd, BLKSSZGET, &sector) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!known) {
        std::fprintf(stderr, "cannot read the size of %s\n", qPrintable(node));
        return false;
    }
    disk->index = BenchDrive;
    disk->devicePath = QStringLiteral("\\\\.\\PhysicalDrive0");
    disk->sizeBytes = bytes;
    disk->logicalSectorSize = quint32(sector);
    disk->physicalSectorSize = quint32(sector);
    return true;
}

int scan(const QString& node)
{
    DiskInfo disk;
    if (!diskOfNode(node, &disk))
        return 1;
    const quint64 bytes = disk.sizeBytes;
    const int sector = int(disk.logicalSectorSize);
    Environment environment(node);
    QElapsedTimer timer;
    timer.start();
    const BadSectorScanResult r = runSurfaceScan(environment.get(), disk, BadSectorScanDeep, nullptr, {});
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (r.readErrors != 0 || r.sectorsChecked * quint64(sector) != bytes) {
        std::fprintf(stderr, "%s\n", qPrintable(r.summary));
        return 1;
    }
    std::printf("mb_per_s=%.2f\n", double(bytes) / 1048576.0 / seconds);
    return 0;
}

// The benchmark's first phase: sequential reads from the raw device (start,
// middle and end regions of a third of the file size each).
int physicalRead(const QString& node, int fileSizeMB)
{
    DiskInfo disk;
    if (!diskOfNode(node, &disk))
        return 1;
    Environment environment(node);
    double megabytesPerSecond = 0;
    if (!benchmarkPhysicalRead(environment.get(), disk, fileSizeMB, nullptr, {}, &megabytesPerSecond)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(node));
        return 1;
    }
    std::printf("seqread_mb_per_s=%.2f\n", megabytesPerSecond);
    return 0;
}

int phases(const QString& folder, int mib)
{
    Environment environment;
    platform::JobClock& clock = *environment.clock;
    const QString path = folder + QStringLiteral("/Kestrova_bench.tmp");
    environment.files.remove(path, nullptr);
    auto file = environment.files.createNew(path, nullptr);
    const quint64 size = quint64(mib) * 1048576;
    if (!file || !file->allocate(size, nullptr)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        return 1;
    }
    std::printf("seqwrite_mb_per_s=%.2f\n", benchmarkSequentialWrite(*file, size, nullptr, {}, clock));
    std::printf("randread_iops=%.0f\n", benchmarkRandom4kQd1(*file, size, false, 4096, nullptr, {}, 55, clock));
    std::printf("randwrite_iops=%.0f\n", benchmarkRandom4kQd1(*file, size, true, 4096, nullptr, {}, 65, clock));
    std::printf("qd32read_iops=%.0f\n", benchmarkRandom4kQd32(*file, size, false, nullptr, {}, 75, 15, clock));
    std::printf("qd32write_iops=%.0f\n", benchmarkRandom4kQd32(*file, size, true, nullptr, {}, 90, 10, clock));
    environment.files.removeCreated(path, *file, nullptr);
    return 0;
}

int space(const QString& root)
{
    Environment environment;
    QElapsedTimer timer;
    timer.start();
    const SpaceScanResult r = deepSpaceScan(environment.get(), root, 10, 1048576, nullptr, {});
    const qint64 ms = timer.elapsed();
    std::printf("files=%llu\nms=%lld\n", static_cast<unsigned long long>(r.filesScanned), static_cast<long long>(ms));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("scan"))
        return scan(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("read"))
        return physicalRead(args[2], args[3].toInt());
    if (args.size() == 4 && args[1] == QLatin1String("phases"))
        return phases(args[2], args[3].toInt());
    if (args.size() == 3 && args[1] == QLatin1String("space"))
        return space(args[2]);
    std::fprintf(stderr, "usage: bench_jobs scan <device> | read <device> <MiB> | phases <folder> <MiB> | space <root>\n");
    return 2;
}

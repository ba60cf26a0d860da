#pragma once

#include "platform/jobs/jobclock.h"
#include "platform/jobs/rawdevice.h"
#include "platform/sim/simdrivespec.h"

#include <QHash>
#include <QMutex>
#include <memory>

namespace platform {

class VolumeSystem;

// The jobs' files on simulated volumes, kept in memory: a file can be created
// in the root of a volume that reports its free space, allocated up to that
// free space, and read and written at the rate of the volume's drive.
class SimJobFiles : public JobFiles {
public:
    SimJobFiles(QList<SimDriveSpec> drives, VolumeSystem& volumes, std::shared_ptr<JobClock> clock);
    ~SimJobFiles() override;

    std::unique_ptr<RawDevice> createNew(const QString& path, quint32* error) override;
    bool remove(const QString& path, quint32* error) override;
    bool removeCreated(const QString& path, RawDevice& file, quint32* error) override;

    // For tests: the files that exist now, and an entry put in place by someone else.
    QStringList existingFiles() const;
    void plant(const QString& path);

    struct Content;

private:
    QList<SimDriveSpec> m_drives;
    VolumeSystem& m_volumes;
    std::shared_ptr<JobClock> m_clock;
    mutable QMutex m_mutex;
    QHash<QString, std::shared_ptr<Content>> m_files; // by lower-case path
};

} // namespace platform

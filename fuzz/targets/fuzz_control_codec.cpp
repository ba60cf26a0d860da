// Control requests in the storage stack's wire layout, as request-building code
// (or a captured buffer) may hand them to the device channel. Byte 0 picks the
// control code and the drive, bytes 1-4 the output size, the rest is the request.
// The fuzz drive also answers with data of the wrong size when byte 5 says so.
#include "platform/bytes.h"
#include "platform/sim/simdrivespec.h"
#include "platform/sim/simdrive.h"
#include "platform/storage/controlcodec.h"
#include "platform/storage/controlcodes.h"
#include "targets/fuzzinput.h"

#include <QFile>
#include <QJsonDocument>

using namespace platform;

namespace {

class FuzzDrive : public Drive {
public:
    quint8 answer = 0;
    DriveIdentity identity() const override
    {
        DriveIdentity id;
        id.storageBusType = answer & 1 ? storagebus::Nvme : storagebus::Sata;
        id.lengthBytes = 4000787030016ULL;
        id.geometryBytesPerSector = 512;
        return id;
    }
    bool executeAta(AtaCommand& command, quint32*) override
    {
        command.result = command.current;
        command.result.command = answer & 2 ? quint8(atastatus::Ready | atastatus::Error) : atastatus::Good;
        if (command.previous)
            command.resultPrevious = command.previous;
        reshape(command.data);
        return !(answer & 4);
    }
    bool executeNvmeAdmin(NvmeAdminCommand& command, quint32*) override
    {
        command.status = answer & 2 ? 1 : 0;
        reshape(command.data);
        return !(answer & 4);
    }

private:
    // A backend that fills a different amount than asked must not hurt the codec.
    void reshape(QByteArray& data) const
    {
        if (answer & 8)
            data.truncate(data.size() / 2);
        else if (answer & 16)
            data.append(QByteArray(64, '\x5A'));
        else
            data.fill('\x5A');
    }
};

SimDriveSpec fixture(const char* name)
{
    QFile file(QStringLiteral(KESTROVA_SOURCE_DIR "/tests/fixtures/drives/%1.json").arg(QLatin1String(name)));
    SimDriveSpec spec;
    if (!file.open(QIODevice::ReadOnly) || !parseSimDriveSpec(QJsonDocument::fromJson(file.readAll()).object(), &spec, nullptr))
        std::abort();
    return spec;
}

const quint32 kCodes[] = {control::AtaPassThrough,      control::SmartRcvDriveData,    control::SmartRcvDriveDataEx,
                          control::SmartSendDriveCommand, control::StoragePredictFailure, control::StorageQueryProperty,
                          control::DiskGetLengthInfo,    control::DiskGetDriveGeometry, control::StorageProtocolCommand};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SimDriveSpec hddSpec = fixture("0-seagate-hdd");
    static const SimDriveSpec nvmeSpec = fixture("2-samsung-nvme");
    const QByteArray input = fuzzBytes(data, size);
    const quint8 selector = bytes::u8(input, 0);
    // Kept below 1 MiB so that a run is not spent allocating what no request needs.
    const int outputSize = int(qint32(bytes::u32(input, 1)) % (1 << 20));
    FuzzDrive fuzzDrive;
    fuzzDrive.answer = bytes::u8(input, 5);
    // A fresh simulated drive each run: the commands may change its state.
    SimDrive simDrive(selector & 0x20 ? nvmeSpec : hddSpec);
    Drive& drive = selector & 0x10 ? static_cast<Drive&>(simDrive) : fuzzDrive;
    const quint32 code = kCodes[(selector & 0x0F) % (sizeof kCodes / sizeof kCodes[0])];

    const ControlReply reply = executeControl(drive, code, input.mid(6), outputSize);
    // Never more than the caller's buffer holds.
    if (reply.ok)
        FUZZ_CHECK(reply.output.size() <= qMax(outputSize, 0));
    return 0;
}

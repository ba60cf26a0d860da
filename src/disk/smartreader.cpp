/*
 * Runs the health reading of one drive: it resets status fields, opens the drive, then collects
 * the failure prediction, the temperature and either the NVMe or the ATA data. The bus type picks
 * the branch, and all the steps share one open channel and write into the same DiskInfo.
 */
#include "disk/smartreader.h"

#include "disk/smart/ataidentify.h"
#include "disk/smart/atasmart.h"
#include "disk/smart/nvmehealth.h"
#include "disk/smart/temperature.h"
#include "platform/backend.h"
#include "platform/bytes.h"
#include "platform/errorcodes.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/storagebackend.h"

namespace {

constexpr int PredictFailureSize = 516; // PredictFailure u32 + 512 vendor bytes

void readPredictFailure(platform::DeviceChannel& device, DiskInfo& disk)
{
    QByteArray reply;
    quint32 error = platform::error::Success;
    if (device.control(platform::control::StoragePredictFailure, {}, PredictFailureSize, &reply, &error)
        && reply.size() >= 4) {
        disk.predictFailure = bytes::u32(reply, 0) != 0;
        // predictFailure keeps its old value when the request fails, so this flag tells whether it
        // may be used.
        disk.predictFailureRead = true;
    }
    disk.healthReadDenied = error == platform::error::AccessDenied;
}

} // namespace

void readSmart(platform::StorageBackend& storage, DiskInfo& disk)
{
    // The ATA parser appends rows, so a repeated read would double them without this.
    disk.attributes.clear();
    disk.smartSupported = false;
    disk.smartEnabled = false;
    disk.predictFailureRead = false;
    disk.healthReadDenied = false;

    quint32 error = platform::error::Success;
    // Write access is tried first because ATA pass-through requests need it; read-only is the
    // fallback.
    auto device = storage.openDrive(disk.index, platform::DriveAccess::ReadWrite, &error);
    if (!device)
        device = storage.openDrive(disk.index, platform::DriveAccess::ReadOnly, &error);
    if (!device) {
        disk.healthReadDenied = error == platform::error::AccessDenied;
        return;
    }

    readPredictFailure(*device, disk);
    readTemperatureProperty(*device, disk);
    if (disk.busType == BusNvme) {
        readNvmeIdentify(*device, disk);
        readNvmeHealth(*device, disk);
    } else {
        ataIdentify(*device, disk);
        readAtaSmart(*device, disk);
    }
    // Needs the rows and sensors the branch above filled in, so it has to come after it.
    fillTemperatureFromAttributes(disk);
    readTemperatureProperty(*device, disk);
}

void readSmart(DiskInfo& disk) { readSmart(platform::currentBackend().storage(), disk); }

/*
 * Fetches the SMART threshold and data pages of an ATA drive and hands them to the attribute
 * parser. Each page is tried over three routes in turn, and a reply counts only if it passes
 * isPlausibleSmartPage. readAtaSmart reads thresholds first, then data, tries to switch SMART on
 * if the data stays out of reach, and falls back to the failure-prediction reply when no rows came
 * out.
 */
#include "disk/smart/atasmart.h"

#include "disk/smart/atapassthrough.h"
#include "platform/bytes.h"
#include "platform/storage/controlcodes.h"
#include "platform/storage/devicechannel.h"

namespace {

constexpr int PageSize = 512;
constexpr int SendCmdInSize = 33;        // SENDCMDINPARAMS
constexpr int SendCmdOutHeaderSize = 16; // SENDCMDOUTPARAMS up to the data
constexpr int PassThroughTimeoutSeconds = 15;
constexpr int PredictFailureSize = 4 + PageSize;

// SENDCMDINPARAMS for a SMART command: buffer size 512, the SMART register
// block with the feature byte, drive number 0.
QByteArray legacySmartRequest(quint8 feature)
{
    QByteArray in(SendCmdInSize, '\0');
    bytes::put32(in, 0, PageSize);
    atapassthrough::putTaskFile(in, 4, atapassthrough::smartTaskFile(feature));
    return in;
}

bool readSmartPagePassThrough(platform::DeviceChannel& device, quint8 feature, QByteArray& page)
{
    const QByteArray request = atapassthrough::buildRequest(
        atapassthrough::smartTaskFile(feature), platform::ataflags::DrdyRequired | platform::ataflags::DataIn,
        PageSize, PassThroughTimeoutSeconds);
    QByteArray reply;
    if (!atapassthrough::send(device, request, &reply))
        return false;
    // A short reply gives a short page, which the plausibility check rejects. page is overwritten
    // even then, so callers may use it only after a true result.
    page = reply.mid(atapassthrough::HeaderSize, PageSize);
    return isPlausibleSmartPage(page);
}

// SMART ENABLE OPERATIONS through the legacy send request, without output.
bool sendSmartEnable(platform::DeviceChannel& device)
{
    return device.control(platform::control::SmartSendDriveCommand, legacySmartRequest(platform::ata::SmartEnable),
                          0, nullptr);
}

// The drive's SMART data page as the failure-prediction request returns it.
void parsePredictFailurePage(platform::DeviceChannel& device, const SmartThresholds& thresholds, DiskInfo& disk)
{
    QByteArray reply;
    if (!device.control(platform::control::StoragePredictFailure, {}, PredictFailureSize, &reply))
        return;
    // The first four bytes are the failure flag, not part of the page.
    const QByteArray vendorSpecific = reply.mid(4, PageSize);
    if (!isPlausibleSmartPage(vendorSpecific))
        return;
    parseSmartAttributes(vendorSpecific, thresholds, disk);
    if (!disk.attributes.isEmpty())
        disk.smartSupported = disk.smartEnabled = true;
}

} // namespace

bool readSmartPageLegacy(platform::DeviceChannel& device, quint8 feature, quint32 controlCode, QByteArray& page)
{
    QByteArray reply;
    if (!device.control(controlCode, legacySmartRequest(feature), SendCmdOutHeaderSize + PageSize, &reply))
        return false;
    // The size test comes first so that byte 4, the driver error, lies inside the reply.
    if (reply.size() < SendCmdOutHeaderSize || bytes::u8(reply, 4) != 0) // driver error
        return false;
    page = reply.mid(SendCmdOutHeaderSize, PageSize);
    return isPlausibleSmartPage(page);
}

bool readSmartPage(platform::DeviceChannel& device, quint8 feature, QByteArray& page)
{
    // The chain stops at the first route that yields a plausible page, so the later requests are
    // sent only after a failure.
    return readSmartPageLegacy(device, feature, platform::control::SmartRcvDriveData, page)
        || readSmartPageLegacy(device, feature, platform::control::SmartRcvDriveDataEx, page)
        || readSmartPagePassThrough(device, feature, page);
}

void readAtaSmart(platform::DeviceChannel& device, DiskInfo& disk)
{
    // Stays empty when the threshold page cannot be read; each row then gets threshold 0 and
    // cannot be graded Critical.
    SmartThresholds thresholds;
    QByteArray page;
    if (readSmartPage(device, SmartFeatureReadThresholds, page))
        thresholds = parseSmartThresholds(page);

    if (readSmartPage(device, SmartFeatureReadData, page)) {
        parseSmartAttributes(page, thresholds, disk);
        disk.smartSupported = disk.smartEnabled = true;
        return;
    }

    // The first read failed: read once more, and switch SMART on when that fails too.
    bool enabled = readSmartPage(device, SmartFeatureReadData, page);
    // Only a refused enable command clears this. If the command is accepted but the page still
    // cannot be read, the drive is marked as supported but not enabled.
    bool supported = true;
    if (!enabled) {
        if (sendSmartEnable(device))
            enabled = readSmartPage(device, SmartFeatureReadData, page);
        else
            supported = false;
    }
    if (supported) {
        disk.smartSupported = true;
        disk.smartEnabled = enabled;
        if (readSmartPage(device, SmartFeatureReadData, page))
            parseSmartAttributes(page, thresholds, disk);
    }
    // Runs only without rows: the parser appends, so a second page would list the attributes
    // twice.
    if (disk.attributes.isEmpty())
        parsePredictFailurePage(device, thresholds, disk);
}

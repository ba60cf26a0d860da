#pragma once

#include "disk/diskinfo.h"

#include <QByteArray>

namespace platform {
class DeviceChannel;
}

// NVMe Identify Controller and SMART / Health Information log, read through
// the storage stack's protocol-specific property.

// The 48-byte property query (PropertyId 50, NVMe) for identify (dataType 1)
// or a log page (dataType 2), with the data placed 40 bytes after the
// protocol-specific data.
QByteArray buildNvmeProtocolQuery(quint32 dataType, quint32 requestValue, quint32 requestSubValue,
                                  quint32 dataLength);

// Sends such a query; true when it succeeds and returns at least 256 bytes of
// data, which *data then holds (never more than the reply carries).
bool queryNvmeProtocolData(platform::DeviceChannel& device, quint32 dataType, quint32 requestValue,
                           quint32 requestSubValue, quint32 dataLength, QByteArray* data);

void readNvmeIdentify(platform::DeviceChannel& device, DiskInfo& disk);
// Vendor, transfer mode and warning temperature from Identify Controller data;
// only fields inside the data are used.
void parseNvmeIdentify(const QByteArray& data, DiskInfo& disk);

// Reads the health log and parses it when it is long enough.
void readNvmeHealth(platform::DeviceChannel& device, DiskInfo& disk);
// Pure decoding of a health log page of `length` bytes (nothing below 256).
void parseNvmeHealthLog(const QByteArray& data, int length, DiskInfo& disk);

QString pciVendorName(quint16 vendorId);

void addNvmeAttribute(DiskInfo& disk, int id, const QString& name, quint64 raw, int value, const QString& status);
QString okOrWarning(bool warning);

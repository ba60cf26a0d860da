#pragma once

#include "disk/smartattribute.h"

#include <QList>
#include <QMetaType>
#include <QString>

enum BusType : qint32 { BusUnknown = 0, BusSata = 1, BusNvme = 2, BusUsb = 3, BusRaid = 4, BusOther = 5 };
enum MediaType : qint32 { MediaUnknown = 0, MediaHdd = 1, MediaSsd = 2 };
// What a disk's key rests on: its serial when that is usable; where it sits (its
// location, else its drive number); or its drive number alone.
enum DiskKeyBasis : qint32 { KeyBySerial = 0, KeyByLocation = 1, KeyByDriveNumber = 2 };
// HealthUnknown: no health data could be read (see hasHealthData); its name is "Unknown".
enum HealthLevel : qint32 { HealthUnknown = -1, HealthExcellent = 0, HealthGood = 1, HealthWarning = 2, HealthCritical = 3 };

// The record of one physical disk. Plain value type: the scan list, the main
// window's list, job inputs and report inputs are all copies.
// Unknown markers: -1 for temperatures, hours, cycles, life, percentage used and
// spare; index -1 marks a record that describes no drive (never listed).
struct DiskInfo {
    qint32 index = -1;                 // physical drive number 0..63
    QString devicePath;                // "\\.\PhysicalDrive%1": how the program opens the drive
    QString deviceNode;                // the device file users know it by ("/dev/sda"); empty if the platform names none
    QString model;                     // at most 64 characters
    QString serial;                    // at most 64 characters
    // Set by the probe from the platform's view of the drive; they give the disk
    // key of a disk without a serial and of further NVMe namespaces (diskKey).
    QString location;                  // where the disk is attached, stable across restarts; empty if unknown
    quint32 nvmeNamespace = 0;         // NVMe namespace id; 0 when not NVMe or unknown
    // A disk behind a USB bridge: its LUN (-1: not behind one whose serial may be the
    // bridge's), where the bridge sits (shared by its LUNs; empty if unknown) and the
    // bridge's serial (every bay of a dock shows the same), kept when IDENTIFY gives
    // `serial` the disk's own. Empty when the serial the bridge reports is the disk's
    // own (it differs from the other LUNs' or matches the disk's identity data).
    qint32 bridgeLun = -1;
    QString bridgeLocation;
    QString bridgeSerial;
    // Set by the scan when the serial cannot tell this disk from another of the same
    // scan: its key then names where it sits (see diskKeyOf).
    qint32 keyBasis = 0;               // DiskKeyBasis
    QString firmware;                  // at most 32 characters
    quint64 sizeBytes = 0;
    qint32 busType = BusUnknown;       // BusType
    qint32 mediaType = MediaUnknown;   // MediaType
    qint32 rotationRpm = 0;            // -1 rotating at unknown speed, 0 non-rotating or unknown
    quint32 logicalSectorSize = 512;
    quint32 physicalSectorSize = 512;
    quint32 cacheSizeSectors = 0;      // IDENTIFY word 21, 512-byte units
    QString transferMode;
    QString controllerVendor;
    bool smartSupported = false;
    bool smartEnabled = false;
    bool predictFailure = false;
    qint32 temperatureC = -1;          // valid only within 1..120
    qint32 temperatureThresholdC = -1; // drive's own warning temperature (NVMe); < 1 = none
    QList<int> temperatureSensorsC;
    qint32 powerOnHours = -1;
    qint32 powerCycles = -1;
    quint64 reallocatedSectors = 0;
    quint64 pendingSectors = 0;
    quint64 uncorrectableSectors = 0;
    qint32 lifeRemainingPercent = -1;
    quint64 bytesWritten = 0;
    quint64 bytesRead = 0;
    quint64 hostReadCommands = 0;
    quint64 hostWriteCommands = 0;
    quint64 controllerBusyMinutes = 0;
    quint64 unsafeShutdowns = 0;
    quint64 mediaErrors = 0;
    quint64 errorLogEntries = 0;
    qint32 percentageUsed = -1;
    qint32 availableSparePercent = -1;
    qint32 criticalWarning = 0;
    QList<SmartAttribute> attributes;
    qint32 healthScore = 0;            // 0..100; -1 when the record carries no health data
    qint32 healthLevel = HealthExcellent; // HealthLevel
    QString healthSummary;

    // How the health read went (set by readSmart, not stored).
    bool predictFailureRead = false;   // the failure prediction could be read
    bool healthReadDenied = false;     // the drive refused the health read for lack of rights
};

// Whether the record carries health data: SMART data or the NVMe health log
// (smartSupported), or a failure prediction. A disk behind a bridge without
// pass-through, a virtual disk, or any disk read without the rights has none;
// such a record is not scored and takes part in no score or count comparison.
inline bool hasHealthData(const DiskInfo& disk)
{
    return disk.smartSupported || disk.predictFailureRead || disk.predictFailure;
}

// A temperature counts only from 1 to 120 °C; everything else means "unknown".
inline bool isValidTemperature(int celsius) { return celsius >= 1 && celsius <= 120; }

Q_DECLARE_METATYPE(DiskInfo)

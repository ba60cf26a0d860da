#pragma once

#include "platform/storage/drive.h"

#include <QJsonObject>
#include <QList>

namespace platform {

class SimDrive;

// The simulated NVMe admin command set: one table line per opcode and
// selector (the CNS of Identify, the log id of Get Log Page, the feature id
// of Get/Set Features). A handler returns false only when the transfer does
// not fit the command; a refused command completes with a status code.
namespace simnvme {

constexpr int AnySelector = -1;

using Handler = bool (*)(SimDrive& drive, NvmeAdminCommand& command, quint32* error);

struct Entry {
    quint8 opcode;
    int selector;
    Handler handler;
};

const QList<Entry>& commandTable();

// Runs a command through the table; unknown opcodes or selectors fail with a status.
bool execute(SimDrive& drive, NvmeAdminCommand& command, quint32* error);

bool complete(NvmeAdminCommand& command);
bool fail(NvmeAdminCommand& command, quint16 status);
bool expectTransfer(const NvmeAdminCommand& command, DataDirection direction, int minLength, quint32* error);
// Get Log Page: the length asked for by NUMDL (cdw10 bits 31:16) and NUMDU (cdw11 bits 15:0), zero-based dwords.
int requestedLogLength(const NvmeAdminCommand& command);

// Identify Controller and the SMART / Health Information log (simnvmehealth.cpp).
bool identifyController(SimDrive& drive, NvmeAdminCommand& command, quint32* error);
bool healthLog(SimDrive& drive, NvmeAdminCommand& command, quint32* error);

// Data built from a fixture's "nvme" section: Identify Controller (4096
// bytes) and the SMART / Health Information log page (512 bytes).
QByteArray identifyControllerData(const QJsonObject& nvme);
QByteArray healthLogPage(const QJsonObject& nvme);

// Device Self-test and its log (simselftest.cpp).
bool deviceSelfTest(SimDrive& drive, NvmeAdminCommand& command, quint32* error);
bool selfTestLog(SimDrive& drive, NvmeAdminCommand& command, quint32* error);

} // namespace simnvme
} // namespace platform

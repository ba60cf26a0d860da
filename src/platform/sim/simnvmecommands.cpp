/*
 * Finds the handler of an NVMe admin command by opcode and selector and runs it. The helpers below
 * give handlers their common frame: expectTransfer and requestedLogLength check the buffer first,
 * then complete or fail sets the status. Both of those return true, so callers must read the
 * status to learn whether the controller accepted the command.
 */
#include "platform/sim/simnvmecommands.h"

#include "platform/errorcodes.h"

namespace platform::simnvme {

namespace {

constexpr quint8 IdentifyController = 0x01; // CNS

// The byte that picks the handler within an opcode: CNS, log id or feature id.
int selectorOf(const NvmeAdminCommand& command) { return int(command.cdw10 & 0xFF); }

} // namespace

const QList<Entry>& commandTable()
{
    static const QList<Entry> table = {
        {nvmeadmin::Identify, IdentifyController, &identifyController},
        {nvmeadmin::GetLogPage, nvmeadmin::LogHealth, &healthLog},
        {nvmeadmin::DeviceSelfTest, AnySelector, &deviceSelfTest},
        {nvmeadmin::GetLogPage, nvmeadmin::LogSelfTest, &selfTestLog},
    };
    return table;
}

// An exact selector wins over AnySelector wherever the two stand in the table. A listed opcode
// with an unlisted selector ends as InvalidField, an unlisted opcode as InvalidOpcode.
bool execute(SimDrive& drive, NvmeAdminCommand& command, quint32* error)
{
    bool opcodeKnown = false;
    const Entry* match = nullptr;
    for (const Entry& entry : commandTable()) {
        if (entry.opcode != command.opcode)
            continue;
        opcodeKnown = true;
        if (entry.selector == selectorOf(command)) {
            match = &entry;
            break;
        }
        if (entry.selector == AnySelector && !match)
            match = &entry;
    }
    if (!match)
        return fail(command, opcodeKnown ? nvmeadmin::InvalidField : nvmeadmin::InvalidOpcode);
    return match->handler(drive, command, error);
}

int requestedLogLength(const NvmeAdminCommand& command)
{
    // For 512 bytes the count is 127: (127 + 1) * 4. The sum is done in 64 bits because a count of
    // FFFFFFFFh would wrap to zero, and the result is capped to fit an int.
    const quint32 dwords = (command.cdw10 >> 16) | ((command.cdw11 & 0xFFFF) << 16);
    return int(qMin<quint64>((quint64(dwords) + 1) * 4, 0x7FFFFFFF));
}

bool complete(NvmeAdminCommand& command)
{
    command.status = 0;
    return true;
}

bool fail(NvmeAdminCommand& command, quint16 status)
{
    command.status = status;
    // Clears the buffer but keeps its size, so old contents cannot pass for an answer.
    if (command.direction == DataDirection::In)
        command.data.fill('\0');
    return true;
}

bool expectTransfer(const NvmeAdminCommand& command, DataDirection direction, int minLength, quint32* error)
{
    if (command.direction == direction && command.data.size() >= minLength)
        return true;
    if (error)
        *error = error::InvalidParameter;
    return false;
}

} // namespace platform::simnvme

/*
 * Tells whether the process has raw I/O rights: an effective user id of 0 is enough, otherwise the
 * effective capability mask in /proc/self/status decides.
 */
#include "platform/system/privilegecheck.h"

#include <QFile>
#include <QList>

#include <unistd.h>

namespace platform {

namespace {
constexpr int kCapSysRawIo = 17; // linux/capability.h
}

bool capEffHasRawIo(const QByteArray& procStatus)
{
    for (const QByteArray& line : procStatus.split('\n')) {
        if (!line.startsWith("CapEff:"))
            continue;
        bool ok = false;
        // The mask is hexadecimal text after the seven characters of "CapEff:"; 0000000000020000
        // has bit 17 set and passes.
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        return ok && (mask & (1ULL << kCapSysRawIo)) != 0;
    }
    return false;
}

bool LinuxPrivilegeCheck::isElevated() const
{
    if (::geteuid() == 0)
        return true;
    QFile status(QStringLiteral("/proc/self/status"));
    return status.open(QIODevice::ReadOnly) && capEffHasRawIo(status.readAll());
}

} // namespace platform

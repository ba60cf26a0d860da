/*
 * Turns the text of the kernel's mount and swap tables into entries and device paths, and sorts
 * file system types into network and local ones. Both parsers split a line at its blanks first and
 * decode the octal escapes afterwards, so an escaped blank in a path cannot shift the fields.
 * Lines that do not fit are skipped.
 */
#include "platform/linux/mounttable.h"

namespace platform::linuxsys {

namespace {

QString unescapeOctal(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            // "\040" gives 32, a blank; "\777" would be 511, more than a byte, and stays as
            // written. Bytes are collected before the UTF-8 decoding because one character may
            // span several escapes.
            if (ok && value < 256) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return QString::fromUtf8(out);
}

} // namespace

QList<MountEntry> parseMountInfo(const QByteArray& text)
{
    QList<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // id parent major:minor root mount-point options [optional fields...] - type source super-options
        const int separator = fields.indexOf("-");
        // Six fixed fields come before the "-", so it sits at index 6 or later, one further for
        // each optional field; -1 means there is none. Type and source must follow it.
        if (fields.size() < 7 || separator < 6 || separator + 2 >= fields.size())
            continue;
        MountEntry e;
        e.majorMinor = QString::fromLatin1(fields.at(2));
        e.root = unescapeOctal(fields.at(3));
        e.mountPoint = unescapeOctal(fields.at(4));
        e.fileSystemType = unescapeOctal(fields.at(separator + 1));
        e.source = unescapeOctal(fields.at(separator + 2));
        entries.append(e);
    }
    return entries;
}

QStringList parseSwaps(const QByteArray& text)
{
    QStringList devices;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 1; i < lines.size(); ++i) { // the first line is the header
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        // The text's final newline leaves an empty last line, which splits into one empty field.
        if (!fields.isEmpty() && !fields.first().isEmpty())
            devices.append(unescapeOctal(fields.first()));
    }
    return devices;
}

bool isNetworkFileSystem(const QString& type)
{
    static const QStringList network = {
        QStringLiteral("nfs"),  QStringLiteral("nfs4"), QStringLiteral("cifs"),       QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("9p"),  QStringLiteral("fuse.sshfs"), QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("afs"),
    };
    return network.contains(type);
}

} // namespace platform::linuxsys

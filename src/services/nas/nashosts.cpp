/*
 * Turns configured host lines into entries. The second field decides how a line is read: as a web
 * login or as an SNMP address. Each entry is built completely before it is accepted or dropped, so
 * one bad line does not affect the others.
 */
#include "services/nas/nashosts.h"

#include "services/common/hostlines.h"

namespace {

// The caller must have checked that there are at least five fields, since at() does not allow an
// index out of range. An empty password is accepted, an empty user is not.
bool parseWebEntry(const QStringList& fields, NasHostKind kind, NasHostEntry* entry)
{
    entry->kind = kind;
    entry->url = QUrl(fields.at(2).trimmed(), QUrl::TolerantMode);
    entry->user = fields.at(3).trimmed();
    entry->password = fields.at(4).trimmed();
    entry->host = entry->url.host(QUrl::FullyDecoded);
    return entry->url.isValid() && !entry->user.isEmpty();
}

} // namespace

QList<NasHostEntry> parseNasHosts(const QStringList& lines)
{
    QList<NasHostEntry> entries;
    for (const QStringList& fields : splitHostLines(lines)) {
        NasHostEntry entry;
        entry.name = fields.at(0).trimmed();
        // Lower-casing makes the kind word match in any spelling, such as "QNAP" or "Qnap".
        const QString kindWord = fields.at(1).trimmed().toLower();
        bool accepted = false;
        if (kindWord == QLatin1String("synology") && fields.size() >= 5) {
            accepted = parseWebEntry(fields, NasHostKind::Synology, &entry);
        } else if (kindWord == QLatin1String("qnap") && fields.size() >= 5) {
            accepted = parseWebEntry(fields, NasHostKind::Qnap, &entry);
        } else {
            // In this form the second field is the address itself, so "attic|box1" gets the host
            // "box1" and the default community.
            entry.kind = NasHostKind::Snmp;
            entry.host = fields.at(1).trimmed();
            entry.community = fields.size() >= 3 ? fields.at(2).trimmed() : defaultSnmpCommunity();
            accepted = !entry.host.isEmpty();
        }
        if (!accepted)
            continue;
        // Runs after parsing because the host, which for web kinds comes out of the URL, is known
        // only then.
        if (entry.name.isEmpty())
            entry.name = entry.host;
        entries << entry;
    }
    return entries;
}

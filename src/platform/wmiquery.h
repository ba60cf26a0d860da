#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace platform {

// The storage-management query service: runs a WQL SELECT in a namespace and
// returns one map per object (property name -> value with its variant type
// kept, e.g. ushort for a 16-bit unsigned property). nullopt when the service
// or the namespace is unavailable.
class WmiQuery {
public:
    virtual ~WmiQuery() = default;
    virtual std::optional<QList<QVariantMap>> query(const QString& wmiNamespace, const QString& wql) = 0;
};

} // namespace platform

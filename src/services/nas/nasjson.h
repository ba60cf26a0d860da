#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <initializer_list>

// Readers of the boxes' JSON answers. Strings are read as strings only: an
// identifier sent as a number yields nothing and the next key is tried.
namespace nasjson {

// The first of the keys whose value is a non-empty string.
inline QString firstString(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QString value = object.value(QLatin1String(key)).toString();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// A number from -50 to 199 °C.
inline bool isPlausibleTemperature(const QJsonValue& value)
{
    return value.isDouble() && value.toDouble() >= -50 && value.toDouble() <= 199;
}

} // namespace nasjson

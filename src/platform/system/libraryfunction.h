#pragma once

#include <QLibrary>
#include <QString>
#include <optional>

namespace platform {

// Looks up a function of a library loaded when first needed; false when the
// library or the function is missing (the library's errorString() tells why).
template <typename Function>
bool resolveInto(QLibrary& library, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
    return *function != nullptr;
}

// Loads lib<name>.so.<version> the first time its functions are asked for, instead
// of with the program. resolveAll fills in the functions (and may initialise the
// library); the result, or null with the reason in *error, stays for later calls.
template <typename Functions>
const Functions* loadLibraryFunctions(const char* name, int version, bool (*resolveAll)(QLibrary&, Functions&),
                                      QString* error)
{
    static QString failure;
    static const std::optional<Functions> loaded = [&]() -> std::optional<Functions> {
        QLibrary library(QString::fromLatin1(name), version);
        Functions functions;
        if (!resolveAll(library, functions)) {
            failure = QStringLiteral("lib%1 could not be loaded: %2").arg(QLatin1String(name), library.errorString());
            return std::nullopt;
        }
        return functions;
    }();
    if (!loaded && error)
        *error = failure;
    return loaded ? &*loaded : nullptr;
}

} // namespace platform

#pragma once

#include <QLibrary>

namespace platform {

// Looks up a function of a library loaded when first needed; false when the
// library or the function is missing (the library's errorString() tells why).
template <typename Function>
bool resolveInto(QLibrary& library, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
    return *function != nullptr;
}

} // namespace platform

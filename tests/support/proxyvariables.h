#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtGlobal>

namespace testsupport {

// The proxy variables HTTP clients read, in the letter cases they read them.
inline const QList<const char*>& proxyVariableNames()
{
    static const QList<const char*> names{"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                                          "no_proxy",   "NO_PROXY"};
    return names;
}

// Sets proxy variables while it lives (all others of proxyVariableNames unset), then
// puts back what the process had.
class ScopedProxyVariables {
public:
    explicit ScopedProxyVariables(const QList<QPair<QByteArray, QByteArray>>& values)
    {
        for (const char* name : proxyVariableNames()) {
            saved_.append({QByteArray(name), qgetenv(name)});
            qunsetenv(name);
        }
        for (const auto& [name, value] : values)
            qputenv(name.constData(), value);
    }
    ~ScopedProxyVariables()
    {
        for (const auto& [name, value] : saved_) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }
    ScopedProxyVariables(const ScopedProxyVariables&) = delete;
    ScopedProxyVariables& operator=(const ScopedProxyVariables&) = delete;

private:
    QList<QPair<QByteArray, QByteArray>> saved_;
};

} // namespace testsupport

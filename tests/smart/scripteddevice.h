#pragma once

#include "platform/storage/devicechannel.h"
#include "platform/storage/drive.h"
#include "platform/storage/storagebackend.h"

#include <QList>
#include <functional>
#include <memory>

// A device handle that answers control requests from a script and records
// every request, so tests can check the order and the bytes of what is sent.
namespace smarttest {

struct Request {
    quint32 code;
    QByteArray input;
    int outputSize;
};

struct Reply {
    bool ok = false;
    QByteArray output;
    quint32 error = 1; // of a failed request
};

using Script = std::function<Reply(const Request&)>;

class NoDrive : public platform::Drive {
public:
    platform::DriveIdentity identity() const override { return {}; }
};

class ScriptedDevice : public platform::DeviceChannel {
public:
    ScriptedDevice(Script script, std::shared_ptr<QList<Request>> log)
        : DeviceChannel(std::make_shared<NoDrive>()), m_script(std::move(script)), m_log(std::move(log)) {}

    bool control(quint32 code, const QByteArray& input, int outputSize, QByteArray* output, quint32* error) override
    {
        const Request request{code, input, outputSize};
        m_log->append(request);
        const Reply reply = m_script(request);
        if (output)
            *output = reply.ok ? reply.output.left(outputSize) : QByteArray();
        if (error)
            *error = reply.ok ? 0 : reply.error;
        return reply.ok;
    }

private:
    Script m_script;
    std::shared_ptr<QList<Request>> m_log;
};

// Opens scripted devices; `refuse` lists the access modes whose open fails.
class ScriptedStorage : public platform::StorageBackend {
public:
    Script script;
    std::shared_ptr<QList<Request>> log = std::make_shared<QList<Request>>();
    QList<platform::DriveAccess> refuse;
    quint32 refuseError = 1;
    QList<platform::DriveAccess> opened;

    std::unique_ptr<platform::DeviceChannel> openDrive(int, platform::DriveAccess access, quint32* error) override
    {
        opened.append(access);
        if (refuse.contains(access)) {
            if (error)
                *error = refuseError;
            return nullptr;
        }
        return std::make_unique<ScriptedDevice>(script, log);
    }
};

} // namespace smarttest

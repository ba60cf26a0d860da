// The FARM log of a Seagate drive: a raw dump file as the user opens it (byte 0
// even), or six pages cut from the input behind a valid signature (byte 0 odd), so
// that short inputs reach every page; then its report lines and JSON document.
#include "disk/farm/farmlog.h"
#include "platform/bytes.h"
#include "targets/fuzzinput.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzPick pick = fuzzPick(data, size, 2);
    if (pick.way < 0)
        return 0;
    FarmLog log;
    QString error;
    if (pick.way == 0) {
        log = decodeFarmDump(pick.rest, &error);
    } else {
        // Page p is the input's p-th sixth (pages 0 to 4 at least a sector long), page 5
        // repeated to the reliability page's length.
        const QByteArray& body = pick.rest;
        const qsizetype piece = body.size() / 6;
        farm::Pages pages;
        for (int p = 0; p < 6; ++p)
            pages[size_t(p)] = body.mid(p * piece, p == 5 ? -1 : piece);
        for (int p = 0; p < 5; ++p)
            pages[size_t(p)] = pages[size_t(p)].leftJustified(512, '\0');
        bytes::put64(pages[0], 0, farm::Signature | (quint64(0xC0) << 56));
        if (!pages[5].isEmpty())
            pages[5] = pages[5].repeated(int(farm::ReliabilityPageBytes / pages[5].size()) + 1).left(farm::ReliabilityPageBytes);
        log = farm::decodeFarmPages(pages, &error);
        FUZZ_CHECK(log.readOk);
    }
    FUZZ_CHECK(log.readOk || !log.error.isEmpty());
    const QStringList lines = farmLogReportLines(log);
    FUZZ_CHECK(!log.readOk || lines.size() >= 2);
    FUZZ_CHECK(QJsonDocument::fromJson(farmLogToJson(log).toUtf8()).isObject());
    return 0;
}

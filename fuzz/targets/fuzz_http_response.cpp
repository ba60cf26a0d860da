// The head lines of what an HTTP peer (an agent, a NAS box, the update server, a
// webhook endpoint) answers, one at a time as libcurl hands them over (each with its
// line end): the reader keeps to its bounds, stops for good at the first line past
// one, and reads the status, reason and fields of the last head.
#include "services/http/httpresponsehead.h"
#include "targets/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    HttpHeadReader reader;
    qsizetype at = 0;
    bool accepted = true;
    while (at < input.size() && accepted) {
        const qsizetype end = input.indexOf('\n', at);
        const QByteArray line = input.mid(at, end < 0 ? -1 : end + 1 - at);
        at += line.size();
        accepted = reader.addLine(line);
        if (accepted)
            FUZZ_CHECK(line.size() <= maxHttpHeadLineBytes);
    }
    const HttpResponseHead& head = reader.head();
    FUZZ_CHECK(head.fields.size() <= maxHttpHeaderFields);
    FUZZ_CHECK(head.status == 0 || (head.status >= 100 && head.status <= 999));
    FUZZ_CHECK(!reader.complete() || head.status >= 200);
    for (const auto& [name, value] : head.fields)
        FUZZ_CHECK(!name.contains('\n') && !value.contains('\n') && value == value.trimmed());
    return 0;
}

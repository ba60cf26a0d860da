// What an HTTP peer (an agent, a NAS box, the update server, a webhook endpoint)
// answers, in pieces as a connection delivers them: byte 0 picks the piece size and
// whether the connection then ends. The head stays within its bounds, the body within
// its cap, and a whole answer read in any pieces reads the same.
#include "services/http/httpresponsereader.h"
#include "targets/fuzzinput.h"

namespace {

constexpr qint64 bodyCap = 64 * 1024;

HttpResponseReader readInPieces(const QByteArray& input, qsizetype piece, bool closes)
{
    HttpResponseReader reader(bodyCap);
    for (qsizetype at = 0; at < input.size() && reader.step() == HttpResponseReader::Step::NeedMore; at += piece)
        reader.feed(input.mid(at, piece));
    if (closes)
        reader.finish();
    return reader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzPick pick = fuzzPick(data, size, 64);
    if (pick.way < 0)
        return 0;
    const qsizetype piece = 1 + pick.way % 32 * 37;
    const bool closes = pick.way >= 32;
    const HttpResponseReader reader = readInPieces(pick.rest, piece, closes);
    const HttpResponseReader whole = readInPieces(pick.rest, qMax<qsizetype>(1, pick.rest.size()), closes);

    FUZZ_CHECK(reader.step() == whole.step());
    FUZZ_CHECK(reader.failure() == whole.failure());
    FUZZ_CHECK(reader.body().size() <= bodyCap);
    FUZZ_CHECK(reader.head().fields.size() <= maxHttpHeaderFields);
    switch (reader.step()) {
    case HttpResponseReader::Step::Done:
        FUZZ_CHECK(reader.headComplete() && reader.head().status >= 200 && reader.head().status <= 999);
        FUZZ_CHECK(reader.body() == whole.body());
        FUZZ_CHECK(reader.head().status == whole.head().status && reader.head().fields == whole.head().fields);
        break;
    case HttpResponseReader::Step::Failed:
        FUZZ_CHECK(reader.failure() != HttpResponseReader::Failure::None && reader.body().isEmpty());
        break;
    case HttpResponseReader::Step::NeedMore:
        FUZZ_CHECK(!closes && reader.failure() == HttpResponseReader::Failure::None);
        break;
    }
    return 0;
}

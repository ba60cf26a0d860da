// What an SMTP server answers, line by line as the client reads it: replies one
// after another, each bounded in line length and in size.
#include "services/email/smtpreply.h"
#include "targets/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    SmtpReplyReader reader;
    qsizetype at = 0;
    while (at < input.size()) {
        const qsizetype end = input.indexOf('\n', at);
        if (end < 0) {
            // The rest waits for its line end, as in the socket's buffer.
            const auto step = reader.checkPartialLine(input.size() - at);
            FUZZ_CHECK(step != SmtpReplyReader::Step::Done);
            FUZZ_CHECK(step == SmtpReplyReader::Step::NeedMore || !reader.error().isEmpty());
            break;
        }
        // Lines are taken with the same bound the client reads them with.
        const QByteArray line = input.mid(at, qMin(end + 1 - at, maxSmtpReplyLineBytes + 3));
        at += line.size();
        switch (reader.addLine(line)) {
        case SmtpReplyReader::Step::Done:
            FUZZ_CHECK(reader.code() >= 0 && reader.code() <= 999);
            reader = SmtpReplyReader();
            break;
        case SmtpReplyReader::Step::Failed:
            FUZZ_CHECK(!reader.error().isEmpty());
            return 0;
        case SmtpReplyReader::Step::NeedMore:
            FUZZ_CHECK(line.endsWith('\n') && line.size() <= maxSmtpReplyLineBytes + 2);
            break;
        }
    }
    return 0;
}

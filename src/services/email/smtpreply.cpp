/*
 * Judges a server reply line by line, adding up its bytes until a line without "-" after the code
 * completes it or a bound is broken.
 */
#include "services/email/smtpreply.h"

#include <algorithm>

namespace {
QString invalidReplyText() { return QStringLiteral("Invalid SMTP response."); }
} // namespace

SmtpReplyReader::Step SmtpReplyReader::fail(const QString& text)
{
    error_ = text;
    return Step::Failed;
}

// The waiting bytes are not added to total_, since addLine will count the same bytes once their
// line is complete.
SmtpReplyReader::Step SmtpReplyReader::checkPartialLine(qint64 bufferedBytes)
{
    // Room for the longest line and its CRLF; anything more can only be an endless line.
    if (bufferedBytes > maxSmtpReplyLineBytes + 2 || total_ + bufferedBytes > maxSmtpReplyBytes)
        return fail(invalidReplyText());
    return Step::NeedMore;
}

SmtpReplyReader::Step SmtpReplyReader::addLine(const QByteArray& raw)
{
    total_ += raw.size();
    if (!raw.endsWith('\n') || total_ > maxSmtpReplyBytes)
        return fail(invalidReplyText());
    QByteArray line = raw;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // The lower bound also guarantees the three characters that the digit check reads.
    if (line.size() > maxSmtpReplyLineBytes || line.size() <= 2)
        return fail(invalidReplyText());
    if (!std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }))
        return fail(QStringLiteral("Invalid SMTP status code."));
    // A bare "250" with nothing after it is a last line too.
    if (line.size() > 3 && line.at(3) == '-')
        return Step::NeedMore;   // more lines of the same reply follow
    code_ = line.left(3).toInt();
    return Step::Done;
}

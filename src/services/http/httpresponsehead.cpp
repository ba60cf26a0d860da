#include "services/http/httpresponsehead.h"

namespace {

QByteArray withoutLineEnd(const QByteArray& line)
{
    QByteArray text = line;
    if (text.endsWith('\n'))
        text.chop(1);
    if (text.endsWith('\r'))
        text.chop(1);
    return text;
}

// "HTTP/1.1 200 Reason": the status and the reason (which may be missing).
void readStatusLine(const QByteArray& text, HttpResponseHead* head)
{
    const qsizetype space = text.indexOf(' ');
    const QByteArray rest = space < 0 ? QByteArray() : text.mid(space + 1);
    bool ok = false;
    const int status = rest.left(3).toInt(&ok);
    head->status = ok && status >= 100 && status <= 999 ? status : 0;
    head->reason = rest.mid(4).trimmed();
}

} // namespace

QByteArray HttpResponseHead::value(const QByteArray& name) const
{
    for (auto it = fields.crbegin(); it != fields.crend(); ++it) {
        if (it->first.compare(name, Qt::CaseInsensitive) == 0)
            return it->second;
    }
    return {};
}

bool HttpHeadReader::addLine(const QByteArray& line)
{
    const QByteArray text = withoutLineEnd(line);
    bytes_ += line.size();
    if (line.size() > maxHttpHeadLineBytes || bytes_ > maxHttpHeadBytes)
        return false;
    // A status line starts the head (again after an interim one); after the final head
    // every line is a trailer field, whatever it says.
    if (text.startsWith("HTTP/") && !inHead_ && !complete_) {
        head_ = HttpResponseHead();
        readStatusLine(text, &head_);
        inHead_ = true;
        return true;
    }
    if (text.isEmpty()) {
        if (inHead_ && head_.status >= 200)
            complete_ = true;
        inHead_ = false;
        return true;
    }
    // Trailer fields only count against the bounds.
    return !inHead_ || addField(text);
}

bool HttpHeadReader::addField(const QByteArray& text)
{
    if (text.startsWith(' ') || text.startsWith('\t')) {
        // An old-style continuation of the previous field's value.
        if (!head_.fields.isEmpty()) {
            QByteArray& value = head_.fields.last().second;
            value = (value + ' ' + text.trimmed()).trimmed();
        }
        return true;
    }
    if (head_.fields.size() >= maxHttpHeaderFields)
        return false;
    const qsizetype colon = text.indexOf(':');
    head_.fields.append({text.left(colon < 0 ? text.size() : colon).trimmed(), colon < 0 ? QByteArray() : text.mid(colon + 1).trimmed()});
    return true;
}

/*
 * Turns a plain text, an optional HTML text and attachments into MIME bytes, and a finished
 * message into the payload of the DATA command. buildMessageContent picks the shape: one text
 * part, or the multipart form made by buildMimeBody. Both send their texts through encodeText,
 * which chooses the transfer encoding by measuring lines, while attachments go out as base64.
 * toSmtpData must run last and over the whole message, since headers and parts alike need its
 * line-end repair and dot doubling. No state is kept between calls.
 */
#include "services/email/mimebody.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QByteArray crlf("\r\n");
constexpr int maxLineOctets = 998;   // RFC 5322 line limit without CRLF
constexpr int base64LineLength = 76;

QByteArray timeStamp() { return QByteArray::number(QDateTime::currentMSecsSinceEpoch()); }

QByteArray quoted(const QByteArray& value) { return '"' + value + '"'; }

// Counts UTF-8 octets, not characters. A CR before the LF counts too, so 998 octets pass with a
// bare LF but are reported when the line ends in CRLF, which only means encoding a little early.
bool hasOverlongLine(const QByteArray& text)
{
    qsizetype lineStart = 0;
    while (lineStart <= text.size()) {
        qsizetype end = text.indexOf('\n', lineStart);
        if (end < 0)
            end = text.size();
        if (end - lineStart > maxLineOctets)
            return true;
        lineStart = end + 1;
    }
    return false;
}

// Quoted-printable (RFC 2045) with soft breaks so no line exceeds 76 characters;
// the text's own line ends stay hard line ends.
QByteArray quotedPrintable(const QByteArray& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    int column = 0;
    auto put = [&](const QByteArray& token) {
        // A token goes in whole, so an "=C3" is never split. The limit is 75 because the soft
        // break's "=" takes the last place: at column 72 three more characters fit, at column 73
        // the break comes first.
        if (column + token.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += token;
        column += int(token.size());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text.at(i));
        // CRLF and a bare LF both become one hard break. A CR on its own is not a line end here
        // and falls through to be written as "=0D".
        if (c == '\n' || (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')) {
            if (c == '\r')
                ++i;
            out += crlf;
            column = 0;
            continue;
        }
        // A blank or tab at the end of a line is encoded ("=20", "=09"), because white space there
        // may be stripped in transport.
        const bool atLineEnd = i + 1 == text.size() || text.at(i + 1) == '\r' || text.at(i + 1) == '\n';
        // Everything else outside printable ASCII is written byte by byte: "é" is C3 A9 in UTF-8
        // and becomes "=C3=A9". The "=" itself becomes "=3D", or it would read as an escape.
        const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !atLineEnd);
        if (literal)
            put(QByteArray(1, char(c)));
        else
            put(QByteArray("=") + hex[c >> 4] + hex[c & 15]);
    }
    return out;
}

// Text content of a part and the transfer-encoding header it needs: the given
// default while every line fits, quoted-printable when one would break the line limit.
struct EncodedText {
    QByteArray content;
    QByteArray transferHeader;
};

// The default header may be empty, and the part then names no encoding unless quoted-printable was
// needed.
EncodedText encodeText(const QString& text, const QByteArray& defaultHeader)
{
    const QByteArray utf8 = text.toUtf8();
    if (!hasOverlongLine(utf8))
        return {utf8, defaultHeader};
    return {quotedPrintable(utf8), QByteArray("Content-Transfer-Encoding: quoted-printable")};
}

// The result has no line end after its last header; callers add that and the blank line.
QByteArray headerBlock(const QByteArray& contentType, const QByteArray& transferHeader)
{
    return transferHeader.isEmpty() ? contentType : contentType + crlf + transferHeader;
}

// Plain text comes first and HTML last, because the parts of multipart/alternative stand in rising
// order of preference and a client shows the last one it can.
QByteArray alternativeContent(const QByteArray& boundary, const QString& plainText, const QString& html,
                              const QByteArray& transferHeader8bit)
{
    const EncodedText text = encodeText(plainText, transferHeader8bit);
    const EncodedText markup = encodeText(html, transferHeader8bit);
    QByteArray out;
    out += "--" + boundary + crlf;
    out += headerBlock("Content-Type: text/plain; charset=UTF-8", text.transferHeader) + crlf + crlf;
    out += text.content + crlf;
    out += "--" + boundary + crlf;
    out += headerBlock("Content-Type: text/html; charset=UTF-8", markup.transferHeader) + crlf + crlf;
    out += markup.content + crlf;
    out += "--" + boundary + "--" + crlf;
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Room for a CRLF after each full line and after a shorter last one: 100 bytes encode to 136
    // characters, split into 76 and 60, which makes 140 bytes.
    out.reserve(encoded.size() + encoded.size() / base64LineLength * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += base64LineLength)
        out += encoded.mid(i, base64LineLength) + crlf;
    return out;
}

// A file name inside a quoted MIME parameter: one line, quotes and backslashes escaped.
QByteArray quotedParameter(const QString& name)
{
    QByteArray value = singleLine(name).toUtf8();
    // Backslashes go first; the other way round, the ones added in front of quotes would be
    // doubled as well.
    value.replace('\\', "\\\\");
    value.replace('"', "\\\"");
    return quoted(value);
}

} // namespace

QString singleLine(const QString& text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    QString out = text;
    out.replace(lineBreaks, QStringLiteral(" "));
    return out;
}

void appendMimePart(QByteArray& body, const QByteArray& boundary, const QByteArray& headers,
                    const QByteArray& content)
{
    body += "--" + boundary + crlf;
    body += headers;
    if (!headers.endsWith("\r\n\r\n"))
        body += crlf + crlf;
    body += content;
    // The next delimiter has to start on a line of its own, so a missing line end is supplied and
    // an existing one is not repeated.
    if (!content.endsWith(crlf))
        body += crlf;
}

QByteArray buildMimeBody(const QString& plainText, const QString& html, const QList<EmailAttachment>& attachments)
{
    const bool withHtml = !html.trimmed().isEmpty();
    const QByteArray encoding8bit("Content-Transfer-Encoding: 8bit");
    QByteArray body;

    // Without attachments the form is multipart/alternative even for blank HTML;
    // buildMessageContent handles that case itself and does not come here with it.
    if (attachments.isEmpty()) {
        const QByteArray boundary = "----=_Kestrova_" + timeStamp();
        body += "Content-Type: multipart/alternative; boundary=" + quoted(boundary) + crlf + crlf;
        body += alternativeContent(boundary, plainText, html, encoding8bit);
        return body;
    }

    const QByteArray mixed = "----=_KestrovaMixed_" + timeStamp();
    body += "Content-Type: multipart/mixed; boundary=" + quoted(mixed) + crlf + crlf;
    if (withHtml) {
        // Nested multiparts need different boundaries. Both time stamps can fall in the same
        // millisecond, so it is the prefix that keeps them apart.
        const QByteArray alternative = "----=_KestrovaAlt_" + timeStamp();
        appendMimePart(body, mixed, "Content-Type: multipart/alternative; boundary=" + quoted(alternative),
                       alternativeContent(alternative, plainText, html, QByteArray()));
    } else {
        const EncodedText text = encodeText(plainText, encoding8bit);
        appendMimePart(body, mixed, headerBlock("Content-Type: text/plain; charset=UTF-8", text.transferHeader),
                       text.content);
    }
    for (const EmailAttachment& attachment : attachments) {
        QFile file(attachment.filePath);
        if (!file.open(QIODevice::ReadOnly))
            continue;   // an unreadable attachment is left out; the message still goes
        const QString name =
            attachment.fileName.isEmpty() ? QFileInfo(attachment.filePath).fileName() : attachment.fileName;
        const QByteArray parameter = quotedParameter(name);
        const QByteArray headers = "Content-Type: application/zip; name=" + parameter + crlf
                                   + "Content-Transfer-Encoding: base64" + crlf
                                   + "Content-Disposition: attachment; filename=" + parameter + crlf;
        appendMimePart(body, mixed, headers, base64Lines(file.readAll()));
    }
    // The closing delimiter is written even if no attachment could be read; the body is then a
    // valid multipart with just the text.
    body += "--" + mixed + "--" + crlf;
    return body;
}

QByteArray buildMessageContent(const QString& plainText, const QString& html,
                               const QList<EmailAttachment>& attachments)
{
    // HTML made only of white space counts as none.
    if (!attachments.isEmpty() || !html.trimmed().isEmpty())
        return buildMimeBody(plainText, html, attachments);
    const EncodedText text = encodeText(plainText, QByteArray());
    return headerBlock("Content-Type: text/plain; charset=UTF-8", text.transferHeader) + crlf + crlf + text.content
           + crlf;
}

QByteArray toSmtpData(const QByteArray& message)
{
    QByteArray out;
    out.reserve(message.size() + message.size() / 32 + 8);
    // True from the start, so a dot that is the very first byte is doubled as well.
    bool lineStart = true;
    for (qsizetype i = 0; i < message.size(); ++i) {
        const char c = message.at(i);
        if (lineStart && c == '.')
            out += '.';
        // Looks at the input's previous byte, so an existing CRLF is left alone. For example "a",
        // LF, ".b" becomes "a", CRLF, "..b", CRLF and then the closing dot line.
        if (c == '\n' && (i == 0 || message.at(i - 1) != '\r'))
            out += '\r';
        out += c;
        lineStart = c == '\n';
    }
    // The closing dot is recognised only on a line of its own, so the text before it must end with
    // CRLF, even when the message is empty.
    if (!out.endsWith(crlf))
        out += crlf;
    out += ".\r\n";
    return out;
}

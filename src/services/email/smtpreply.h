#pragma once

#include <QByteArray>
#include <QString>

// Bounds of one server reply. RFC 5321 allows 512 octets per reply line; a line or a
// reply (EHLO's list of extensions included) beyond these is no SMTP server's.
constexpr qsizetype maxSmtpReplyLineBytes = 1000;   // without the line end
constexpr qsizetype maxSmtpReplyBytes = 64 * 1024;  // every line of one reply

// Reads one reply line by line as the lines arrive: every line but the last carries
// "-" right after its three-digit code. Knows nothing of sockets.
class SmtpReplyReader {
public:
    enum class Step { NeedMore, Done, Failed };

    // One line as read from the server, its line end included; a line without one
    // was cut at the line bound and is too long.
    Step addLine(const QByteArray& line);
    // No line end has come yet and this many bytes wait: too many end the reply.
    Step checkPartialLine(qint64 bufferedBytes);

    int code() const { return code_; }               // the reply's code once Done
    const QString& error() const { return error_; }  // why it Failed

private:
    Step fail(const QString& text);

    qint64 total_ = 0;
    int code_ = 0;
    QString error_;
};

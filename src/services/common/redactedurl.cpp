#include "services/common/redactedurl.h"

#include <QRegularExpression>

namespace {

const QString mask = QStringLiteral("***");

// "name=value&name2=value2" (or ";"-separated) with every value masked.
QString maskedQuery(const QString &query)
{
    QString result;
    int start = 0;
    while (start <= query.size()) {
        int end = start;
        while (end < query.size() && query.at(end) != QLatin1Char('&') && query.at(end) != QLatin1Char(';'))
            ++end;
        const QString item = query.mid(start, end - start);
        const int equals = item.indexOf(QLatin1Char('='));
        if (equals >= 0)
            result += item.left(equals + 1) + mask;
        else if (!item.isEmpty())
            result += mask;
        if (end < query.size())
            result += query.at(end);
        start = end + 1;
    }
    return result;
}

// "scheme://user:password@host..." with the password masked.
QString maskedAuthority(const QString &urlWithoutQuery)
{
    const int schemeEnd = urlWithoutQuery.indexOf(QLatin1String("://"));
    const int authorityStart = schemeEnd + 3;
    int authorityEnd = urlWithoutQuery.indexOf(QLatin1Char('/'), authorityStart);
    if (authorityEnd < 0)
        authorityEnd = urlWithoutQuery.size();
    const int at = urlWithoutQuery.lastIndexOf(QLatin1Char('@'), authorityEnd - 1);
    if (at < authorityStart)
        return urlWithoutQuery;
    const int colon = urlWithoutQuery.indexOf(QLatin1Char(':'), authorityStart);
    if (colon < 0 || colon > at)
        return urlWithoutQuery;
    return urlWithoutQuery.left(colon + 1) + mask + urlWithoutQuery.mid(at);
}

} // namespace

QString redactUrlQueryValues(const QString &text)
{
    // A URL runs from its scheme to the next blank, quote or angle bracket.
    static const QRegularExpression urlPattern(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://[^\s"'<>]+)"));
    QString result;
    int copied = 0;
    QRegularExpressionMatchIterator matches = urlPattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString url = match.captured();
        int end = match.capturedEnd();
        // Punctuation that ends a sentence is not part of the URL.
        while (!url.isEmpty() && QStringLiteral(".,)").contains(url.back())) {
            url.chop(1);
            --end;
        }
        QString fragment;
        const int hash = url.indexOf(QLatin1Char('#'));
        if (hash >= 0) {
            fragment = url.mid(hash);
            url.truncate(hash);
        }
        const int question = url.indexOf(QLatin1Char('?'));
        QString redacted = maskedAuthority(question >= 0 ? url.left(question) : url);
        if (question >= 0)
            redacted += QLatin1Char('?') + maskedQuery(url.mid(question + 1));
        result += text.mid(copied, match.capturedStart() - copied) + redacted + fragment;
        copied = end;
    }
    result += text.mid(copied);
    return result;
}

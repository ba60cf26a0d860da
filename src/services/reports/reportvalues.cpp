/*
 * Turns raw drive, sample and self-test values into the exact texts the health reports print, each
 * by a stateless function that depends only on its arguments or the program version. Readings that
 * carry no value become "N/A" or "-" here, so callers need no check of their own. Cell texts pass
 * through markdownTableRow, which escapes each one before joining.
 */
#include "services/reports/reportvalues.h"

#include "app/shell/version.h"

QString reportToolText()
{
    return programVersionText();
}

QString reportTimeText(const QDateTime& time)
{
    // Local wall-clock time without an offset, whatever zone form the value carries
    // (history reads give times with a UTC offset, which Qt::ISODate would append).
    return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QString reportHtmlEscape(const QString& text)
{
    QString escaped = text;
    // The ampersand goes first: done last, it would turn the "&lt;" made from "<" into "&amp;lt;".
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return escaped;
}

QString healthLevelChineseWord(int level)
{
    switch (level) {
    case 0: return QStringLiteral("优秀");
    case 1: return QStringLiteral("良好");
    case 2: return QStringLiteral("警告");
    case 3: return QStringLiteral("高危");
    default: return QStringLiteral("未知");
    }
}

QString reportTemperatureText(int temperatureC)
{
    // A negative temperature counts as not read, while 0 is a real reading and prints "0 C".
    if (temperatureC < 0)
        return QStringLiteral("N/A");
    return QStringLiteral("%1 C").arg(temperatureC);
}

QString reportYesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString reportThresholdText(int threshold)
{
    return threshold <= 0 ? QStringLiteral("-") : QString::number(threshold);
}

QString reportCriticalWarningText(int criticalWarning)
{
    // The cast to uint keeps a minus sign out of the hex text: 10 gives "0xa", -1 gives
    // "0xffffffff".
    return QStringLiteral("0x") + QString::number(uint(criticalWarning), 16);
}

QString reportIopsText(double iops)
{
    return iops > 0 ? QString::number(iops, 'f', 0) : QStringLiteral("-");
}

QString reportMarkdownIopsText(double iops)
{
    return iops > 0 ? reportIopsText(iops) + QStringLiteral(" IOPS") : QStringLiteral("-");
}

QStringList reportSampleValues(const DiskSample& sample)
{
    const QString na = QStringLiteral("N/A");
    // Both branches return five cells, so a row keeps its column count whether or not health was
    // read.
    if (!hasHealthData(sample))
        return {QString::number(sample.temperatureC), na, na, na, na};
    return {QString::number(sample.temperatureC), QString::number(sample.healthScore),
            QString::number(sample.reallocatedSectors), QString::number(sample.pendingSectors),
            QString::number(sample.uncorrectableSectors)};
}

QString formatSelfTestStatus(const SelfTestStatus& status)
{
    // A running test is tested first, so its progress wins even if completed is also set.
    if (status.inProgress)
        return QStringLiteral("%1 (%2%)").arg(status.text, QString::number(status.percentComplete));
    if (status.completed)
        return status.text + (status.passed ? QStringLiteral(" [Passed]") : QStringLiteral(" [Failed]"));
    return status.text;
}

QString markdownCell(const QString& value)
{
    QString cell = value;
    // The pair is replaced before the single characters; otherwise one Windows line break would
    // give two "<br>".
    cell.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    cell.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    cell.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    cell.replace(QLatin1Char('|'), QLatin1String("\\|"));
    return cell;
}

QString markdownTableRow(const QStringList& cells)
{
    QStringList safe;
    for (const QString& cell : cells)
        safe.append(markdownCell(cell));
    return QStringLiteral("| ") + safe.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

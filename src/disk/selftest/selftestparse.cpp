// The self-test state as the drives report it, read apart from the device commands.
#include "disk/selftest/smartselftest.h"

#include "platform/bytes.h"

#include <QCoreApplication>

namespace {

constexpr int PageSize = 512;
constexpr int LogHeaderSize = 8;   // the protocol data descriptor before the data block
// Both field positions count from the start of the answer, but the value stored in the offset
// field counts from byte 8, where the data block begins.
constexpr int LogOffsetField = 24; // ProtocolDataOffset, from the data block's start
constexpr int LogLengthField = 28; // ProtocolDataLength as returned
constexpr quint32 SelfTestLogId = 0x06;

} // namespace

namespace SmartSelfTest {

SelfTestStatus statusWithError(const QString& text)
{
    SelfTestStatus status;
    status.text = text;
    return status;
}

QString selfTestLogIdText()
{
    return QStringLiteral("%1").arg(SelfTestLogId, 2, 16, QLatin1Char('0'));
}

// Takes the driver's own offset instead of a fixed one. With a returned offset of 40 the log
// starts at 8 + 40 = 48, so the answer must hold 48 + 512 = 560 bytes. *page is written only on
// success, and error may be null.
bool extractNvmeSelfTestLog(const QByteArray& answer, QByteArray* page, QString* error)
{
    const quint32 returned = bytes::u32(answer, LogLengthField);
    // The sum is made in 64 bits, since a large 32-bit offset could otherwise wrap round and pass
    // the size test below.
    const qint64 start = LogHeaderSize + qint64(bytes::u32(answer, LogOffsetField));
    if (returned < quint32(PageSize) || start + PageSize > answer.size()) {
        if (error)
            *error = QCoreApplication::translate("SmartSelfTest", "NVMe log page 0x%1 response was too short.").arg(selfTestLogIdText());
        return false;
    }
    *page = answer.mid(start, PageSize);
    return true;
}

// Byte 363 holds two values: the high four bits are the status, the low four the tens of percent
// still to run. For example, 0xF3 is status 15 with 30% remaining, so 70 percent complete.
SelfTestStatus parseAtaSelfTestStatus(const QByteArray& page)
{
    if (page.size() < 364)
        return statusWithError(QCoreApplication::translate("SmartSelfTest", "Self-test status unavailable."));
    const quint8 value = bytes::u8(page, 363);
    const int status = value >> 4;
    const int remainingTens = value & 0x0F;
    SelfTestStatus s;
    if (status == 0x0) {
        s.completed = s.passed = true;
        s.percentComplete = 100;
        s.text = QCoreApplication::translate("SmartSelfTest", "Self-test completed without error.");
    } else if (status == 0xF) {
        s.inProgress = true;
        // Capped at 99 because 100 is kept for a finished test: 0xF0 would otherwise give 100
        // while still in progress. Low values of 11 to 15 would give a negative number and become
        // 0.
        s.percentComplete = qBound(0, 100 - 10 * remainingTens, 99);
        s.text = QCoreApplication::translate("SmartSelfTest", "Self-test in progress (%1% remaining)...").arg(10 * remainingTens);
    } else {
        // Any status other than 0 and 15 ends here as completed with passed left false, which also
        // ends the worker's polling.
        s.completed = true;
        s.percentComplete = 100;
        s.text = QCoreApplication::translate("SmartSelfTest", "Self-test failed (status code 0x%1).").arg(status, 1, 16);
    }
    return s;
}

SelfTestStatus parseNvmeSelfTestStatus(const QByteArray& page)
{
    // Byte 4 is the highest one read below, so five bytes are enough.
    if (page.size() < 5)
        return statusWithError(QCoreApplication::translate("SmartSelfTest", "Self-test status unavailable."));
    const int operation = bytes::u8(page, 0);
    SelfTestStatus s;
    if (operation == 1 || operation == 2) {
        const int completion = bytes::u8(page, 1);
        s.inProgress = true;
        // The number is held below 100 while the test runs; the text shows the drive's own figure.
        s.percentComplete = qMin(completion, 99);
        s.text = QCoreApplication::translate("SmartSelfTest", "NVMe %1 self-test in progress (%2%)...")
                     .arg(operation == 1 ? QCoreApplication::translate("SmartSelfTest", "short") : QCoreApplication::translate("SmartSelfTest", "extended"))
                     .arg(completion);
        return s;
    }
    // With no short or extended test running, the newest result entry decides. Only its low four
    // bits are the result, but the failure text shows the whole byte: 0x17 is result 7 and appears
    // as 0x17.
    const quint8 newest = bytes::u8(page, 4);
    const int result = newest & 0x0F;
    // An empty entry leaves completed false, so a caller polling for the end goes on polling.
    if (result == 0xF)
        return statusWithError(QCoreApplication::translate("SmartSelfTest", "No NVMe self-test results recorded yet."));
    s.completed = true;
    s.percentComplete = 100;
    s.passed = result == 0;
    s.text = s.passed ? QCoreApplication::translate("SmartSelfTest", "NVMe self-test completed without error.")
                      : QCoreApplication::translate("SmartSelfTest", "NVMe self-test failed (result code 0x%1).").arg(newest, 2, 16, QLatin1Char('0'));
    return s;
}

} // namespace SmartSelfTest

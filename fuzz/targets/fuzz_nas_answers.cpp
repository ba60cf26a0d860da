// What a NAS box's web interface answers: byte 0 picks the answer (Synology login,
// Synology storage summary, QNAP login, QNAP disk list), the rest is its body.
#include "services/nas/nasweb.h"
#include "targets/fuzzinput.h"

// The way is byte 0 modulo 4, so a first byte of 6 gives 2 and the body is read as a QNAP login.
// An empty input gives way -1, which reaches the default branch and parses nothing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzPick pick = fuzzPick(data, size, 4);
    const QByteArray& body = pick.rest;
    switch (pick.way) {
    case 0: {
        QString sid;
        QString error;
        const bool ok = parseSynologyLogin(body, &sid, &error);
        FUZZ_CHECK(ok ? !sid.isEmpty() : !error.isEmpty());
        break;
    }
    case 1: {
        NasSnapshot snapshot;
        QString error;
        if (parseSynologyStorage(body, &snapshot, &error)) {
            FUZZ_CHECK(snapshot.online && snapshot.diskCount == snapshot.disks.size());
            FUZZ_CHECK(snapshot.problemCount >= 0 && snapshot.problemCount <= snapshot.diskCount);
            for (const NasDiskEntry& disk : snapshot.disks)
                FUZZ_CHECK(!disk.status.isEmpty());
        } else {
            // A refused body has to leave the snapshot offline as well as give a reason.
            FUZZ_CHECK(!error.isEmpty() && !snapshot.online);
        }
        break;
    }
    case 2: {
        const QString text = QString::fromUtf8(body);
        // The verdict is dropped because either one is acceptable for arbitrary text; the call
        // only has to return.
        qnapLoginPassed(text);
        const QString sid = extractQnapAuthSid(text);
        FUZZ_CHECK(sid == sid.trimmed());
        break;
    }
    case 3: {
        // Both counts start at -1, so a parser that reports success without setting them fails the
        // range check below.
        int disks = -1;
        int problems = -1;
        QString summary;
        QList<NasDiskEntry> rows;
        if (parseQnapDiskList(body, &disks, &problems, &summary, &rows)) {
            FUZZ_CHECK(disks > 0 && disks == rows.size() && problems >= 0 && problems <= disks);
            for (const NasDiskEntry& disk : rows)
                FUZZ_CHECK(!disk.status.isEmpty() && disk.temperatureC >= -50 && disk.temperatureC <= 199);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

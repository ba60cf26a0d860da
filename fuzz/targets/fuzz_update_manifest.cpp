// The update manifest the publisher's server (or the program folder) hands the
// update check, and the comparison of its version with the running one.
#include "services/update/updatecheck.h"
#include "targets/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    UpdateManifest manifest;
    QString error;
    if (parseUpdateManifest(input, &manifest, &error)) {
        FUZZ_CHECK(!manifest.version.isEmpty() && manifest.version == manifest.version.trimmed());
        const int forward = compareVersions(QStringLiteral("2.14.0-mvp"), manifest.version);
        const int backward = compareVersions(manifest.version, QStringLiteral("2.14.0-mvp"));
        FUZZ_CHECK((forward < 0) == (backward > 0) && (forward == 0) == (backward == 0));
        FUZZ_CHECK(compareVersions(manifest.version, manifest.version) == 0);
    } else {
        FUZZ_CHECK(!error.isEmpty());
    }
    // Any text is a version: the pieces never fail.
    const ParsedVersion version = parseVersion(QString::fromUtf8(input.left(256)));
    FUZZ_CHECK(version.suffix.size() <= 256);
    return 0;
}

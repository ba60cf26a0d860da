#include "disk/control/vendorreliabilitysummary.h"
#include "support/testregistry.h"

namespace {

SmartAttribute row(int id, const QString& name, int threshold, const QString& status, quint64 raw = 7)
{
    SmartAttribute a;
    a.id = id;
    a.name = name;
    a.current = 100;
    a.worst = 90;
    a.threshold = threshold;
    a.raw = raw;
    a.status = status;
    return a;
}

} // namespace

class VendorSummaryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void attributeLines()
    {
        QCOMPARE(VendorReliabilitySummary::attributeLine(nullptr), QString());
        const SmartAttribute unnamed = row(5, QString(), 0, QString());
        QCOMPARE(VendorReliabilitySummary::attributeLine(&unnamed),
                 QStringLiteral("  ID 5 (unnamed) — current 100, worst 90, raw 7"));
        const SmartAttribute full = row(197, "Pending %1", 10, "Warning");
        QCOMPARE(VendorReliabilitySummary::attributeLine(&full),
                 QStringLiteral("  ID 197 Pending %1 — current 100, worst 90, raw 7, threshold 10 [Warning]"));
    }

    void westernDigitalModels_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("wd");
        QTest::newRow("WDC prefix") << "WDC WD20EZRZ-00Z5HB0" << true;
        QTest::newRow("WD and digits") << "WD40EFRX" << true;
        QTest::newRow("WD blank") << "EASYSTORE WD MYBOOK" << true;
        QTest::newRow("WESTERN") << "WESTERN DIGITAL" << true;
        QTest::newRow("none of the markers") << "ST4000DM004" << false;
        QTest::newRow("lower case is not looked at") << "wdc wd20" << false;
    }
    void westernDigitalModels()
    {
        QFETCH(QString, model);
        QFETCH(bool, wd);
        QCOMPARE(VendorReliabilitySummary::isWesternDigital(model), wd);
    }

    void westernDigitalSummary()
    {
        DiskInfo d;
        d.mediaType = MediaHdd;
        d.powerOnHours = 1234;
        d.pendingSectors = 2;
        d.attributes = {row(197, "Current Pending Sector Count", 0, "Warning", 2), row(5, "Reallocated Sectors Count", 5, "OK", 0),
                        row(5, "duplicate", 0, "OK")};
        QCOMPARE(VendorReliabilitySummary::westernDigitalSummary(d),
                 (QStringList{"Western Digital — SMART reliability summary (read-only, not WD Data Lifeguard):",
                              "  Classic defect / error counters:",
                              "  ID 5 Reallocated Sectors Count — current 100, worst 90, raw 0, threshold 5 [OK]",
                              "  ID 197 Current Pending Sector Count — current 100, worst 90, raw 2 [Warning]",
                              "  Power-on hours (summary): 1234 h",
                              "  Aggregated: reallocated 0, pending 2, uncorrectable 0",
                              "  For full WD tools use official Data Lifeguard / Dashboard; Kestrova does not send "
                              "vendor-proprietary commands."}));
        d.attributes.clear();
        QCOMPARE(VendorReliabilitySummary::westernDigitalSummary(d).size(), 2);
    }

    void toshibaSummaryWithWear()
    {
        DiskInfo d;
        d.mediaType = MediaSsd;
        d.lifeRemainingPercent = 93;
        d.attributes = {row(231, "SSD Life Remaining", 0, "OK", 93), row(191, "G-Sense Error Rate", 0, QString())};
        QCOMPARE(VendorReliabilitySummary::toshibaSummary(d),
                 (QStringList{"Toshiba — SMART reliability summary (read-only, not Storage Diagnostic Tool):",
                              "  Shock / defect / error counters:",
                              "  ID 191 G-Sense Error Rate — current 100, worst 90, raw 7",
                              "  SSD wear:",
                              "  ID 231 SSD Life Remaining — current 100, worst 90, raw 93 [OK]",
                              "  Reported life remaining: 93%",
                              "  Use Toshiba Storage Diagnostic Tool for vendor tests; Kestrova stays on standard SMART only."}));
    }
};

KESTROVA_TEST_CLASS(VendorSummaryTest)
#include "test_vendorsummary.moc"

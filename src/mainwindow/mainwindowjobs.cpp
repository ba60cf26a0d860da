// The job tabs: surface scan, benchmark, storage scan and self-test.
#include "mainwindow/kestrova.h"

void Kestrova::onQuickSectorScan()
{
}

void Kestrova::onDeepSectorScan()
{
}

void Kestrova::onCancelSectorScan()
{
    sectorScanJob.requestCancel();
}

void Kestrova::onSectorScanFinished(const BadSectorScanResult& result)
{
    Q_UNUSED(result);
}

void Kestrova::onStartBenchmark()
{
}

void Kestrova::onCancelBenchmark()
{
    benchmarkJob.requestCancel();
}

void Kestrova::onBenchmarkFinished(const BenchmarkResult& result)
{
    Q_UNUSED(result);
}

void Kestrova::onScanStorage()
{
}

void Kestrova::onCancelStorageScan()
{
    storageScanJob.requestCancel();
}

void Kestrova::onStorageScanFinished(const SpaceScanResult& result)
{
    Q_UNUSED(result);
}

void Kestrova::onShortSelfTest()
{
}

void Kestrova::onExtendedSelfTest()
{
}

void Kestrova::onAbortSelfTest()
{
}

void Kestrova::onRefreshSelfTestStatus()
{
}

void Kestrova::onSelfTestFinished(const SmartSelfTestResult& result)
{
    Q_UNUSED(result);
}

void Kestrova::refreshBenchmarkHistory()
{
}

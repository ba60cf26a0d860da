#include "app/history/historydatabase.h"
#include "disk/healthscorer.h"
#include "support/diskbuilder.h"
#include "support/testregistry.h"
#include "views/summaryhealthchartwidget.h"
#include "views/trendchartwidget.h"

#include <QChart>
#include <QLineSeries>
#include <QTemporaryDir>

namespace {

// The y values of a chart's first series.
QList<double> plotted(QChart* chart)
{
    QList<double> values;
    if (chart->series().isEmpty())
        return values;
    for (const QPointF& p : static_cast<QLineSeries*>(chart->series().first())->points())
        values << p.y();
    return values;
}

} // namespace

// Samples of scans that could not read the disk's health carry no score or
// sector counts: the health and sector charts leave them out.
class HistoryChartsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unreadScansAreLeftOut()
    {
        QTemporaryDir dir;
        HistoryDatabase db(dir.filePath("kestrova.db"));
        QVERIFY(db.open());
        QDateTime clock(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
        db.setClock([&clock] { return clock; });
        // Three scans: read (score 90, 1 reallocated), unreadable, read (score 80, 2 reallocated).
        for (const int reallocated : {1, -1, 2}) {
            DiskInfo disk = testsupport::DiskBuilder(0).serial("S1").temperature(40);
            disk.smartSupported = reallocated >= 0;
            disk.reallocatedSectors = quint64(qMax(reallocated, 0));
            HealthScorer::evaluate(disk);
            db.insertSample(disk);
            clock = clock.addSecs(300);
        }

        SummaryHealthChartWidget summary;
        summary.setHistoryDatabase(&db);
        summary.loadHistory("S1");
        QCOMPARE(plotted(summary.chart()), (QList<double>{90, 80}));

        TrendChartWidget trend;
        trend.setHistoryDatabase(&db);
        trend.loadHistory("S1");
        QCOMPARE(plotted(trend.healthChart()), (QList<double>{90, 80}));
        QCOMPARE(plotted(trend.reallocatedChart()), (QList<double>{1, 2}));
        QCOMPARE(plotted(trend.temperatureChart()), (QList<double>{40, 40, 40})); // measured every time
    }
};

KESTROVA_TEST_CLASS(HistoryChartsTest)
#include "test_historycharts.moc"

#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QWidget>

// A small self-painted rolling line chart of the last 120 samples with an
// automatic scale; unit "%" or "MB/s" selects the value format, scale and grid.
class LiveSparklineWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxSamples = 120;

    LiveSparklineWidget(const QString& title, const QColor& lineColor, QWidget* parent = nullptr);

    void setUnit(const QString& unit);
    void setBackgroundColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setGridColor(const QColor& color);
    void addSample(qint64 timeMs, double value);
    void reset();

    QString title() const { return m_title; }
    QString unit() const { return m_unit; }
    double scaleMaximum() const { return m_scaleMaximum; }
    double lastValue() const { return m_lastValue; }
    const QList<QPair<qint64, double>>& samples() const { return m_samples; }
    // The value shown in the title strip, and the caption of a scale of that height.
    QString currentValueText() const;
    QString scaleCaption(double high) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:

    QString m_title;
    QColor m_lineColor;
    QColor m_backgroundColor;
    QColor m_textColor;
    QColor m_gridColor;
    QString m_unit;
    QList<QPair<qint64, double>> m_samples;
    double m_scaleMaximum = 10;
    double m_lastValue = 0;
};

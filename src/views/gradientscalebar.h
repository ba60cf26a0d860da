#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// The colour of a one-colour fill at fraction f (0..1) of the scale: red from the
// threshold on when one is set (> 0), else stepped from red (empty) to green (full).
QColor gradientScaleBarFillColor(double fraction, double threshold);

// The font of the text over a bar: the widget's, bold, and 2 points smaller (never
// below 7) on a bar at most 18 pixels high.
QFont gradientScaleBarTextFont(const QFont& widgetFont, int barHeight);

// A self-painted horizontal bar with rounded ends: a value against a maximum,
// coloured by how full it is, with an optional text drawn over it. Track, outline
// and text colours come from the theme table when it paints.
class GradientScaleBar : public QWidget {
public:
    explicit GradientScaleBar(QWidget* parent = nullptr);

    void setMaximum(int maximum);
    void setValue(double value);
    void setText(const QString& text);
    void setThreshold(double fraction);
    void setGradientFill(bool enabled);

    int maximum() const { return m_maximum; }
    double value() const { return m_value; }
    QString text() const { return m_text; }
    double threshold() const { return m_threshold; }
    bool gradientFill() const { return m_gradientFill; }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_maximum = 100;
    double m_value = -1;
    QString m_text;
    double m_threshold = -1;
    bool m_gradientFill = false;
};

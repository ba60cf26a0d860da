#pragma once

#include <QCheckBox>

// A check box whose caption wraps onto further lines when the page is narrower
// than the caption, instead of widening the page past its scroll area. The whole
// box (indicator and every line) toggles it.
class WrappingCheckBox : public QCheckBox {
public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    int textLeft() const;
    int indicatorHeight() const;
};

#pragma once

#include <QPushButton>

// A push button whose caption wraps onto further lines when the page is narrower
// than the caption, instead of widening the page past its scroll area.
class WrappingPushButton : public QPushButton {
public:
    explicit WrappingPushButton(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int horizontalPadding() const;
};

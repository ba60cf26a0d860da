#include "mainwindow/alertboxplacement.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace {

// A little air below the first line, so the next box's frame does not touch it.
constexpr int kLineGap = 3;
// The least sideways step, when the box has no icon before its text.
constexpr int kMinimumIndent = 24;

// The slots of a step that fit from `from` up to `last` (inclusive) along one direction.
int slotsAlong(int from, int last, int step)
{
    return step > 0 ? 1 + std::max(last - from, 0) / step : kAlertCascadeMaximumSlots;
}

} // namespace

QPoint insideArea(const QPoint& position, const QSize& frame, const QRect& available)
{
    const int right = std::max(available.left(), available.left() + available.width() - frame.width());
    const int bottom = std::max(available.top(), available.top() + available.height() - frame.height());
    return {std::clamp(position.x(), available.left(), right), std::clamp(position.y(), available.top(), bottom)};
}

AlertCascade alertCascade(const QRect& anchor, const QRect& available, const QSize& frame, const QPoint& step)
{
    // The room: every top-left that keeps the frame inside the available area.
    const QRect room(available.topLeft(), QSize(std::max(1, available.width() - frame.width() + 1),
                                                std::max(1, available.height() - frame.height() + 1)));
    const auto slotsFrom = [&](const QPoint& origin) {
        return std::min(slotsAlong(origin.x(), room.right(), step.x()), slotsAlong(origin.y(), room.bottom(), step.y()));
    };
    AlertCascade cascade;
    cascade.step = step;
    cascade.origin = insideArea(anchor.center() - QPoint(frame.width() / 2, frame.height() / 2), QSize(1, 1), room);
    // Too near the bottom or right edge for a few boxes: up and left as far as needed.
    if (slotsFrom(cascade.origin) < kAlertCascadeMinimumSlots) {
        const QPoint furthest = room.bottomRight() - step * (kAlertCascadeMinimumSlots - 1);
        cascade.origin = QPoint(std::max(room.left(), std::min(cascade.origin.x(), furthest.x())),
                                std::max(room.top(), std::min(cascade.origin.y(), furthest.y())));
    }
    cascade.slots = std::clamp(slotsFrom(cascade.origin), 1, kAlertCascadeMaximumSlots);
    return cascade;
}

QPoint alertCascadePosition(const AlertCascade& cascade, int slot, const QRect& available, const QSize& frame)
{
    const int slots = std::max(cascade.slots, 1);
    const int round = std::max(slot, 0) / slots;
    const QPoint offRound = round % 2 ? QPoint(cascade.step.x() / 2, cascade.step.y() / 2) : QPoint();
    return insideArea(cascade.origin + cascade.step * (std::max(slot, 0) % slots) + offRound, frame, available);
}

QMargins alertBoxFrameMargins(const QWidget& box, const QWidget* window)
{
    const auto marginsOf = [](const QWidget& widget) {
        const QRect frame = widget.frameGeometry();
        const QRect inner = widget.geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    };
    QMargins margins = marginsOf(box);
    if (margins.isNull() && window && window->isVisible())
        margins = marginsOf(*window);
    // Not framed yet, or by a frame without a title bar (offscreen): at least a title
    // bar of the usual height, one and a half lines of text; rather too high than too
    // low, or the next box would hide this one's first line.
    margins.setTop(std::max({margins.top(), box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box),
                             box.fontMetrics().height() * 3 / 2 + 4}));
    return margins;
}

QPoint alertCascadeStep(const QMessageBox& box, const QMargins& frame)
{
    const auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!text)
        return {kMinimumIndent, frame.top() + box.fontMetrics().lineSpacing() + kLineGap};
    const QPoint textTop = text->mapTo(&box, text->contentsRect().topLeft());
    return {std::max(kMinimumIndent, textTop.x()), frame.top() + textTop.y() + text->fontMetrics().lineSpacing() + kLineGap};
}

QRect alertBoxArea(const QWidget* window)
{
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

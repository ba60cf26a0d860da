#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QMessageBox;
class QWidget;

// Where alert boxes open. Boxes opened while others are still open form a cascade:
// each one a title bar and a line of text lower and an icon's width further right,
// so the earlier ones keep their title bar and first line (which names the disk) in
// sight. The cascade starts centred over the main window when it is shown, else over
// the screen, and every box lies inside the screen's available area, frame included.

struct AlertCascade {
    QPoint origin; // the frame's top-left in slot 0
    QPoint step;   // from one slot to the next
    int slots = 1; // the slots of one round; the next round lies half a step off
};

// How many slots a cascade gets at least (moving up and left from the centre when
// they do not fit below it) and at most.
constexpr int kAlertCascadeMinimumSlots = 4;
constexpr int kAlertCascadeMaximumSlots = 8;

// anchor: the main window's frame, or the available area when the window is hidden;
// frame: the frame size of the box that starts the cascade.
AlertCascade alertCascade(const QRect& anchor, const QRect& available, const QSize& frame, const QPoint& step);

// The frame's top-left for a box of that frame size in that slot, moved inside the
// available area when its size differs from the first box's. Slot n lies where slot
// n % slots does, moved half a step on odd rounds, so boxes beyond one round do not
// hide the first ones exactly.
QPoint alertCascadePosition(const AlertCascade& cascade, int slot, const QRect& available, const QSize& frame);

// The frame's top-left that keeps a frame of that size at `position`, or as near as
// the available area allows (its top-left when the frame is larger than the area).
QPoint insideArea(const QPoint& position, const QSize& frame, const QRect& available);

// What the box's window frame adds around it: its own margins once the desktop has
// framed it, else the main window's (the same desktop frames both), with at least a
// title bar of the usual height on top.
QMargins alertBoxFrameMargins(const QWidget& box, const QWidget* window);

// The cascade step of a laid-out box: down by the title bar and the box's first line
// of text, right by the width up to where that text starts (the icon).
QPoint alertCascadeStep(const QMessageBox& box, const QMargins& frame);

// The area boxes stay in: the available area of the window's screen, else of the
// primary screen.
QRect alertBoxArea(const QWidget* window);

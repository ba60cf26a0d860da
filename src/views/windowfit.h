#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Where a top-level window goes on its screen: the client geometry (frame excluded,
// as QWidget::geometry) that keeps the window, frame included, inside `available`
// (the screen's area without panels). The window keeps its size and place when it
// fits; otherwise it is made as small as it must be, never below `minimum`, and
// moved as little as it must be. A window that cannot fit even at its minimum sits
// at the area's top-left corner.
QRect fittedWindowGeometry(const QRect& available, const QMargins& frame, const QRect& wanted, const QSize& minimum);

// Brings a top-level window inside the available area of the screen it is on, at
// once and again when a window manager has put its frame around it (the frame's
// size is known only then). For a window being shown for the first time.
void fitIntoScreen(QWidget* window);

#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Each glyph paints into a transparent square image of the given size.
QImage paintAppIcon(int size);
QImage paintToolbarIcon(const QString& name, int size);
QImage paintHealthIcon(const QString& level, int size);
QImage paintTabIcon(const QString& name, bool dark, int size);

#pragma once

#include "model/simulation.h"
#include "scope/clear.h"

#include <QPainter>

namespace noci {

// One plotted tick on cleared or partly drawn screens: the three trace segments to the tick's
// point and the strokes of its spike train. A tick that wrapped finds the screens cleared by its
// caller. The copy to the window is the caller's.
void plotTick(Screens &screens, const TickResult &tick);

// Copies each picture whole, pixel for pixel, to its bounds.
void paintScreens(QPainter &painter, const Screens &screens);
// Copies the part of each picture that lies inside area.
void paintScreens(QPainter &painter, const Screens &screens, const QRect &area);

// The bounding rectangle of the three screens.
[[nodiscard]] QRect screensArea(const Screens &screens);
// What plotTick changed on the screens, as one rectangle: the columns from the tick's previous
// point to its own point on the three screens. Empty when the tick drew nothing.
[[nodiscard]] QRect tickArea(const Screens &screens, const TickResult &tick);

} // namespace noci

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

} // namespace noci

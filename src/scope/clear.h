#pragma once

#include "model/recording.h"
#include "scope/screen.h"

namespace noci {

struct Screens {
    Screen ImageOscilloE { QStringLiteral("ImageOscilloE") }; // skin temperature
    Screen ImageOscilloT { QStringLiteral("ImageOscilloT") }; // heating power
    Screen ImageOscilloN { QStringLiteral("ImageOscilloN") }; // electroneurogram
};

// The marks the clear reads.
struct ClearMarks {
    bool noir1 = true;
    bool fibreIa = false;
    bool fibreII = true;
};

// Resets the sweep and redraws the three screens: background, graticule, time marks, labels.
// The copy to the window is the caller's.
void clearScreens(Screens &screens, SweepState &sweep, const ClearMarks &marks, int sweepStep);

} // namespace noci

#pragma once

#include "model/recording.h"
#include "scope/screen.h"

#include <array>

namespace noci {

struct Screens {
    Screen ImageOscilloE { QStringLiteral("ImageOscilloE") }; // skin temperature
    Screen ImageOscilloT { QStringLiteral("ImageOscilloT") }; // heating power
    Screen ImageOscilloN { QStringLiteral("ImageOscilloN") }; // electroneurogram

    // The three in their order on the window, top to bottom.
    [[nodiscard]] std::array<Screen *, 3> all() { return { &ImageOscilloE, &ImageOscilloT, &ImageOscilloN }; }
    [[nodiscard]] std::array<const Screen *, 3> all() const
    {
        return { &ImageOscilloE, &ImageOscilloT, &ImageOscilloN };
    }
};

enum class ColourScheme : std::uint8_t { Black, White };

// What a clear draws with: the colours and the nerve screen's title.
struct ClearStyle {
    ColourScheme scheme = ColourScheme::Black;
    Fibre fibre = Fibre::Nociceptive;
};

// Redraws the three screens: background, graticule, time marks, labels. The sweep's reset and
// the copy to the window are the caller's.
void clearScreens(Screens &screens, const ClearStyle &style, int sweepStep);

} // namespace noci

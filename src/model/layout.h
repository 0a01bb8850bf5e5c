#pragma once

namespace noci {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect &, const Rect &) = default;
};

struct MainLayout {
    Rect Panel1; // forearm movie, lower left
    Rect Panel2; // command panel, right-hand column
    Rect ImageOscilloE; // temperature screen, just above Panel1
    Rect ImageOscilloT; // power screen
    Rect ImageOscilloN; // electroneurogram screen, at the top
};

// clientWidth and clientHeight: the main window's client area; screenWidth: the primary screen's.
[[nodiscard]] MainLayout layoutMainWindow(int clientWidth, int clientHeight, int screenWidth);

} // namespace noci

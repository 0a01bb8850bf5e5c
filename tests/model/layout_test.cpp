#include "model/layout.h"

#include <gtest/gtest.h>

using noci::Rect;

TEST(Layout, PanelsAndScreens)
{
    struct Case {
        int cw, ch, sw;
        Rect panel1, panel2, e, t, n;
    };
    const Case cases[] = {
        { 1024, 748, 1024, { 0, 374, 682, 374 }, { 683, 0, 341, 748 }, { 1, 249, 680, 124 },
            { 1, 124, 680, 124 }, { 1, 1, 680, 122 } },
        { 1024, 749, 1024, { 0, 375, 682, 374 }, { 683, 0, 341, 749 }, { 1, 250, 680, 124 },
            { 1, 125, 680, 124 }, { 1, 1, 680, 123 } },
        // (2 × CW) ÷ 3, not 2 × (CW ÷ 3)
        { 1280, 1000, 1280, { 0, 500, 853, 500 }, { 854, 0, 426, 1000 }, { 1, 333, 851, 166 },
            { 1, 166, 851, 166 }, { 1, 1, 851, 164 } },
    };
    for (const auto &c : cases) {
        const auto l = noci::layoutMainWindow(c.cw, c.ch, c.sw);
        EXPECT_EQ(l.Panel1, c.panel1) << c.cw << "x" << c.ch;
        EXPECT_EQ(l.Panel2, c.panel2) << c.cw << "x" << c.ch;
        EXPECT_EQ(l.ImageOscilloE, c.e) << c.cw << "x" << c.ch;
        EXPECT_EQ(l.ImageOscilloT, c.t) << c.cw << "x" << c.ch;
        EXPECT_EQ(l.ImageOscilloN, c.n) << c.cw << "x" << c.ch;
    }
}

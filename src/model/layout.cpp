#include "model/layout.h"

namespace noci {

MainLayout layoutMainWindow(int cw, int ch, int sw)
{
    MainLayout l;
    l.Panel1.width = (2 * cw) / 3;
    l.Panel1.height = ch / 2;
    l.Panel1.left = 0;
    l.Panel1.top = ch - l.Panel1.height;

    l.Panel2.left = l.Panel1.width + 1;
    l.Panel2.top = 0;
    l.Panel2.width = sw / 3;
    l.Panel2.height = ch;

    l.ImageOscilloE.left = 1;
    l.ImageOscilloE.width = (2 * sw) / 3 - 2;
    l.ImageOscilloE.height = ch / 6;
    l.ImageOscilloE.top = l.Panel1.top - l.ImageOscilloE.height - 1;

    l.ImageOscilloT.left = 1;
    l.ImageOscilloT.width = l.ImageOscilloE.width;
    l.ImageOscilloT.height = ch / 6;
    l.ImageOscilloT.top = l.ImageOscilloE.top - l.ImageOscilloT.height - 1;

    l.ImageOscilloN.left = 1;
    l.ImageOscilloN.top = 1;
    l.ImageOscilloN.width = l.ImageOscilloT.width;
    l.ImageOscilloN.height = l.ImageOscilloT.top - 2;
    return l;
}

} // namespace noci

#pragma once

#include "movies/mainmenu.h"

#include <QAction>
#include <QMenuBar>

#include <functional>
#include <vector>

namespace noci {

// Shows a menu table in a QMenuBar: hidden items left out with their submenus, access keys,
// key names after the captions, and the check marks of the MenuState, which alone decides them.
class MenuBinding {
public:
    using Trigger = std::function<void(const char *name)>;

    MenuBinding(QMenuBar *bar, MenuState &state, Trigger trigger);

    QAction *action(QStringView name) const;
    void sync();

private:
    MenuState &m_state;
    std::vector<QAction *> m_actions;
};

} // namespace noci

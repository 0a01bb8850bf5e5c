#pragma once

#include "movies/mainmenu.h"

#include <QStringView>

#include <span>

namespace noci {

// The main window's menu: every item with its caption, marks, shortcut, handler and the
// command panel's command that runs the same handler.
[[nodiscard]] std::span<const MenuItem> mainMenuTable();

// The item that a command of the panel runs, or nullptr.
[[nodiscard]] const MenuItem *menuItemForCommand(QStringView command);

} // namespace noci

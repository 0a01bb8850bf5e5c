#pragma once

#include <QKeyCombination>
#include <QString>

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace noci {

// One item of a menu table, listed depth first in menu order; depth 0 is the menu bar.
struct MenuItemSpec {
    const char *name;
    QString caption;
    int depth;
    bool shown;
    bool radio;
    int group;
    bool checked;
    QKeyCombination shortcut; // Qt::Key_unknown: none
};

[[nodiscard]] std::span<const MenuItemSpec> mainMenuTable();
[[nodiscard]] std::span<const MenuItemSpec> viewerMenuTable();

// The name shown after a caption for a shortcut key.
[[nodiscard]] QString shortcutKeyName(QKeyCombination key);

// The key combination a key-down gives: both Enter keys are one key; only Shift, Ctrl and Alt
// count as modifiers.
[[nodiscard]] QKeyCombination keyCombination(int key, Qt::KeyboardModifiers modifiers);

// The check marks of a menu, with the radio rule.
class MenuState {
public:
    explicit MenuState(std::span<const MenuItemSpec> table);

    std::span<const MenuItemSpec> table() const { return m_table; }
    [[nodiscard]] std::ptrdiff_t indexOf(QStringView name) const; // -1 when absent
    [[nodiscard]] bool checked(QStringView name) const;
    [[nodiscard]] bool checkedAt(std::size_t index) const { return m_checked[index]; }
    // Checking a radio item unchecks the radio items of its submenu with the same group.
    void setChecked(QStringView name, bool on);
    // First item, depth first over the whole menu, hidden ones included; -1 when none.
    [[nodiscard]] std::ptrdiff_t shortcutItem(QKeyCombination key) const;

    std::function<void()> onChange;

private:
    [[nodiscard]] std::ptrdiff_t parentOf(std::size_t index) const;

    std::span<const MenuItemSpec> m_table;
    std::vector<bool> m_checked;
};

} // namespace noci

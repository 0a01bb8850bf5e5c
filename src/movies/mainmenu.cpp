#include "movies/mainmenu.h"

#include <QCoreApplication>

#include <array>

namespace noci {
namespace {

const std::array<MenuItem, 1> &viewerItems()
{
    static const std::array<MenuItem, 1> items { {
        { .name = "Quitter1",
            .caption = QStringLiteral(QT_TRANSLATE_NOOP("noci::Menu", "&Quitter")),
            .shortcut = QKeyCombination(Qt::Key_Escape) },
    } };
    return items;
}

} // namespace

std::span<const MenuItem> viewerMenuTable()
{
    return viewerItems();
}

QString shortcutKeyName(QKeyCombination key)
{
    if (key.keyboardModifiers() == Qt::ControlModifier && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
        return QStringLiteral("Ctrl+") + QChar(char16_t(key.key()));
    if (key.keyboardModifiers() != Qt::NoModifier)
        return {};
    switch (key.key()) {
    case Qt::Key_Return:
        return QCoreApplication::translate("noci::Menu", "Entrée");
    case Qt::Key_Escape:
        return QCoreApplication::translate("noci::Menu", "Echap");
    case Qt::Key_Space:
        return QCoreApplication::translate("noci::Menu", "Espace");
    case Qt::Key_F1:
        return QStringLiteral("F1");
    case Qt::Key_F5:
        return QStringLiteral("F5");
    default:
        return {};
    }
}

QKeyCombination keyCombination(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    return QKeyCombination(
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), static_cast<Qt::Key>(key));
}

MenuState::MenuState(std::span<const MenuItem> table)
    : m_table(table)
{
    for (const auto &item : table)
        m_checked.push_back(item.checked);
}

std::ptrdiff_t MenuState::indexOf(QStringView name) const
{
    for (std::size_t i = 0; i < m_table.size(); ++i) {
        if (name == QLatin1StringView(m_table[i].name))
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

bool MenuState::checked(QStringView name) const
{
    const auto i = indexOf(name);
    return i >= 0 && m_checked[static_cast<std::size_t>(i)];
}

std::ptrdiff_t MenuState::parentOf(std::size_t index) const
{
    for (auto i = static_cast<std::ptrdiff_t>(index) - 1; i >= 0; --i) {
        if (m_table[static_cast<std::size_t>(i)].depth < m_table[index].depth)
            return i;
    }
    return -1;
}

void MenuState::setChecked(QStringView name, bool on)
{
    const auto found = indexOf(name);
    if (found < 0)
        return;
    const auto index = static_cast<std::size_t>(found);
    m_checked[index] = on;
    const MenuItem &item = m_table[index];
    if (on && item.radio) {
        const auto parent = parentOf(index);
        for (std::size_t j = 0; j < m_table.size(); ++j) {
            const MenuItem &other = m_table[j];
            if (j != index && other.radio && other.group == item.group && other.depth == item.depth
                && parentOf(j) == parent)
                m_checked[j] = false;
        }
    }
    if (onChange)
        onChange();
}

std::ptrdiff_t MenuState::shortcutItem(QKeyCombination key) const
{
    for (std::size_t i = 0; i < m_table.size(); ++i) {
        if (m_table[i].shortcut.key() != Qt::Key_unknown && m_table[i].shortcut == key)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

} // namespace noci

#include "movies/mainmenu.h"

#include <array>

namespace noci {
namespace {

constexpr QKeyCombination kNone { Qt::Key_unknown };

const std::array<MenuItemSpec, 26> &mainItems()
{
    static const std::array<MenuItemSpec, 26> items { {
        { "Fichier1", QStringLiteral("&Fichier"), 0, true, false, 0, false, kNone },
        { "Charger1", QStringLiteral("Charger"), 1, false, false, 0, false, kNone },
        { "Quitter1", QStringLiteral("&Quitter"), 1, true, false, 0, false, kNone },
        { "Dispositif1", QStringLiteral("Dispositif"), 0, false, false, 0, false, kNone },
        { "Microlectrodes1", QStringLiteral("Microélectrodes"), 1, true, false, 0, false, kNone },
        { "fibreIa", QStringLiteral("placées sur une fibre somesthésique"), 2, true, true, 0, false, kNone },
        { "fibreII", QStringLiteral("placées sur une fibre nociceptive"), 2, true, true, 0, true, kNone },
        { "Ecran1", QStringLiteral("Ecran"), 0, true, false, 0, false, kNone },
        { "Reset1", QStringLiteral("Reset"), 1, false, false, 0, false, kNone },
        { "EffacerEcran1", QStringLiteral("EffacerEcran"), 1, false, false, 0, false, kNone },
        { "Fonddelcran1", QStringLiteral("Couleur de l'écran"), 1, true, false, 0, false, kNone },
        { "blanc1", QStringLiteral("blanc"), 2, true, false, 1, false, kNone },
        { "noir1", QStringLiteral("noir"), 2, true, false, 1, true, kNone },
        { "Echelletemporelle1", QStringLiteral("Echelle temporelle"), 1, true, false, 0, false, kNone },
        { "tlarge1", QStringLiteral("Très large"), 2, true, true, 0, false, kNone },
        { "Large1", QStringLiteral("Large"), 2, true, true, 0, false, kNone },
        { "Normale1", QStringLiteral("Normale"), 2, true, true, 0, true, kNone },
        { "Etroite1", QStringLiteral("Etroite"), 2, true, true, 0, false, kNone },
        { "Tampon1", QStringLiteral("Tampon"), 1, false, false, 0, false, QKeyCombination(Qt::Key_F5) },
        { "Demarrer1", QStringLiteral("Demarrer l'enregistrement"), 1, true, false, 0, false,
            QKeyCombination(Qt::Key_Return) },
        { "stop1", QStringLiteral("Arrêter l'enregistrement"), 1, true, false, 0, false,
            QKeyCombination(Qt::Key_Escape) },
        { "Reprendrelenregistrement1", QStringLiteral("Pause / Reprendre"), 1, true, false, 0, false,
            QKeyCombination(Qt::Key_Space) },
        { "Aide1", QStringLiteral("&Aide"), 0, true, false, 0, false, kNone },
        { "Obtenirdelaide1", QStringLiteral("Obtenir de l'aide"), 1, true, false, 0, false,
            QKeyCombination(Qt::Key_F1) },
        { "Ensavoirplus1", QStringLiteral("En savoir plus"), 1, true, false, 0, false, kNone },
        { "limites1", QStringLiteral("limites de ce modèle"), 2, true, false, 0, false, kNone },
    } };
    return items;
}

const std::array<MenuItemSpec, 1> &viewerItems()
{
    static const std::array<MenuItemSpec, 1> items { {
        { "Quitter1", QStringLiteral("&Quitter"), 0, true, false, 0, false, QKeyCombination(Qt::Key_Escape) },
    } };
    return items;
}

} // namespace

std::span<const MenuItemSpec> mainMenuTable()
{
    return mainItems();
}

std::span<const MenuItemSpec> viewerMenuTable()
{
    return viewerItems();
}

QString shortcutKeyName(QKeyCombination key)
{
    if (key.keyboardModifiers() != Qt::NoModifier)
        return {};
    switch (key.key()) {
    case Qt::Key_Return:
        return QStringLiteral("Entrée");
    case Qt::Key_Escape:
        return QStringLiteral("Echap");
    case Qt::Key_Space:
        return QStringLiteral("Espace");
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

MenuState::MenuState(std::span<const MenuItemSpec> table)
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
    const MenuItemSpec &item = m_table[index];
    if (on && item.radio) {
        const auto parent = parentOf(index);
        for (std::size_t j = 0; j < m_table.size(); ++j) {
            const MenuItemSpec &other = m_table[j];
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

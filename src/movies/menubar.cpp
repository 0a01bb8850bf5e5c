#include "movies/menubar.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include <map>
#include <utility>

namespace noci {

MenuBinding::MenuBinding(QMenuBar *bar, MenuState &state, Trigger trigger)
    : m_state(state)
{
    const auto table = state.table();
    std::vector<QMenu *> menus(table.size(), nullptr);
    std::vector<std::ptrdiff_t> parents(table.size(), -1);
    std::map<std::pair<std::ptrdiff_t, int>, QActionGroup *> radioGroups;

    for (std::size_t i = 0; i < table.size(); ++i) {
        const MenuItem &item = table[i];
        for (auto p = static_cast<std::ptrdiff_t>(i) - 1; p >= 0; --p) {
            if (table[static_cast<std::size_t>(p)].depth < item.depth) {
                parents[i] = p;
                break;
            }
        }
        const bool hasChildren = i + 1 < table.size() && table[i + 1].depth > item.depth;
        QString text = QCoreApplication::translate("noci::Menu", item.caption.toUtf8().constData());
        const QString keyName = shortcutKeyName(item.shortcut);
        if (item.depth > 0 && !keyName.isEmpty())
            text += u'\t' + keyName;

        QAction *action = nullptr;
        if (hasChildren) {
            auto *menu = new QMenu(text, bar);
            menu->setObjectName(QString::fromLatin1(item.name));
            menus[i] = menu;
            action = menu->menuAction();
            if (parents[i] < 0)
                bar->addMenu(menu);
            else
                menus[static_cast<std::size_t>(parents[i])]->addMenu(menu);
        } else {
            action = parents[i] < 0 ? bar->addAction(text)
                                    : menus[static_cast<std::size_t>(parents[i])]->addAction(text);
            const char *name = item.name;
            QObject::connect(action, &QAction::triggered, bar, [this, trigger, name] {
                trigger(name);
                sync();
            });
        }
        action->setObjectName(QString::fromLatin1(item.name));
        action->setVisible(item.shown);
        if (item.radio || item.group != 0 || item.checked) {
            action->setCheckable(true);
            if (item.radio) {
                QActionGroup *&group = radioGroups[{ parents[i], item.group }];
                if (!group)
                    group = new QActionGroup(bar);
                group->addAction(action);
            }
        }
        m_actions.push_back(action);
    }
    sync();
}

QAction *MenuBinding::action(QStringView name) const
{
    const auto i = m_state.indexOf(name);
    return i < 0 ? nullptr : m_actions[static_cast<std::size_t>(i)];
}

void MenuBinding::sync()
{
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i]->isCheckable())
            m_actions[i]->setChecked(m_state.checkedAt(i));
    }
}

} // namespace noci

#include "movies/shortcuts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace noci {

ShortcutDispatcher::ShortcutDispatcher(QWidget *window, const MenuState &menu, Run run)
    : QObject(window)
    , m_window(window)
    , m_menu(menu)
    , m_run(std::move(run))
{
    qApp->installEventFilter(this);
}

ShortcutDispatcher::~ShortcutDispatcher()
{
    qApp->removeEventFilter(this);
}

bool ShortcutDispatcher::accepts(QObject *receiver) const
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget || !m_window || widget->window() != m_window || !m_window->isEnabled())
        return false;
    // The menus' own keyboard navigation keeps its keys.
    if (qobject_cast<QMenu *>(widget) || qobject_cast<QMenuBar *>(widget)
        || QApplication::activePopupWidget())
        return false;
    QWidget *modal = QApplication::activeModalWidget();
    return !modal || modal == m_window;
}

bool ShortcutDispatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    if (!accepts(watched))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const auto index = m_menu.shortcutItem(keyCombination(key->key(), key->modifiers()));
    if (index < 0)
        return false;
    event->accept();
    if (event->type() == QEvent::KeyPress)
        m_run(m_menu.table()[static_cast<std::size_t>(index)].name);
    return true;
}

} // namespace noci

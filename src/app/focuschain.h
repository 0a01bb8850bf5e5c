#pragma once

#include "movies/movieplayer.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QQuickItem;

namespace noci {

// Tab and Shift+Tab across the window's players: while a movie's own Tab order has controls
// left, the movie moves the focus itself; from its last control Tab goes on to the next
// player's first control, from its first Shift+Tab back to the previous player's last one.
// Only the player with the keyboard focus shows a focused control.
class FocusChain : public QObject {
public:
    FocusChain(std::vector<MoviePlayer *> players, QObject *parent);

    // The controls that Tab reaches in a player, in its Tab order.
    [[nodiscard]] static std::vector<QQuickItem *> tabItems(const MoviePlayer &player);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether the key leaves the player; then the focus goes to the neighbour.
    bool leave(MoviePlayer &player, bool forward);
    // Gives the player's scene the active focus and takes it from the others'.
    void own(MoviePlayer &player);

    std::vector<QPointer<MoviePlayer>> m_players;
};

} // namespace noci

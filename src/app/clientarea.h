#pragma once

#include "scope/clear.h"

#include <QPainter>
#include <QWidget>

#include <functional>
#include <vector>

namespace noci {

// The central widget: button face, the three screens painted from their pictures, and over
// them whatever the overlays paint (the pictures themselves are never touched by those).
class ClientArea : public QWidget {
public:
    using Overlay = std::function<void(QPainter &)>;

    ClientArea(const Screens &screens, QWidget *parent);

    void addOverlay(Overlay overlay) { m_overlays.push_back(std::move(overlay)); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Screens &m_screens;
    std::vector<Overlay> m_overlays;
};

} // namespace noci

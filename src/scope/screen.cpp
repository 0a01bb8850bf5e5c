#include "scope/screen.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace noci {
namespace {

constexpr int kDotsPerMeter96Dpi = 3780;

// Rounded i * num / den for 0 <= i <= den, den > 0, halves away from zero.
std::int64_t scaled(std::int64_t i, std::int64_t num, std::int64_t den)
{
    const std::int64_t n = 2 * i * std::llabs(num) + den;
    const std::int64_t q = n / (2 * den);
    return num < 0 ? -q : q;
}

} // namespace

QFont Screen::labelFont(int pixelSize)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QImage &Screen::canvas()
{
    if (m_picture.isNull() && !m_bounds.isEmpty()) {
        m_picture = QImage(m_bounds.size(), QImage::Format_RGB32);
        m_picture.setDotsPerMeterX(kDotsPerMeter96Dpi);
        m_picture.setDotsPerMeterY(kDotsPerMeter96Dpi);
        m_picture.fill(Qt::white);
    }
    return m_picture;
}

void Screen::fillRect(int left, int top, int right, int bottom)
{
    QImage &img = canvas();
    const QRect r = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(img.rect());
    if (r.isEmpty())
        return;
    const QRgb rgb = m_brush.rgb();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        std::fill(line + r.left(), line + r.right() + 1, rgb);
    }
}

void Screen::setPixel(int x, int y, QColor c)
{
    QImage &img = canvas();
    if (img.rect().contains(x, y))
        reinterpret_cast<QRgb *>(img.scanLine(y))[x] = c.rgb();
}

void Screen::moveTo(int x, int y)
{
    m_penPos = QPoint(x, y);
}

void Screen::lineTo(int x1, int y1)
{
    QImage &img = canvas();
    const std::int64_t x0 = m_penPos.x();
    const std::int64_t y0 = m_penPos.y();
    m_penPos = QPoint(x1, y1);
    if (img.isNull())
        return;

    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0)
        return;

    // Only the steps whose major coordinate lies inside the picture are walked.
    const std::int64_t majorStart = xMajor ? x0 : y0;
    const std::int64_t majorDir = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t majorLimit = xMajor ? img.width() : img.height();
    std::int64_t first = 0;
    std::int64_t last = steps - 1;
    if (majorDir > 0) {
        first = std::max<std::int64_t>(first, -majorStart);
        last = std::min<std::int64_t>(last, majorLimit - 1 - majorStart);
    } else {
        first = std::max<std::int64_t>(first, majorStart - (majorLimit - 1));
        last = std::min<std::int64_t>(last, majorStart);
    }

    const QRgb rgb = m_pen.rgb();
    // A wider pen also paints the steps whose centre lies just outside the picture.
    const int half = (m_penWidth - 1) / 2;
    if (half > 0) {
        first = std::max<std::int64_t>(0, first - half);
        last = std::min<std::int64_t>(steps - 1, last + half);
    }
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t major = majorStart + majorDir * i;
        const std::int64_t minor = (xMajor ? y0 : x0) + scaled(i, xMajor ? dy : dx, steps);
        const std::int64_t x = xMajor ? major : minor;
        const std::int64_t y = xMajor ? minor : major;
        for (std::int64_t py = y - half; py <= y + half; ++py) {
            for (std::int64_t px = x - half; px <= x + half; ++px) {
                if (px >= 0 && py >= 0 && px < img.width() && py < img.height())
                    reinterpret_cast<QRgb *>(img.scanLine(static_cast<int>(py)))[px] = rgb;
            }
        }
    }
}

int Screen::textWidth(const QString &text) const
{
    return QFontMetrics(labelFont(m_labelPixels)).horizontalAdvance(text);
}

void Screen::textOut(int x, int y, const QString &text)
{
    QImage &img = canvas();
    if (img.isNull())
        return;
    const QFont font = labelFont(m_labelPixels);
    const QFontMetrics metrics(font, &img);
    QPainter painter(&img);
    painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), m_brush);
    painter.setFont(font);
    painter.setPen(m_fontColor);
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

} // namespace noci

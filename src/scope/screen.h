#pragma once

#include "model/layout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace noci {

// One oscilloscope screen: its place on the window and a picture with pen, brush and font.
// The picture is created at the screen's size the first time anything draws on it.
class Screen {
public:
    explicit Screen(QString name)
        : m_name(std::move(name))
    {
    }

    const QString &name() const { return m_name; }
    const QRect &bounds() const { return m_bounds; }
    // A new size drops the picture; the next drawing makes one of the new size.
    void setBounds(const Rect &r)
    {
        const QRect bounds(r.left, r.top, r.width, r.height);
        if (bounds.size() != m_bounds.size())
            m_picture = QImage();
        m_bounds = bounds;
    }
    int width() const { return m_bounds.width(); }
    int height() const { return m_bounds.height(); }

    bool hasPicture() const { return !m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }

    QColor penColor() const { return m_pen; }
    QColor brushColor() const { return m_brush; }
    QColor fontColor() const { return m_fontColor; }
    void setPenColor(QColor c) { m_pen = c; }
    void setBrushColor(QColor c) { m_brush = c; }
    void setFontColor(QColor c) { m_fontColor = c; }
    QPoint penPos() const { return m_penPos; }
    // Lines are drawn with a square pen of this many pixels, centred on the 1-pixel line.
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int w) { m_penWidth = w < 1 ? 1 : w; }
    int labelPixelSize() const { return m_labelPixels; }
    void setLabelPixelSize(int px) { m_labelPixels = px < 1 ? 1 : px; }

    // Covers left..right-1 and top..bottom-1, in the brush colour.
    void fillRect(int left, int top, int right, int bottom);
    void setPixel(int x, int y, QColor c);
    void moveTo(int x, int y);
    // Paints from the pen's position to (x, y) without the end point, then moves the pen there.
    void lineTo(int x, int y);
    // Top-left corner at (x, y), in the font colour on an opaque box of the brush colour.
    void textOut(int x, int y, const QString &text);
    [[nodiscard]] int textWidth(const QString &text) const;

    // The platform's sans serif at the given pixel size; 11 pixels is 8 points at 96 dpi.
    static QFont labelFont(int pixelSize = kDefaultLabelPixels);
    static constexpr int kDefaultLabelPixels = 11;

private:
    QImage &canvas();

    QString m_name;
    QRect m_bounds;
    QImage m_picture;
    QColor m_pen = Qt::black;
    QColor m_brush = Qt::white;
    QColor m_fontColor = Qt::black;
    QPoint m_penPos;
    int m_penWidth = 1;
    int m_labelPixels = kDefaultLabelPixels;
};

} // namespace noci

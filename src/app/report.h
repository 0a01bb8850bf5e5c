#pragma once

#include "app/curveplot.h"
#include "scope/clear.h"

#include <QColor>
#include <QDateTime>
#include <QIODevice>
#include <QImage>
#include <QRect>
#include <QSize>

namespace noci {

// The three screens as they stand, in one picture at their pixel size: the rectangle they
// cover on the window, the gaps between them in the window's background colour.
[[nodiscard]] QImage screensImage(const Screens &screens, QColor background);

// The report is one A4 page at this resolution, the screens' pixels one to one. Qt's A4 is
// 595 x 842 pt: at 288 dpi, four pixels a point, whole pixels, so a renderer at the same
// resolution lands the screens on its own pixels.
inline constexpr int kReportDpi = 288;

// Where the screens' picture lands on the page, in pixels at kReportDpi; scaled down only
// when wider than the page's text width.
[[nodiscard]] QRect reportScreensRect(QSize screens);

struct ReportContent {
    QImage screens;
    CurvePlotData curve;
    QDateTime when;
};

// Writes the one-page PDF: title, date and time, the screens stored losslessly, the curve, per
// fibre its lowest firing temperature and highest rate, a line for the student's name. False
// when the device refused the data.
bool writeReport(QIODevice &device, const ReportContent &content);

} // namespace noci

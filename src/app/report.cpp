#include "app/report.h"

#include "model/measures.h"

#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace noci {
namespace {

constexpr int kPageWidth = 595 * kReportDpi / 72;
constexpr int kPageHeight = 842 * kReportDpi / 72;
constexpr int kMargin = 144;

QString fibreLine(const char *label, const FibreSummary &s)
{
    const QString name = QString::fromUtf8(label);
    if (!s.recorded)
        return QStringLiteral("%1\u00A0: pas enregistrée.").arg(name);
    const QString threshold = s.lowestFiringTemperature
        ? QStringLiteral("%1\u00A0°C").arg(*s.lowestFiringTemperature)
        : QStringLiteral("aucune décharge");
    return QStringLiteral("%1\u00A0: plus basse température de décharge %2\u00A0; fréquence la plus haute "
                          "%3\u00A0PA/s.")
        .arg(name, threshold)
        .arg(s.highestRate);
}

} // namespace

QImage screensImage(const Screens &screens, QColor background)
{
    QRect all;
    for (const Screen *s : screens.all())
        all |= s->bounds();
    QImage image(all.size(), QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    for (const Screen *s : screens.all()) {
        if (s->hasPicture())
            painter.drawImage(s->bounds().topLeft() - all.topLeft(), s->picture());
    }
    return image;
}

QRect reportScreensRect(QSize screens)
{
    const int width = kPageWidth - 2 * kMargin;
    QSize size = screens;
    if (size.width() > width)
        size = screens.scaled(
            width, screens.height() * width / std::max(1, screens.width()), Qt::KeepAspectRatio);
    return { (kPageWidth - size.width()) / 2, 540, size.width(), size.height() };
}

bool writeReport(QIODevice &device, const ReportContent &content)
{
    QPdfWriter pdf(&device);
    pdf.setTitle(QStringLiteral("Compte rendu – nociception"));
    pdf.setCreator(QStringLiteral("Nociception"));
    // A4 in whole points, as Qt writes its media box; Qt's own A4 (841.89 pt high) would
    // shift the page's pixels by a fraction.
    pdf.setPageSize(QPageSize(QSize(595, 842), QStringLiteral("A4"), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(kReportDpi);

    QPainter p;
    if (!p.begin(&pdf))
        return false;
    // Without it the screens would be stored as JPEG and their 1-pixel traces blurred.
    p.setRenderHint(QPainter::LosslessImageRendering, true);
    const int right = kPageWidth - kMargin;

    QFont title = p.font();
    title.setPointSizeF(18);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(kMargin, 140, right - kMargin, 120), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Codage de l'intensité du stimulus par la fréquence de décharge"));

    QFont body = p.font();
    body.setPointSizeF(11);
    body.setBold(false);
    p.setFont(body);
    const QLocale french(QLocale::French, QLocale::France);
    const QString date = QStringLiteral("Compte rendu du %1 à %2")
                             .arg(french.toString(content.when.date(), QStringLiteral("d MMMM yyyy")),
                                 french.toString(content.when.time(), QStringLiteral("HH' h 'mm")));
    p.drawText(QRect(kMargin, 280, right - kMargin, 70), Qt::AlignLeft | Qt::AlignVCenter, date);
    const QString nameLabel = QStringLiteral("Nom de l'élève\u00A0:");
    p.drawText(QRect(kMargin, 380, right - kMargin, 70), Qt::AlignLeft | Qt::AlignVCenter, nameLabel);
    const int lineLeft = kMargin + p.fontMetrics().horizontalAdvance(nameLabel) + 30;
    p.drawLine(lineLeft, 438, right, 438);

    const QRect screens = reportScreensRect(content.screens.size());
    // Poppler's renderer covers every pixel the image's box touches: a box of whole pixels
    // would come out one pixel larger, resampled. Half a pixel less keeps it one to one.
    p.drawImage(QRectF(screens.topLeft(), QSizeF(screens.size()) - QSizeF(0.5, 0.5)), content.screens);

    const int curveTop = screens.bottom() + 80;
    const int curveHeight = std::min(1250, kPageHeight - 420 - curveTop);
    paintCurvePlot(p, QRect(kMargin, curveTop, right - kMargin, curveHeight), content.curve);

    p.setFont(body);
    int y = curveTop + curveHeight + 50;
    p.drawText(QRect(kMargin, y, right - kMargin, 70), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Mesures depuis le démarrage du programme"));
    y += 80;
    p.drawText(QRect(kMargin, y, right - kMargin, 70), Qt::AlignLeft | Qt::AlignVCenter,
        fibreLine("Fibre nociceptive", fibreSummary(content.curve.log, Fibre::Nociceptive)));
    y += 70;
    p.drawText(QRect(kMargin, y, right - kMargin, 70), Qt::AlignLeft | Qt::AlignVCenter,
        fibreLine("Fibre somesthésique", fibreSummary(content.curve.log, Fibre::Somatosensory)));
    return p.end();
}

} // namespace noci

#include "movies/guard.h"

#include <QApplication>
#include <QMessageBox>

namespace noci {
namespace {

class MessageBoxReporter : public ErrorReporter {
public:
    void show(const QString &title, const QString &text) override
    {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
};

MessageBoxReporter g_messageBoxes;
ErrorReporter *g_reporter = &g_messageBoxes;
int g_showing = 0;

} // namespace

void setErrorReporter(ErrorReporter *reporter)
{
    g_reporter = reporter ? reporter : &g_messageBoxes;
}

ErrorReporter &errorReporter()
{
    return *g_reporter;
}

QString withFullStop(const QString &text)
{
    if (!text.isEmpty() && text.back().unicode() > u'.')
        return text + u'.';
    return text;
}

QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Erreur inconnue");
    }
}

void reportEscapedError(const QString &text)
{
    ++g_showing;
    try {
        errorReporter().show(QStringLiteral("Nociception"), withFullStop(text));
    } catch (...) {
        --g_showing;
        throw;
    }
    --g_showing;
}

bool errorBeingShown()
{
    return g_showing > 0;
}

ScopedErrorReporter::ScopedErrorReporter(ErrorReporter *reporter)
    : m_previous(g_reporter)
{
    setErrorReporter(reporter);
}

ScopedErrorReporter::~ScopedErrorReporter()
{
    g_reporter = m_previous;
}

} // namespace noci

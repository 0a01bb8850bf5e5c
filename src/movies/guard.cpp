#include "movies/guard.h"

#include <QApplication>
#include <QMessageBox>

#include <cstring>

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

// The curve reader's messages (the model has no Qt): translated where they are shown.
const char *const kModelMessages[] = {
    QT_TRANSLATE_NOOP("noci::Errors", "Fichier introuvable"),
    QT_TRANSLATE_NOOP("noci::Errors", "Nom de fichier incorrect"),
    QT_TRANSLATE_NOOP("noci::Errors", "Trop de fichiers ouverts"),
    QT_TRANSLATE_NOOP("noci::Errors", "Accès au fichier refusé"),
    QT_TRANSLATE_NOOP("noci::Errors", "Saisie numérique incorrecte"),
};

QString modelMessage(const char *what)
{
    for (const char *message : kModelMessages) {
        if (std::strcmp(what, message) == 0)
            return QCoreApplication::translate("noci::Errors", message);
    }
    const QString text = QString::fromUtf8(what);
    static const QString ioError = QStringLiteral("Erreur E/S ");
    if (text.startsWith(ioError))
        return QCoreApplication::translate("noci::Errors", "Erreur E/S %1").arg(text.mid(ioError.size()));
    return text;
}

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
        return modelMessage(e.what());
    } catch (...) {
        return QCoreApplication::translate("noci::Errors", "Erreur inconnue");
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

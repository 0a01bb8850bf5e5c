#include "app/startup.h"

#include "app/qttranslation.h"
#include "movies/guard.h"

namespace noci {

void setApplicationTitle()
{
    QApplication::setApplicationName(QStringLiteral("Nociception"));
    QApplication::setDesktopFileName(QStringLiteral("nociception"));
}

std::optional<Program> createWindows(const StartupHooks &hooks)
{
    Program program;
    try {
        program.FormNoci = std::make_unique<TFormNoci>();
        if (hooks.afterMainWindow)
            hooks.afterMainWindow();
        program.FormNoci->ensureActivated();
        program.FormSchema = std::make_unique<TFormSchema>();
        if (hooks.afterViewer)
            hooks.afterViewer();
        program.FormNoci->setViewer(program.FormSchema.get());
    } catch (...) {
        const QString text = errorText(std::current_exception());
        // Nothing of a half-made program may run inside the box's own loop.
        program.FormSchema.reset();
        program.FormNoci.reset();
        errorReporter().show(QCoreApplication::translate("noci::Errors", "Erreur d'application"), text);
        return std::nullopt;
    }
    return program;
}

int runProgram(QApplication &app, const StartupHooks &hooks)
{
    setApplicationTitle();
    installQtFrench(app);
    auto program = createWindows(hooks);
    if (!program)
        return 1;
    if (!program->FormNoci->isVisible())
        return 0; // closed from inside a message box of the start-up
    QObject::connect(
        program->FormNoci.get(), &TFormNoci::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    const int code = app.exec();
    program->FormSchema.reset();
    program->FormNoci.reset();
    return code;
}

} // namespace noci

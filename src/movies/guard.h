#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace noci {

// Where errors that escape a handler end up. The program shows a message box; tests record.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void show(const QString &title, const QString &text) = 0;
};

void setErrorReporter(ErrorReporter *reporter);
ErrorReporter &errorReporter();

// The text as the default handler shows it: a full stop added when the last character's code
// is above that of ".".
[[nodiscard]] QString withFullStop(const QString &text);

[[nodiscard]] QString errorText(const std::exception_ptr &error);

// Shows an error that escaped a handler, in the "Nociception" box.
void reportEscapedError(const QString &text);

// Whether an error is being shown right now (a message box's own loop runs the timer too).
[[nodiscard]] bool errorBeingShown();

// Runs a handler; whatever it throws goes to the reporter and the program runs on.
template <class F> void guarded(F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        reportEscapedError(errorText(std::current_exception()));
    }
}

// Installs a reporter for its lifetime and puts the previous one back afterwards.
class ScopedErrorReporter {
public:
    explicit ScopedErrorReporter(ErrorReporter *reporter);
    ~ScopedErrorReporter();
    ScopedErrorReporter(const ScopedErrorReporter &) = delete;
    ScopedErrorReporter &operator=(const ScopedErrorReporter &) = delete;

private:
    ErrorReporter *m_previous;
};

} // namespace noci

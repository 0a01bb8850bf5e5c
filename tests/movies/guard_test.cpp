#include "model/curve.h"
#include "movies/guard.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace noci;

namespace {

struct Recorder : ErrorReporter {
    std::vector<std::pair<QString, QString>> shown;
    void show(const QString &title, const QString &text) override { shown.emplace_back(title, text); }
};

} // namespace

TEST(DefaultErrorHandler, FullStopAfterACharacterAboveTheDot)
{
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("Fichier introuvable"), QStringLiteral("Fichier introuvable.") },
        { QStringLiteral("Erreur E/S 21"), QStringLiteral("Erreur E/S 21.") }, // '1' is above '.'
        { QStringLiteral("déjà."), QStringLiteral("déjà.") },
        { QStringLiteral("chemin /"), QStringLiteral("chemin /.") }, // '/' comes right after '.'
        { QStringLiteral("vraiment !"), QStringLiteral("vraiment !") },
        { QStringLiteral("(voir ci-dessus)"), QStringLiteral("(voir ci-dessus)") },
        { QStringLiteral("tiret -"), QStringLiteral("tiret -") },
        { QStringLiteral("« temperature »"), QStringLiteral("« temperature ».") },
        { QString(), QString() },
    };
    for (const auto &[text, shown] : cases)
        EXPECT_EQ(withFullStop(text), shown) << text.toStdString();
}

TEST(DefaultErrorHandler, GuardReportsAndTheProgramRunsOn)
{
    Recorder recorder;
    ScopedErrorReporter scoped(&recorder);
    int after = 0;
    guarded([] { throw CurveError("Saisie numérique incorrecte"); });
    guarded([] { throw 42; });
    guarded([&] { ++after; });
    ASSERT_EQ(recorder.shown.size(), 2u);
    EXPECT_EQ(recorder.shown[0].first, QStringLiteral("Nociception"));
    EXPECT_EQ(recorder.shown[0].second, QStringLiteral("Saisie numérique incorrecte."));
    EXPECT_EQ(recorder.shown[1].second, QStringLiteral("Erreur inconnue."));
    EXPECT_EQ(after, 1);
}

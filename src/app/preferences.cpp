#include "app/preferences.h"

#include <QSettings>

namespace noci {
bool loadPreference(const QString &key, bool fallback)
{
    const QSettings s(QStringLiteral("Nociception"), QStringLiteral("Nociception"));
    return s.value(key, fallback).toBool();
}

void savePreference(const QString &key, bool value)
{
    QSettings(QStringLiteral("Nociception"), QStringLiteral("Nociception")).setValue(key, value);
}

} // namespace noci

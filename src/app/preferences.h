#pragma once

#include <QString>

namespace noci {

// The choices the program remembers between runs, in the user's settings for "Nociception".
[[nodiscard]] bool loadPreference(const QString &key, bool fallback);
void savePreference(const QString &key, bool value);

} // namespace noci

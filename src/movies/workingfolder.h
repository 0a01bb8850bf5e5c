#pragma once

#include <QByteArray>
#include <QString>

namespace noci {

// The current working directory's name, byte for byte as the file system holds it.
[[nodiscard]] QByteArray workingFolderBytes();

// A path to the current working directory that text can hold: its own name, or, when that
// name is not valid in the locale's encoding (an old archive's folder), /proc/self/cwd.
[[nodiscard]] QString workingFolder();

} // namespace noci

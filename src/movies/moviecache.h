#pragma once

#include <QString>

namespace noci {

// Qt's QML disk cache takes a compiled file for valid while its source keeps the same
// modification time, so a movie replaced by another with the same time (cp -p, an unpacked
// archive) would run as it was. Before the movie at path is loaded, the compiled forms of the QML
// and script files of its folder whose content changed since they were compiled are removed;
// unchanged files keep theirs.
void dropStaleCompiledFiles(const QString &moviePath);

// Where Qt keeps the compiled form of the file at path.
QString compiledFilePath(const QString &path);

} // namespace noci

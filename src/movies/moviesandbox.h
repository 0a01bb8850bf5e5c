#pragma once

#include <QString>

class QQmlEngine;

namespace noci {

// Movies are code from the working folder: their engine loads QML, scripts and images only from
// the folders of the movies it played and from Qt's installed QML modules, reaches no network,
// loads no plugin or qmldir of its own and opens nothing with the desktop. Each refusal is said
// once on standard error.
void sandboxMovies(QQmlEngine *engine);

// Lets the engine read the folder of the movie at path (and its subfolders); says once on standard
// error when that folder or the movie can be written by other users.
void allowMovie(const QString &path);

} // namespace noci

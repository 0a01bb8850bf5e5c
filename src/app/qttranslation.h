#pragma once

#include <QCoreApplication>

namespace noci {

// Qt's own French texts (qtbase_fr.qm from Qt's translations folder) for the standard dialogs:
// "Enregistrer", "Annuler". False when the file is missing; the dialogs then stay in English.
bool installQtFrench(QCoreApplication &app);

} // namespace noci

// The info tip of a key configuration file: its type, and when the file opens its version, build
// date and user info, then its size when it can be opened for reading with writers kept out.
#pragma once

#include "shellext/texts.h"

#include <QString>

namespace tav::shellext {

// The tip's lines joined by "\n". Reading never changes the file.
QString infoTip(const QString& path, Language language);

} // namespace tav::shellext

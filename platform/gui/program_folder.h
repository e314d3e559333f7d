#pragma once

#include <QString>

namespace platform {

// Where a program keeps its own settings and language files: the folder of its executable when
// that folder is writable, else the user's configuration folder (~/.config/Norvik/), made when
// missing. Needs the application object.
QString programFolder();

}  // namespace platform

// The read-only mark of files named by game paths (files.h). A file is read-only when its owner
// may not write it; clearing the mark gives the owner write access and keeps the other rights.
#pragma once

#include <string_view>

namespace sf::platform {

// False also when nothing is there.
bool IsReadOnly(std::string_view path);
// True when the file exists and is writable afterwards.
bool ClearReadOnlyMark(std::string_view path);

}  // namespace sf::platform

#include "platform/file_attributes.h"

#include <sys/stat.h>

#include <string>

#include "platform/files.h"

namespace sf::platform {

bool IsReadOnly(std::string_view path) {
  struct stat info;
  return stat(ResolvePath(path).c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

bool ClearReadOnlyMark(std::string_view path) {
  const std::string native = ResolvePath(path);
  struct stat info;
  if (stat(native.c_str(), &info) != 0) return false;
  if ((info.st_mode & S_IWUSR) != 0) return true;
  return chmod(native.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

}  // namespace sf::platform

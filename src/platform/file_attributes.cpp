#include "platform/file_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files.h"

namespace sf::platform {

bool IsReadOnly(std::string_view path) {
  struct stat info;
  return stat(ResolvePath(path).c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

bool ClearReadOnlyMark(std::string_view path) {
  const std::string native = ResolvePath(path);
  // Only a regular file under the name itself: never through a link to somewhere else.
  const int fd = open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool done = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (done && (info.st_mode & S_IWUSR) == 0) {
    done = fchmod(fd, (info.st_mode & 07777) | S_IWUSR) == 0;
  }
  close(fd);
  return done;
}

}  // namespace sf::platform

/*
 * Lowers the file size limit of the whole process while an object lives, then restores the limit
 * and the signal handler.
 */
#include "support/file_size_limit.h"

#include <sys/resource.h>

#include <csignal>

namespace sf::test {

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
  struct rlimit limit {};
  getrlimit(RLIMIT_FSIZE, &limit);
  savedSoft_ = limit.rlim_cur;
  savedHard_ = limit.rlim_max;
  // Ignored before the limit drops, because the signal's default action ends the process.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; an unprivileged process could not raise the hard one again.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  struct rlimit limit {};
  limit.rlim_cur = savedSoft_;
  limit.rlim_max = savedHard_;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, savedHandler_);
}

}  // namespace sf::test

// Makes writes beyond a file size fail for the duration of a test, so a test can see what code
// does when the disk refuses data. Writes past the limit fail with an error instead of a signal.
#pragma once

#include <cstdint>

namespace sf::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  uint64_t savedSoft_;
  uint64_t savedHard_;
  void (*savedHandler_)(int);
};

}  // namespace sf::test

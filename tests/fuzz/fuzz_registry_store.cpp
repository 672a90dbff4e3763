// Feeds arbitrary bytes as the settings store's file (registry.txt): reading any of it keeps
// inside the text, and a value written afterwards reads back exactly, beside what was there. A
// write the disk refuses (a full one, or a file size limit that plays one here on every input)
// is reported and leaves the file, and what reads see, as they were. The run itself never fails
// for want of room: an input whose file cannot be set up is passed over.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A folder of the run's own (under TMPDIR, else /tmp), removed when the run ends; empty when
// none could be made.
struct StoreFolder {
  std::string path;
  StoreFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                          "/sunfable-fuzz-registry-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    path = pattern;
    sf::platform::SetRegistryFolder(path);
  }
  ~StoreFolder() {
    if (path.empty()) return;
    for (const char* name : {"/registry.txt", "/registry.lock", "/registry.tmp"}) {
      unlink((path + name).c_str());
    }
    rmdir(path.c_str());
  }
};

const std::string& Folder() {
  static const StoreFolder folder;
  return folder.path;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Only the store and its lock lie in the folder: a failed write took its temporary file away.
bool OnlyTheStoreIsLeft(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  bool only = true;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    only = only && (name == "." || name == ".." || name == "registry.txt" ||
                    name == "registry.lock" || name == "registry.tmp");
  }
  closedir(dir);
  return only;
}

// Files grow no larger than `bytes` while it lives (unlimited for -1); a write past it fails
// with an error instead of a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(long long bytes) {
    if (bytes < 0 || getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
    engaged_ = true;
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    if (!engaged_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
  }
  bool Active() const { return active_; }

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = SIG_DFL;
  bool engaged_ = false;
  bool active_ = false;
};

const char kKey[] = "Software\\Fuzz";

// Writes the string value under a size limit (none for -1): a value that cannot fit is refused.
// Stored, it reads back exactly; refused, the file and the value read are those of before.
void WriteAndCheck(std::string_view name, const std::string& value, long long limitBytes) {
  const std::string file = Folder() + "/registry.txt";
  std::string before;
  const bool had = sf::platform::RegistryReadString(kKey, name, &before);
  const std::string fileBefore = Contents(file);
  bool written = false;
  {
    const FileSizeLimit limit(limitBytes);
    written = sf::platform::RegistryWriteString(kKey, name, value);
    Check(!written || !limit.Active() || value.size() < static_cast<size_t>(limitBytes));
  }
  std::string now;
  const bool has = sf::platform::RegistryReadString(kKey, name, &now);
  if (written) {
    Check(has && now == value);
  } else {
    Check(Contents(file) == fileBefore);
    Check(OnlyTheStoreIsLeft(Folder()));
    Check(has == had && (!had || now == before));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = Folder();
  if (folder.empty()) return 0;
  // Replaced by a rename, as another process would, so the store reads the new file.
  const std::string temporary = folder + "/registry.tmp";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return 0;
  const bool whole = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !whole ||
      std::rename(temporary.c_str(), (folder + "/registry.txt").c_str()) != 0) {
    unlink(temporary.c_str());
    return 0;
  }

  std::string text;
  std::uint32_t number = 0;
  for (const char* key : {"Software\\A", "A", "Software\\\x82\xa0\\B", "[", "\\"}) {
    sf::platform::RegistryKeyExists(key);
    sf::platform::RegistryReadString(key, "v", &text);
    sf::platform::RegistryReadInt(key, "v", &number);
  }
  WriteAndCheck("v=%\x82\xa0\n", "t\x82\x5c\r\n", -1);
  if (sf::platform::RegistryWriteInt(kKey, "n", 4000000000u)) {
    Check(sf::platform::RegistryReadInt(kKey, "n", &number) && number == 4000000000u);
  }
  // A value longer than the whole file as it stands cannot fit under a limit of its size.
  const long long fileSize = static_cast<long long>(Contents(folder + "/registry.txt").size());
  WriteAndCheck("long", std::string(static_cast<size_t>(fileSize) + 1, 'x'), fileSize);
  return 0;
}

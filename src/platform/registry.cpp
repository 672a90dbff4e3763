#include "platform/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

#include "platform/native_files.h"
#include "platform/text_encoding.h"

namespace sf::platform {
namespace {

// The store is a text file of lines:
//   [key\path]
//   name=sz:text
//   name=dword:decimal
// Bytes outside printable ASCII, "%" and the characters that would end a name are written as
// %HH, so any Shift-JIS text survives exactly. Lines that do not parse are skipped.
constexpr char kStoreName[] = "registry.txt";
constexpr char kLockName[] = "registry.lock";
constexpr char kHeader[] = "; sunfable registry\n";

struct RegValue {
  std::string name;
  bool isInt = false;
  std::string text;
  uint32_t number = 0;
};

// Keys and values are kept under their folded names (UTF-8 with ASCII letters in lower case), so a
// look-up is one map search instead of a conversion per comparison.
struct RegKey {
  std::string path;
  std::map<std::string, RegValue> values;
};

using Store = std::map<std::string, RegKey>;

std::string Folded(std::string_view sjis) {
  std::string folded = SjisToUtf8(sjis);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return folded;
}

bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The key path with empty components dropped; a "\" that is the second byte of a Shift-JIS
// character does not separate.
std::string NormalizeKeyPath(std::string_view path) {
  std::string result;
  std::string component;
  auto flush = [&] {
    if (component.empty()) return;
    if (!result.empty()) result += '\\';
    result += component;
    component.clear();
  };
  for (size_t i = 0; i < path.size(); ++i) {
    auto c = static_cast<unsigned char>(path[i]);
    if (c == '\\') {
      flush();
    } else if (IsSjisLead(c) && i + 1 < path.size()) {
      component += path.substr(i, 2);
      ++i;
    } else {
      component += path[i];
    }
  }
  flush();
  return result;
}

std::string Escape(std::string_view bytes, std::string_view special) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F || c == '%' || special.find(ch) != std::string_view::npos) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
        HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

RegKey* FindKey(Store& store, std::string_view path) {
  auto found = store.find(Folded(path));
  return found != store.end() ? &found->second : nullptr;
}

RegKey& FindOrAddKey(Store& store, const std::string& path) {
  return store.try_emplace(Folded(path), RegKey{path, {}}).first->second;
}

RegValue* FindValue(RegKey& key, std::string_view name) {
  auto found = key.values.find(Folded(name));
  return found != key.values.end() ? &found->second : nullptr;
}

void SetValue(RegKey& key, RegValue value) {
  std::string folded = Folded(value.name);
  key.values.insert_or_assign(std::move(folded), std::move(value));
}

bool ParseValueLine(std::string_view line, RegValue* value) {
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  value->name = Unescape(line.substr(0, equals));
  std::string_view data = line.substr(equals + 1);
  if (data.starts_with("sz:")) {
    value->isInt = false;
    value->text = Unescape(data.substr(3));
    return true;
  }
  if (!data.starts_with("dword:")) return false;
  data.remove_prefix(6);
  value->isInt = true;
  auto [end, error] = std::from_chars(data.data(), data.data() + data.size(), value->number);
  return error == std::errc() && end == data.data() + data.size() && !data.empty();
}

Store Parse(const std::vector<uint8_t>& bytes) {
  Store store;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  RegKey* current = nullptr;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      std::string path = NormalizeKeyPath(Unescape(line.substr(1, line.size() - 2)));
      current = path.empty() ? nullptr : &FindOrAddKey(store, path);
      continue;
    }
    RegValue value;
    if (current != nullptr && !line.starts_with(";") && ParseValueLine(line, &value)) {
      SetValue(*current, std::move(value));
    }
  }
  return store;
}

std::string Serialize(const Store& store) {
  std::string out = kHeader;
  for (const auto& [folded, key] : store) {
    out += '[' + Escape(key.path, "") + "]\n";
    for (const auto& [foldedName, value] : key.values) {
      out += Escape(value.name, "=[;");
      out +=
          value.isInt ? "=dword:" + std::to_string(value.number) : "=sz:" + Escape(value.text, "");
      out += '\n';
    }
  }
  return out;
}

// Where the store lives. The temporary folder of a headless run is made on first use and removed
// when the process ends.
struct Location {
  std::mutex lock;
  std::string chosen;
  std::string temporary;
  int temporaryHold = -1;  // a shared lock on the temporary folder while this process lives

  ~Location() {
    if (temporaryHold >= 0) close(temporaryHold);
    if (temporary.empty()) return;
    unlink((temporary + "/" + kStoreName).c_str());
    unlink((temporary + "/" + kLockName).c_str());
    rmdir(temporary.c_str());
  }
};

Location& TheLocation() {
  static Location location;
  return location;
}

std::string TemporaryBase() {
  const char* base = getenv("TMPDIR");
  return base != nullptr && *base != '\0' ? base : "/tmp";
}

constexpr std::string_view kTemporaryPrefix = "sunfable-registry-";

std::string TemporaryFolder(Location& location) {
  if (location.temporary.empty()) {
    std::string pattern = TemporaryBase() + "/" + std::string(kTemporaryPrefix) + "XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
      location.temporary = pattern;
      // The lock tells the start-up sweep of other processes that this store is in use.
      location.temporaryHold = open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (location.temporaryHold >= 0) flock(location.temporaryHold, LOCK_SH);
    }
  }
  return location.temporary;
}

std::string DefaultFolder(Location& location) {
  // Tests ask for a store of their own, so that no run of them touches the player's settings.
  const char* temporary = getenv("SUNFABLE_REGISTRY");
  if (temporary != nullptr && std::string_view(temporary) == "temporary") {
    return TemporaryFolder(location);
  }
  const char* config = getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/sunfable";
  const char* home = getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/sunfable";
  return TemporaryFolder(location);
}

std::string StorePath(const std::string& folder) { return folder + "/" + kStoreName; }

// The store as read from its file, kept for the whole run. The file is read again only when it is
// no longer the one last read or written (another running game changed it), which one stat shows.
struct Cache {
  std::mutex lock;
  std::string file;
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  Store store;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

void RememberFile(Cache& cache, const struct stat& info) {
  cache.known = true;
  cache.device = info.st_dev;
  cache.inode = info.st_ino;
  cache.size = info.st_size;
  cache.modified = info.st_mtim;
}

// Brings the cached store up to date with the file of the folder; the cache lock is held.
Store& CurrentStore(Cache& cache, const std::string& folder) {
  const std::string file = StorePath(folder);
  struct stat info;
  const bool exists = stat(file.c_str(), &info) == 0;
  const bool same =
      cache.file == file && cache.known == exists &&
      (!exists || (cache.device == info.st_dev && cache.inode == info.st_ino &&
                   cache.size == info.st_size && cache.modified.tv_sec == info.st_mtim.tv_sec &&
                   cache.modified.tv_nsec == info.st_mtim.tv_nsec));
  if (same) return cache.store;
  cache.file = file;
  cache.known = false;
  cache.store.clear();
  std::vector<uint8_t> bytes;
  if (exists && ReadWholeNativeFile(file, &bytes)) {
    cache.store = Parse(bytes);
    RememberFile(cache, info);
  }
  return cache.store;
}

// Changes the store and writes it back atomically under a file lock, so two running games sharing
// it do not lose each other's changes.
template <typename Change>
bool ModifyKey(std::string_view keyPath, Change change) {
  std::string path = NormalizeKeyPath(keyPath);
  std::string folder = RegistryFolder();
  if (path.empty() || folder.empty() || !CreateNativeFolders(folder)) return false;
  int lockFd = open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lockFd >= 0) flock(lockFd, LOCK_EX);
  Cache& cache = TheCache();
  std::lock_guard guard(cache.lock);
  Store& store = CurrentStore(cache, folder);
  change(FindOrAddKey(store, path));
  std::string text = Serialize(store);
  const std::string file = StorePath(folder);
  bool ok = WriteNativeFileAtomic(file, text.data(), text.size());
  struct stat info;
  if (ok && stat(file.c_str(), &info) == 0) {
    RememberFile(cache, info);
  } else {
    cache.file.clear();  // read the file again next time
  }
  if (lockFd >= 0) close(lockFd);
  return ok;
}

// Runs a read of the current store under the cache lock.
template <typename Read>
bool ReadStore(Read read) {
  std::string folder = RegistryFolder();
  if (folder.empty()) return false;
  Cache& cache = TheCache();
  std::lock_guard guard(cache.lock);
  return read(CurrentStore(cache, folder));
}

// The value, or null; it points into the store the caller holds locked.
const RegValue* LookUp(Store& store, std::string_view keyPath, std::string_view name) {
  std::string path = NormalizeKeyPath(keyPath);
  RegKey* key = path.empty() ? nullptr : FindKey(store, path);
  return key != nullptr ? FindValue(*key, name) : nullptr;
}

// The temporary files of the store's writes (".sunfable-<pid>-<n>.tmp" beside it) whose process
// is gone: a kill between the write and the rename leaves them under names no later run uses.
void RemoveOrphanedStoreTemporaries(const std::string& folder) {
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (dir == nullptr) return;
  constexpr std::string_view kPrefix = ".sunfable-";
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(kPrefix) || !name.ends_with(".tmp")) continue;
    const long pid = std::strtol(entry->d_name + kPrefix.size(), nullptr, 10);
    if (pid <= 0 || pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
      continue;
    }
    const std::string path = folder + "/" + entry->d_name;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid()) {
      unlink(path.c_str());
    }
  }
  closedir(dir);
}

}  // namespace

void RemoveStaleTemporaryStores() {
  RemoveOrphanedStoreTemporaries(RegistryFolder());
  const std::string base = TemporaryBase();
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    if (!std::string_view(entry->d_name).starts_with(kTemporaryPrefix)) continue;
    const std::string folder = base + "/" + entry->d_name;
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        now - info.st_mtime < 60) {
      continue;
    }
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Only the store's own two files are removed; a folder holding anything else stays.
      unlinkat(fd, kStoreName, 0);
      unlinkat(fd, kLockName, 0);
      rmdir(folder.c_str());
    }
    close(fd);
  }
  closedir(dir);
}

void SetRegistryFolder(const std::string& nativeFolder) {
  std::lock_guard guard(TheLocation().lock);
  TheLocation().chosen = nativeFolder;
}

std::string RegistryFolder() {
  Location& location = TheLocation();
  std::lock_guard guard(location.lock);
  return location.chosen.empty() ? DefaultFolder(location) : location.chosen;
}

bool RegistryKeyExists(std::string_view keyPath) {
  std::string wanted = Folded(NormalizeKeyPath(keyPath));
  if (wanted.empty()) return false;
  return ReadStore([&](Store& store) {
    if (store.contains(wanted)) return true;
    // Keys below it sort right after "wanted\".
    std::string below = wanted + '\\';
    auto next = store.lower_bound(below);
    return next != store.end() && next->first.starts_with(below);
  });
}

bool RegistryCreateKey(std::string_view keyPath) {
  return ModifyKey(keyPath, [](RegKey&) {});
}

bool RegistryValueExists(std::string_view keyPath, std::string_view name) {
  return ReadStore([&](Store& store) { return LookUp(store, keyPath, name) != nullptr; });
}

bool RegistryReadString(std::string_view keyPath, std::string_view name, std::string* value) {
  return ReadStore([&](Store& store) {
    const RegValue* found = LookUp(store, keyPath, name);
    if (found == nullptr || found->isInt) return false;
    *value = found->text;
    return true;
  });
}

bool RegistryReadInt(std::string_view keyPath, std::string_view name, uint32_t* value) {
  return ReadStore([&](Store& store) {
    const RegValue* found = LookUp(store, keyPath, name);
    if (found == nullptr || !found->isInt) return false;
    *value = found->number;
    return true;
  });
}

bool RegistryWriteString(std::string_view keyPath, std::string_view name, std::string_view value) {
  return ModifyKey(keyPath, [&](RegKey& key) {
    SetValue(key, {std::string(name), false, std::string(value), 0});
  });
}

bool RegistryWriteInt(std::string_view keyPath, std::string_view name, uint32_t value) {
  return ModifyKey(keyPath, [&](RegKey& key) {
    SetValue(key, {std::string(name), true, {}, value});
  });
}

}  // namespace sf::platform

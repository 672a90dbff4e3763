#include "platform/registry.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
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

struct RegKey {
  std::string path;
  std::vector<RegValue> values;
};

using Store = std::vector<RegKey>;

bool SameName(std::string_view a, std::string_view b) {
  return CompareIgnoringAsciiCase(SjisToUtf8(a), SjisToUtf8(b)) == 0;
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
  for (RegKey& key : store) {
    if (SameName(key.path, path)) return &key;
  }
  return nullptr;
}

RegKey& FindOrAddKey(Store& store, const std::string& path) {
  if (RegKey* key = FindKey(store, path)) return *key;
  store.push_back({path, {}});
  return store.back();
}

RegValue* FindValue(RegKey& key, std::string_view name) {
  for (RegValue& value : key.values) {
    if (SameName(value.name, name)) return &value;
  }
  return nullptr;
}

void SetValue(RegKey& key, RegValue value) {
  if (RegValue* old = FindValue(key, value.name)) {
    *old = std::move(value);
  } else {
    key.values.push_back(std::move(value));
  }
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
  for (const RegKey& key : store) {
    out += '[' + Escape(key.path, "") + "]\n";
    for (const RegValue& value : key.values) {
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

  ~Location() {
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

std::string TemporaryFolder(Location& location) {
  if (location.temporary.empty()) {
    const char* base = getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/sunfable-registry-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) location.temporary = pattern;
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

std::string StorePath() { return RegistryFolder() + "/" + kStoreName; }

Store LoadStore() {
  std::vector<uint8_t> bytes;
  if (!ReadWholeNativeFile(StorePath(), &bytes)) return {};
  return Parse(bytes);
}

// Reads, changes and writes the store under a file lock, so two running games sharing it do not
// lose each other's changes.
template <typename Change>
bool ModifyKey(std::string_view keyPath, Change change) {
  std::string path = NormalizeKeyPath(keyPath);
  std::string folder = RegistryFolder();
  if (path.empty() || folder.empty() || !CreateNativeFolders(folder)) return false;
  int lockFd = open((folder + "/" + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lockFd >= 0) flock(lockFd, LOCK_EX);
  Store store = LoadStore();
  change(FindOrAddKey(store, path));
  std::string text = Serialize(store);
  bool ok = WriteNativeFileAtomic(StorePath(), text.data(), text.size());
  if (lockFd >= 0) close(lockFd);
  return ok;
}

// The value, or null; the store it points into is kept by the caller.
const RegValue* LookUp(Store& store, std::string_view keyPath, std::string_view name) {
  std::string path = NormalizeKeyPath(keyPath);
  RegKey* key = path.empty() ? nullptr : FindKey(store, path);
  return key != nullptr ? FindValue(*key, name) : nullptr;
}

}  // namespace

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
  std::string wanted = SjisToUtf8(NormalizeKeyPath(keyPath));
  if (wanted.empty()) return false;
  for (const RegKey& key : LoadStore()) {
    std::string path = SjisToUtf8(key.path);
    if (CompareIgnoringAsciiCase(path, wanted) == 0 ||
        (path.size() > wanted.size() && path[wanted.size()] == '\\' &&
         CompareIgnoringAsciiCase(std::string_view(path).substr(0, wanted.size()), wanted) == 0)) {
      return true;
    }
  }
  return false;
}

bool RegistryCreateKey(std::string_view keyPath) {
  return ModifyKey(keyPath, [](RegKey&) {});
}

bool RegistryValueExists(std::string_view keyPath, std::string_view name) {
  Store store = LoadStore();
  return LookUp(store, keyPath, name) != nullptr;
}

bool RegistryReadString(std::string_view keyPath, std::string_view name, std::string* value) {
  Store store = LoadStore();
  const RegValue* found = LookUp(store, keyPath, name);
  if (found == nullptr || found->isInt) return false;
  *value = found->text;
  return true;
}

bool RegistryReadInt(std::string_view keyPath, std::string_view name, uint32_t* value) {
  Store store = LoadStore();
  const RegValue* found = LookUp(store, keyPath, name);
  if (found == nullptr || !found->isInt) return false;
  *value = found->number;
  return true;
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

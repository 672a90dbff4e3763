// Feeds arbitrary bytes as the settings store's file (registry.txt): reading any of it keeps
// inside the text, and a value written afterwards reads back exactly, beside what was there.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/registry.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A folder of the run's own, removed when the run ends.
struct StoreFolder {
  std::string path;
  StoreFolder() {
    char pattern[] = "/tmp/sunfable-fuzz-registry-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    path = pattern;
    sf::platform::SetRegistryFolder(path);
  }
  ~StoreFolder() {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = Folder();
  // Replaced by a rename, as another process would, so the store reads the new file.
  const std::string temporary = folder + "/registry.tmp";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  if (std::rename(temporary.c_str(), (folder + "/registry.txt").c_str()) != 0) std::abort();

  std::string text;
  std::uint32_t number = 0;
  for (const char* key : {"Software\\A", "A", "Software\\\x82\xa0\\B", "[", "\\"}) {
    sf::platform::RegistryKeyExists(key);
    sf::platform::RegistryReadString(key, "v", &text);
    sf::platform::RegistryReadInt(key, "v", &number);
  }
  Check(sf::platform::RegistryWriteString("Software\\Fuzz", "v=%\x82\xa0\n", "t\x82\x5c\r\n"));
  Check(sf::platform::RegistryReadString("Software\\Fuzz", "v=%\x82\xa0\n", &text));
  Check(text == "t\x82\x5c\r\n");
  Check(sf::platform::RegistryWriteInt("Software\\Fuzz", "n", 4000000000u));
  Check(sf::platform::RegistryReadInt("Software\\Fuzz", "n", &number) && number == 4000000000u);
  return 0;
}

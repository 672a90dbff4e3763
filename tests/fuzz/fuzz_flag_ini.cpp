// Feeds arbitrary bytes to the "flag.ini" reader: the cleaning, the count pass and the fill pass
// over the entries it counted, every read kept inside the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/memory.h"
#include "debugger/flags/flag_ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = [] {
    sf::MemStartUp();
    return true;
  }();
  (void)started;
  std::string cleaned;
  int line = 0;
  if (!sf::CleanFlagIniText(reinterpret_cast<const char*>(data), static_cast<int>(size), &cleaned,
                            &line)) {
    return 0;
  }
  sf::ResetFlagIni();
  const int count = sf::ParseFlagIniLines(cleaned, false);
  if (count > 0) {
    sf::FlagIniTableRecord& table = sf::FlagIniTable;
    sf::MemAlloc(table.entries, count * static_cast<int>(sizeof(sf::FlagIniEntry)), "FUZZ");
    table.entryCount = count;
    if (sf::ParseFlagIniLines(cleaned, true) != count) std::abort();
    char name[sf::kFlagNameSize];
    for (int i = 0; i < count; ++i) {
      sf::FormatFlagName(table.Entries()[i].bank, table.Entries()[i].index, name);
    }
  }
  sf::FreeFlagIni();
  return 0;
}

// The bust-shot table reader on arbitrary file bytes, then lookups and the part offsets of every
// set it kept.
#include <cstdint>

#include "base/memory.h"
#include "objects/bust_shots.h"
#include "objects/obj_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  sf::ParseBustShotTable(data, static_cast<int>(size));
  int64_t sum = sf::FindBustShot("A") + sf::FindBustShot("\x82\xA0");
  for (int i = 0; i < sf::BustShotTable.count; ++i) {
    sum += sf::FindBustShot(sf::BustShotTable.records[i].name);
    for (int part = 0; part < 3; ++part) {
      int x = 0, y = 0;
      sf::BustShotPartOffset(i, part, &x, &y);
      sum += static_cast<int64_t>(x) + y + sf::BustShotImageName(i, part)[0];
    }
  }
  sf::FreeBustShotTable();
  return sum == 0x7FFFFFFF ? 1 : 0;
}

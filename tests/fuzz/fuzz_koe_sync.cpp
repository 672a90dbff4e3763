// Lip-sync files on arbitrary bytes: the header and entries read through their bounds, every
// voice key of the first entries started and its bits read at several times.
#include <cstdint>
#include <cstring>

#include "base/clocks.h"
#include "base/memory.h"
#include "text/koe_sync.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  sf::MemBlock block;
  sf::MemAlloc(block, static_cast<int>(size) + 1, "KOESYNC_FUZZ");
  if (block.data == nullptr) return 0;
  std::memcpy(block.data, data, size);
  sf::TakeKoeSyncFile(block, static_cast<int>(size));
  for (int voice : {0, 1, 2, 3, -1}) {
    sf::FaderClock = 0;
    sf::StartKoeSync(voice, 22050);
    for (int ms : {0, 50, 1000, 100000, -5}) {
      sf::FaderClock = ms;
      (void)sf::ReadKoeSyncMouth();
    }
  }
  sf::FreeKoeSyncFile();
  return 0;
}

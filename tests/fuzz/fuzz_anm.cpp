// The anm reader on arbitrary file bytes, then every set of an accepted file played through its
// modes, so that the playback walks whatever tables the checks let through.
#include <cstdint>
#include <cstring>

#include "base/memory.h"
#include "objects/anm_anime.h"

// Copies the input into slot 0, and only when the check returns null plays up to eight sets in
// every mode, 64 steps each. Accepted or refused, the file ends at the same slot clear, so the
// next input starts afresh.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  sf::AnmSlot& slot = sf::AnmSlots[0];
  slot = sf::AnmSlot{};
  // The extra byte keeps the request above zero for an empty input: size 0 asks for 1 byte.
  sf::MemAlloc(slot.file, static_cast<int>(size) + 1, "fuzz_anm");
  if (slot.file.data == nullptr) return 0;
  if (size > 0) std::memcpy(slot.file.data, data, size);
  int64_t sum = 0;
  if (sf::AnmCheckFile(slot, static_cast<int64_t>(size)) == nullptr) {
    slot.refCount = 1;
    for (int f = 0; f < slot.header->frameCount; ++f) slot.frames[f].part = -1;
    for (int set = 0; set < slot.header->setCount && set < 8; ++set) {
      for (int mode = sf::kAnimeOneShot; mode <= sf::kAnimeEyeBlink; ++mode) {
        // Fresh state and outputs for each mode, so no playback starts from the position the last
        // one reached.
        sf::ObjAnimeState state{};
        int32_t patNo = 0, ganX = 0, ganY = 0, extra = 0;
        int32_t repX[8] = {}, repY[8] = {};
        uint8_t repTr[8] = {}, ganTr = 0;
        const sf::ObjAnimeTarget target{&state, &patNo, repX,   repY,   repTr,
                                        &ganX,  &ganY,  &ganTr, &extra, nullptr};
        sf::AnmStart(target, 0, set, 2, mode);
        for (int step = 0; step < 64; ++step) {
          sf::AnmStep(&state, 0);
          sf::AnmLoadWait(0, &state);
          // Widening the first term makes the whole addition 64-bit, so extreme positions from the
          // file cannot overflow an int.
          sum += int64_t{state.anmSeqPos} + state.anmFramePos + state.waitTime;
        }
        sf::AnmFinish(0, &state);
        int w = 0, h = 0;
        sf::AnmGetFrameSize(0, state.anmFramePos, &w, &h);
        sum += int64_t{w} + h;
      }
    }
  }
  sf::AnmSlotClear(0);
  return sum == 1 ? 1 : 0;
}

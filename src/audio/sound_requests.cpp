#include "audio/sound_requests.h"

#include <cmath>
#include <cstring>

#include "base/folders.h"

namespace sf {

namespace {

constexpr int kMaxPackSlot = 31;

void EmptyEntry(SoundRequestEntry& entry) {
  entry.name[0] = '\0';
  entry.file[0] = '\0';
  entry.packSlot = -1;
}

template <size_t N>
void Terminate(char (&text)[N]) {
  text[N - 1] = '\0';
}

void RepairStreamPosition(double& value) {
  if (!std::isfinite(value)) value = -1.0;
}

void RepairEntry(SoundRequestEntry& entry) {
  Terminate(entry.name);
  Terminate(entry.file);
  if (entry.packSlot < -1 || entry.packSlot > kMaxPackSlot) entry.packSlot = -1;
  if (entry.baseSlot < 0 || entry.baseSlot >= kBaseFolderSlots || entry.kindSlot < 0 ||
      entry.kindSlot >= kKindFolderSlots) {
    EmptyEntry(entry);
    entry.baseSlot = 0;
    entry.kindSlot = 0;
  }
  RepairStreamPosition(entry.streamStart);
  RepairStreamPosition(entry.streamLoop);
  RepairStreamPosition(entry.streamEnd);
  RepairStreamPosition(entry.savedStreamPosition);
}

}  // namespace

void ResetSoundRequest(SoundRequest& request) {
  EmptyEntry(request.current);
  EmptyEntry(request.replay);
  EmptyEntry(request.paused);
  request.volume = 255;
}

void ResetPcmSoundRequests() {
  for (SoundRequest& request : PcmSoundRequests) ResetSoundRequest(request);
}

void ClearSoundRequest(SoundRequest& request) { EmptyEntry(request.current); }

void RepairSoundRequest(SoundRequest& request) {
  RepairEntry(request.current);
  RepairEntry(request.replay);
  RepairEntry(request.paused);
}

void RepairPcmEventSlot(PcmEventSlot& slot) {
  for (PcmEventEntry& entry : slot.entries) Terminate(entry.file);
  if (slot.channel < -1 || slot.channel >= kPcmChannelCount || slot.mode < 0 || slot.mode > 3 ||
      slot.count < 0 || slot.count > kPcmEventEntryCount || slot.current < -1 ||
      slot.current >= slot.count) {
    std::memset(&slot, 0, sizeof slot);
    slot.channel = -1;
    slot.current = -1;
  }
}

void RepairMovieState(MovieState& movie) { Terminate(movie.name); }

}  // namespace sf

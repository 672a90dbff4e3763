// The sound records of the save state block: the request records of the music, the PCM channels,
// the system sound effects and the voice, the music's extras, the PCM events and the movie. Their
// bytes are a save format. The live records are the block's fields, reached through the
// references below, which the interpreter binds (the sound code never includes it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/record_layout.h"

namespace sf {

// One sound as it was asked for: by name, by file, its positions and its stream positions (for
// the media player, in seconds).
struct SoundRequestEntry {
  char name[36];
  int32_t packSlot;  // -1 none, else 0..31
  char file[520];
  int32_t baseSlot;
  int32_t kindSlot;
  int32_t playCount;
  int32_t start;
  int32_t loopStart;
  int32_t end;
  int32_t savedPosition;
  uint8_t padding588[4];
  double streamStart;  // IEEE-754, little-endian
  double streamLoop;
  double streamEnd;
  double savedStreamPosition;
  int32_t kindTag;
  int32_t callerTag;
  int32_t isStream;
  uint8_t padding636[4];
};
static_assert(sizeof(SoundRequestEntry) == 640);
SF_REGION(SoundRequestEntry, name, 0, 36);
SF_REGION(SoundRequestEntry, packSlot, 36, 4);
SF_REGION(SoundRequestEntry, file, 40, 520);
SF_REGION(SoundRequestEntry, baseSlot, 560, 4);
SF_REGION(SoundRequestEntry, kindSlot, 564, 4);
SF_REGION(SoundRequestEntry, playCount, 568, 4);
SF_REGION(SoundRequestEntry, start, 572, 4);
SF_REGION(SoundRequestEntry, loopStart, 576, 4);
SF_REGION(SoundRequestEntry, end, 580, 4);
SF_REGION(SoundRequestEntry, savedPosition, 584, 4);
SF_REGION(SoundRequestEntry, streamStart, 592, 8);
SF_REGION(SoundRequestEntry, streamLoop, 600, 8);
SF_REGION(SoundRequestEntry, streamEnd, 608, 8);
SF_REGION(SoundRequestEntry, savedStreamPosition, 616, 8);
SF_REGION(SoundRequestEntry, kindTag, 624, 4);
SF_REGION(SoundRequestEntry, callerTag, 628, 4);
SF_REGION(SoundRequestEntry, isStream, 632, 4);

// What plays now, what a replay plays, what a pause set aside, and the request's volume.
struct SoundRequest {
  SoundRequestEntry current;
  SoundRequestEntry replay;
  SoundRequestEntry paused;
  int32_t volume;
  uint8_t padding1924[4];
};
static_assert(sizeof(SoundRequest) == 1928);
SF_REGION(SoundRequest, current, 0, 640);
SF_REGION(SoundRequest, replay, 640, 640);
SF_REGION(SoundRequest, paused, 1280, 640);
SF_REGION(SoundRequest, volume, 1920, 4);

// Where a paused CD track stood.
struct CdPauseRecord {
  char name[36];
  int32_t playCount;
  int32_t track;
  int32_t minutes;
  int32_t seconds;
  int32_t frames;
};
static_assert(sizeof(CdPauseRecord) == 56);

// The music's extras after its request; the order of the fields is ours.
struct BgmExtras {
  int32_t source;  // 1 CD audio, 0 files
  CdPauseRecord cdPause;
  int32_t switches[3];  // the three music switches that the game-system initialisation clears
};
static_assert(sizeof(BgmExtras) == 72);
SF_REGION(BgmExtras, source, 0, 4);
SF_REGION(BgmExtras, cdPause, 4, 56);
SF_REGION(BgmExtras, switches, 60, 12);

constexpr int kPcmEventEntryCount = 32;

struct PcmEventEntry {
  char file[520];
  int32_t weight;
  int32_t minInterval;
  int32_t maxInterval;
};
static_assert(sizeof(PcmEventEntry) == 532);

struct PcmEventSlot {
  int32_t channel;  // -1 automatic, else 0..15
  int32_t mode;     // 0 none, 1 loop, 2 random, 3 once each
  int32_t totalWeight;
  int32_t current;  // the entry playing, -1 none
  int32_t startTime;
  int32_t interval;
  int32_t count;  // entries defined, 0..32
  PcmEventEntry entries[kPcmEventEntryCount];
};
static_assert(sizeof(PcmEventSlot) == 17052);
SF_REGION(PcmEventSlot, count, 24, 4);
SF_REGION(PcmEventSlot, entries, 28, 17024);

// The movie as the scenario started it (saved).
struct MovieState {
  char name[36];
  int32_t loop;
  int32_t x1;
  int32_t y1;
  int32_t x2;
  int32_t y2;
};
static_assert(sizeof(MovieState) == 56);
SF_REGION(MovieState, loop, 36, 4);
SF_REGION(MovieState, y2, 52, 4);

constexpr int kPcmChannelCount = 16;
constexpr int kPcmEventCount = 16;

// The live records, bound to the save state block's fields.
extern SoundRequest& BgmSoundRequest;
extern BgmExtras& BgmExtraState;
extern SoundRequest (&PcmSoundRequests)[kPcmChannelCount];
extern SoundRequest& SeSoundRequest;
extern SoundRequest& KoeSoundRequest;
extern PcmEventSlot (&PcmEventSlots)[kPcmEventCount];
extern MovieState& SavedMovieState;

// Empties all three entries (name and file empty, packSlot -1) and sets the volume to 255.
void ResetSoundRequest(SoundRequest& request);
void ResetPcmSoundRequests();
// Empties the current entry only; the replay and paused entries stay.
void ClearSoundRequest(SoundRequest& request);

// A loaded save is outside input, and the sound code indexes tables with what it holds. Before
// anything replays them: strings cut and terminated, a packSlot outside -1..31 becomes -1, an
// entry whose baseSlot or kindSlot lies outside the folder tables is emptied, stream positions
// that are not finite become -1.0; an event slot whose channel, mode, count or current entry
// cannot index its entries is reset; the movie's name is terminated. Volumes, play counts and
// positions are left to the places that clamp them.
void RepairSoundRequest(SoundRequest& request);
void RepairPcmEventSlot(PcmEventSlot& slot);
void RepairMovieState(MovieState& movie);

}  // namespace sf

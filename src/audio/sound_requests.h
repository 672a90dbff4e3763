// The sound records of the save state block: the request records of the music, the PCM channels,
// the system sound effects and the voice, the music's extras, the PCM events and the movie. Their
// bytes are a save format. The live records are the block's fields, reached through the
// references below, which the interpreter binds (the sound code never includes it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/record_layout.h"

namespace sf {

struct PcmStream;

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

// Issues a request: fills the current entry (a null name or file stores "", at most 35 bytes of
// each are kept) and copies it into the replay entry. The stream form keeps the three stream
// positions in seconds.
void SetSoundRequest(const char* name, const char* file, SoundRequest& request, int packSlot,
                     int baseSlot, int kindSlot, int playCount, int start, int loopStart, int end,
                     int kindTag, int callerTag);
void SetStreamSoundRequest(const char* name, const char* file, SoundRequest& request, int packSlot,
                           int baseSlot, int kindSlot, int playCount, double streamStart,
                           double streamLoop, double streamEnd, int kindTag, int callerTag);

// The one way a buffered sound starts: the request registered (when given) before anything is
// looked for, the output buffer freed, the source attached from memory or found as nwa, ogg or
// wav in the folder of (baseSlot, kindSlot) and then in the pack slot, the start volumes set and
// the channel played (fadeIn > 0 fades up from 0). The buffer used; 0 for a null file; a negative
// code after an error, reported to the player.
int PlaySoundFile(int baseSlot, const PcmStream* memory, SoundRequest* request, int buffer,
                  const char* name, int packSlot, const char* file, int kindSlot, int playCount,
                  int fadeIn, int start, int loopStart, int end, int kindTag, int callerTag,
                  int characterVolume);
// The same for an mp3 file played as a media stream.
int PlayStreamFile(int kindTag, SoundRequest* request, int buffer, const char* name, int packSlot,
                   const char* file, int baseSlot, int kindSlot, int playCount, int fadeIn,
                   int callerTag, double streamStart, double streamLoop, double streamEnd);

// Fades the buffer out over ms (0 at once) on both back ends and clears the current entry.
void StopSoundBuffer(int ms, int buffer, SoundRequest* request);
// Keeps the current entry with the position reached in the paused entry and stops the sound.
void PauseSound(SoundRequest& request, int buffer);
// Plays the paused entry again from its position (play 0 only registers it); an empty paused
// entry stops the buffer.
void ResumeSound(int play, SoundRequest& request, int buffer);
// The same from the replay entry, from its own start.
void ReplaySound(int buffer, int play, SoundRequest& request);
// Sets the request volume layer (0..255) at once or as a fade over |ms|, and keeps it in the
// request; a buffer below 0 only keeps it.
void SetSoundVolume(int ms, int buffer, int volume, SoundRequest* request);
// Changes the passes still to come of the playing sound (-1 endless, 0 ends at the end of the
// data); both the current and the replay entry take it as plays: 0 endless, else count + 1.
void SetSoundPlayCount(int buffer, SoundRequest& request, int count);
// 1 while the buffer plays; an endless sound is switched to end at its next end, so that a wait
// on it ends.
int PollSoundForWait(int buffer, SoundRequest& request);
int IsSoundBufferPlaying(int buffer, const SoundRequest& request);
int IsSoundFading(int buffer, int isStream);
// Whether a fade wait goes on (the interpreter pops its state when it does not).
int StepSoundFadeWait(int buffer, int isStream);
// Reads a file that FindSoundFile found (where: 0, 1, 2 loose; 10, 11, 12 in the pack) whole
// into stream. A file of sizeLimit bytes or more (0 no limit) is not loaded and its size is
// returned; -1 when it cannot be found; else 0, and the stream holds the sound when it opened.
int LoadSoundToMemory(int sizeLimit, PcmStream& stream, const char* name, int where);
// Stops everything audible: the PCM events, the movie, the music, the PCM channels, the voice and
// its buffers and in-memory streams.
void StopAllSound();

// Error boxes captioned "サウンドエラー" shown this run; at most two are.
extern int SoundErrorBoxCount;
// Such a box asked for while the main window has shown no frame yet waits for this call, made
// after each frame's paint, so that it follows the first picture instead of holding it back.
void ShowHeldSoundErrorBoxes();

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

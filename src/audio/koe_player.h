// The voice player: the voice of a message line (or a replayed one) is found by its number,
// decoded whole, sped up when the player asks for it, and played on voice buffer 2 or 3 in turn,
// so that the previous voice fades out while the next starts. A voice lowers the music while it
// plays.
#pragma once

#include <cstdint>

#include "audio/pcm_stream.h"

namespace sf {

// The voice the game saves: the current voice's number (-1 none), its speaker and layout, and
// whether its command applied the voice mode and the character switches. A load speaks it again.
struct SavedKoeRecord {
  int32_t number;
  int32_t speaker;
  int32_t layout;
  int32_t applySwitches;
};
static_assert(sizeof(SavedKoeRecord) == 16);
// Bound to the save state block's field.
extern SavedKoeRecord& SavedKoe;

// The voices the scenario's voice commands last asked for, which the system commands read back
// and set: for each kind (0 any voice command, 1 those that apply the voice mode and the
// character switches, 2 those that do not) two copies of {voice number, second parameter}.
// Copy 1 follows every voice command, copy 0 only those outside an EX call. Saved with the game.
struct KoeCommandRecord {
  int32_t pairs[3][2][2];  // [kind][copy][number, second]
};
static_assert(sizeof(KoeCommandRecord) == 48);

struct KoeVoice {
  int number = -1;
  int speaker = -1;
  int layout = 0;
};

struct KoePlayerState {
  int buffer = 2;  // the voice buffer in use, 2 or 3
  KoeVoice current;
  KoeVoice previous;
  // The voice attached to the text printed next: the message store's copy and the full-screen
  // backlog's (kKoeStoreCopy, kKoeFsMsgBkCopy). Each is used up by the first character stored
  // after it; a forgetting stop clears both.
  KoeVoice textCopies[2];
  int started = 0;  // a voice actually started (read by the message printer)
};
extern KoePlayerState KoePlayer;

constexpr int kKoeStoreCopy = 0;
constexpr int kKoeFsMsgBkCopy = 1;

// The two voices in memory, index 0 for buffer 2 and 1 for buffer 3.
extern PcmStream KoeStreams[2];

// The current line is voice only: its text is not shown. The voice of such a line was started.
extern unsigned char VoiceOnlyLine;
extern int KoeOnlyMark;
// A message voice or replay holds the message key wait's auto mode until "#KOEWAIT_TIME=" ms
// after it ended.
extern int KoeHoldFlag;

// The voice of a message line: the voice mode and the speaker's switches decide (when
// applySwitches is set) whether it plays, at the speaker's volume.
void PlayMessageKoe(int voiceNo, int speaker, int layout, int applySwitches);
// Finds, loads and plays a voice; force plays it while skipping. context 0 a message line, 1 or
// 99 a replay (they choose the speed change). 0 not found, 1 found but not played, 2 played.
int PlayKoe(int voiceNo, int layout, int context, int force, int characterVolume);
// Plays a stored voice again (replay icons, backlog, window buttons; 99 the debugger's key).
void ReplayKoe(int voiceNo, int layout, int context);
// Fades the voice out over 100 ms (a voice the player keeps on reading stays unless forced);
// forget also takes the voice away from the text printed next and from the save.
void StopKoe(int forget, int force);
// 1 while the current voice buffer plays.
int IsKoePlaying();
void SetKoeVolume(int volume, int ms);
// The voice a replay plays: the saved copy's number (-1 none), which a special call keeps.
int CurrentKoeNumber();
// The replay context of the replay icons, the backlog and the window buttons.
constexpr int kKoeReplayContext = 1;
// The voice a stored character takes from text copy `copy`: its number when it exists (its
// layout byte in *layout), else -1. The copy is used up either way.
int TakeKoeTextCopy(int copy, int* layout);
// After a load: the saved voice speaks again.
void RestartMessageKoe();
// The text printed next and the save lose their voice (the voice itself plays on).
void ForgetKoe();

// How a step of KOEPLAYWAIT went: the wait goes on, or it ended by the voice's end, by a key, or
// by skipping without a key.
enum KoeWaitEnd { kKoeWaitGoesOn = 0, kKoeWaitVoiceEnded, kKoeWaitKey, kKoeWaitSkipped };
// One step of the voice wait: keyFlag lets a key end it (keyPressed tells whether one was pressed
// in this frame). An ended wait has stopped the voice; the interpreter writes the register and
// pops.
int StepKoePlayWait(int keyFlag, int keyPressed);

}  // namespace sf

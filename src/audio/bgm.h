// Background music, asked for by registered name: the two track tables of the configuration map
// names to files (nwa, ogg, wav, or an mp3 played as a media stream) and to CD-audio tracks. One
// piece plays at a time, on output buffer 0 or 1; a cross-fade leaves the old piece fading out on
// the other buffer.
#pragma once

#include <cstdint>

#include "audio/ds_channels.h"

namespace sf {

// The music's lowering level while a voice plays (0..255, 255 not lowered): 255 after every new
// piece of music and at the game system's start.
extern int BgmLoweringLevel;

// The music's run-time state (not saved): the buffer in use, whether the piece is an mp3, and for
// the debugger the current and the previous name and play count.
struct BgmStateRecord {
  int32_t toggle = 0;
  int32_t mp3 = 0;
  char name[36] = {};
  int32_t playCount = 0;
  char previousName[36] = {};
  int32_t previousPlayCount = 0;
};
extern BgmStateRecord BgmState;

// What start-up found out about CD audio, written by the shell's track registration: whether CD
// audio may be used at all, whether a CD with audio tracks is there, and whether the BGM folder
// lies on the CD drive (then a cross-fade would read data and CD audio at once).
struct BgmCdAvailability {
  int32_t usable = 0;
  int32_t present = 0;
  int32_t bgmFolderOnCd = 0;
};
extern BgmCdAvailability BgmCd;

// At the game system's start: buffer 0, the lowering level 255.
void InitBgm();

// The entry of the file table (acceptMissing 1 also takes entries whose file was not found) or of
// the CD table whose registered name is name, any ASCII case; -1 none.
int FindDsTrack(const char* name, int acceptMissing);
int FindCdTrack(const char* name);

// Plays the music registered as name: playCount 0 loops, n plays n times; fadeIn in ms; with
// crossFade the old piece fades out over it on the other buffer. A start given in milliseconds or
// in sample frames (-1 none) overrides the track's.
void PlayBgm(const char* name, int playCount, int fadeIn, int crossFade, int startMs,
             int startSamples);
// Plays a CD track (index -2 looks the name up, -1 only clears the request); resume 1 starts
// where the pause left it.
void PlayCdBgm(const char* name, int playCount, int fadeIn, int resume, int index);
// Switches the playing music to the file of name at the same position; both files must hold the
// same number of samples, else the piece starts anew.
void ChangeBgm(const char* name);
// Registers the request with the new name and file and reopens buffer's stream on the file. 1 on
// success, 0 when the file is missing or its length differs.
int ChangeBgmFile(const char* file, int buffer, const char* name, int packSlot);
// Stops every music output at once; the request stays, so the music switch can restart it.
void StopBgm();
// Fades the music out over ms; 0 stops every music output at once and clears the request.
void FadeOutBgm(int ms);
int IsBgmPlaying();
int IsBgmFading();
// The position in milliseconds.
int GetBgmPosition();
// -1 loops, 0 ends at the end of the current pass.
void SetBgmLoop(int count);
void SetBgmVolume(int volume, int ms);
void ReplayBgm();
void PauseBgm();
void ResumeBgm();
// The lowering layer of both music buffers to level (0..255), at once (ms 0) or over |ms|.
void FadeBgmKoeVolume(int ms, int level);
// The byte offset of a start in milliseconds or sample frames in the music file (kind 0 wav,
// 1 nwa, 2 ogg), always on a whole frame; -1 when the file cannot be read.
int GetBgmStartOffset(const char* file, int kind, int inPack, int startMs, int startSamples);
// Where a track's file lies in the BGM folder: loose nwa, ogg, wav (kind set), then a loose mp3,
// then nwa, ogg, wav in the BGM pack when searchPack. 0 none, 1 loose, 2 mp3, 3 in the pack.
int FindBgmFile(const char* file, int searchPack, int* kind);
// Opens the found music file (of kind, loose or in the pack) on channel (a choice code too),
// reads its format and frees the channel again. 1 when the format was read.
int ReadBgmFileFormat(int channel, const char* file, int kind, int inPack, DsChannelFormat* format);
// Whether MPLAYWAIT and MFADEWAIT go on (the interpreter pops when they do not).
int StepBgmPlayWait();
int StepBgmFadeWait();
// After a load: a looping piece whose request holds a name starts again from its start.
void ReplayLoopingBgm();

}  // namespace sf

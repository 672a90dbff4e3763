// What the debugger's sound window shows of each sound source: the name or number asked for last
// while it plays (pending), and the one that played last. The sound code fills the pending
// entries as it starts sounds; the frame's debug step moves each to the last-played entry once
// its source has stopped.
#pragma once

#include <cstdint>

namespace sf {

constexpr int kDebugSoundNameSize = 64;
constexpr int kDebugPcmChannels = 16;    // output buffers 32 to 47
constexpr int kDebugSeChannels = 8;      // output buffers 48 to 55
constexpr int kDebugSysSeChannels = 16;  // output buffers 4 to 19
constexpr int kDebugPcmFirstBuffer = 32;
constexpr int kDebugSeFirstBuffer = 48;
constexpr int kDebugSysSeFirstBuffer = 4;

struct DebugSoundRecordsState {
  char pendingBgm[kDebugSoundNameSize];
  std::uint32_t pendingBgmStamp;
  char lastBgm[kDebugSoundNameSize];
  std::uint32_t lastBgmStamp;
  int pendingKoe;  // -1 none
  int pendingKoeLayout;
  int lastKoe;  // -1 none
  int lastKoeLayout;
  char pendingPcm[kDebugPcmChannels][kDebugSoundNameSize];
  int pendingPcmValue[kDebugPcmChannels];
  char lastPcm[kDebugPcmChannels][kDebugSoundNameSize];
  int lastPcmValue[kDebugPcmChannels];
  char pendingSe[kDebugSeChannels][kDebugSoundNameSize];
  char lastSe[kDebugSeChannels][kDebugSoundNameSize];
  int pendingSysSe[kDebugSysSeChannels];  // -1 none
  int lastSysSe[kDebugSysSeChannels];
};
extern DebugSoundRecordsState DebugSoundRecords;

// Every name empty, every number -1.
void ResetDebugSoundRecords();

// The sound code notes what it starts: a music by name, a voice, a numbered PCM channel's file
// and play count, an automatic PCM channel's file (output buffers 48 to 55), a system sound on
// its slot (buffers 4 to 19). Channels and slots outside the records are not noted.
void NoteDebugBgm(const char* name);
void NoteDebugKoe(int voice, int layout);
void NoteDebugPcm(int channel, const char* name, int playCount);
void NoteDebugSe(int channel, const char* name);
void NoteDebugSysSe(int slot, int number);

}  // namespace sf

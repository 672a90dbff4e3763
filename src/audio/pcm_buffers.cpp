/*
 * Keeps whole sounds in memory in numbered slots that can be found by name. LoadPcmBuffer empties
 * the slot, locates and reads the file, and sets the name last, so a non-empty name marks a usable
 * slot for searching, counting and reloading. Names are stored and looked up through the same
 * BufferName reduction, which is what makes them match.
 */
#include "audio/pcm_buffers.h"

#include <cstdio>
#include <cstring>

#include "audio/ds_channels.h"
#include "audio/sound_files.h"
#include "audio/sound_requests.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/sjis_string.h"

namespace sf {

namespace {

// "■FileErr：PCMBUF_LOAD"
constexpr char kLoadHeadline[] = "\x81\xa1\x46ileErr\x81\x46PCMBUF_LOAD";
// "%s.wav ( nwa ) ( ogg ) が見つかりません。"
constexpr char kNotFoundText[] =
    "%s.wav ( nwa ) ( ogg ) \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81"
    "\x42";

// The name a buffer is known by: no folder, no extension, ASCII upper-cased, at most 35 bytes
// cut on a character boundary.
void BufferName(const char* name, char (&out)[kPcmBufferNameBytes]) {
  // The folder goes first, so a dot in a folder name is not taken for the extension:
  // "bgm\title.ogg" becomes "TITLE".
  const int slash = StrFindLastChar('\\', name);
  char bare[kPathSize];
  StrCopy(bare, name + slash + 1, kPathSize);
  const int dot = StrFindLastChar('.', bare);
  if (dot >= 0) bare[dot] = '\0';
  StrChangeCase(bare, true);
  StrCopy(out, bare, kPcmBufferNameBytes);
}

void CountChange(int n) {
  if (DebugModeFlag != 0) ++PcmBufferChangeCounts[n];
}

}  // namespace

PcmStream PcmBufferStreams[kPcmBufferCount];
int32_t PcmBufferChangeCounts[kPcmBufferCount] = {};

// Unlike FreePcmBuffer, this detaches no channels, so none may be reading a buffer when it runs.
void InitPcmBuffers() {
  for (int n = 0; n < kPcmBufferCount; ++n) {
    PcmBufferNames[n][0] = '\0';
    PcmStreamFree(PcmBufferStreams[n]);
    CountChange(n);
  }
}

void LoadPcmBuffer(int n, const char* name) {
  if (n < 0 || n >= kPcmBufferCount) return;
  // Clears the stored name too, so name must not point into this slot's entry. A null name or a
  // failed load leaves the slot empty.
  FreePcmBuffer(n);
  if (name == nullptr) return;
  char file[kPathSize];
  StrCopy(file, name, kPathSize);
  const int where = FindSoundFile(file);
  if (where < 0) {
    std::snprintf(SharedTextBuffer, sizeof SharedTextBuffer, kNotFoundText, name);
    if (DebugModeFlag != 0) {
      DebugMsgReport(kLoadHeadline, SharedTextBuffer, kDebugMsgError, kDebugMsgNoCategory);
    }
    ShowFileErrorBox();
    return;
  }
  PcmStream& stream = PcmBufferStreams[n];
  LoadSoundToMemory(0, stream, file, where);
  if (stream.inMemory == 0 || stream.dataBytes == 0) {
    PcmStreamFree(stream);
    return;
  }
  BufferName(name, PcmBufferNames[n]);
  CountChange(n);
}

void FreePcmBuffer(int n) {
  if (n < 0 || n >= kPcmBufferCount) return;
  // Must precede the free, or a channel would go on reading released sound data.
  DetachDsChannelsReading(PcmBufferStreams[n]);
  PcmStreamFree(PcmBufferStreams[n]);
  PcmBufferNames[n][0] = '\0';
  CountChange(n);
}

void FreeAllPcmBuffers() {
  for (int n = 0; n < kPcmBufferCount; ++n) FreePcmBuffer(n);
}

void ReloadPcmBuffers() {
  for (int n = 0; n < kPcmBufferCount; ++n) {
    char name[kPcmBufferNameBytes];
    // A copy is needed because LoadPcmBuffer empties the stored name before using its argument.
    std::memcpy(name, PcmBufferNames[n], sizeof name);
    // Ends the name even if the saved bytes hold no terminator.
    name[sizeof name - 1] = '\0';
    if (name[0] != '\0') LoadPcmBuffer(n, name);
  }
}

// With duplicate names the lowest slot wins. The result points into the table, so a later load or
// free of that slot changes what it refers to.
const PcmStream* FindPcmBuffer(const char* name) {
  if (name == nullptr) return nullptr;
  char wanted[kPcmBufferNameBytes];
  BufferName(name, wanted);
  for (int n = 0; n < kPcmBufferCount; ++n) {
    if (PcmBufferNames[n][0] != '\0' && std::strcmp(PcmBufferNames[n], wanted) == 0) {
      return &PcmBufferStreams[n];
    }
  }
  return nullptr;
}

int CountPcmBuffers() {
  int count = 0;
  for (const auto& name : PcmBufferNames) count += name[0] != '\0' ? 1 : 0;
  return count;
}

}  // namespace sf

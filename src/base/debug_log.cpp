#include "base/debug_log.h"

#include <cstring>

#include "audio/system_se.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "debugger/debug_msg_window.h"
#include "debugger/debug_window.h"
#include "interpreter/far_call.h"
#include "interpreter/proc_state.h"
#include "interpreter/save_state_block.h"
#include "shell/startup_init.h"

namespace sf {

DebugMsgRingState DebugMsgRing;
char DebugLogFileName[kPathSize] = {};
int32_t DebugMsgFilter[kDebugMsgFilterInts] = {1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1};

namespace {

constexpr char kMessageTag[] = "_DBMLOGM";
constexpr char kCommentTag[] = "_DBMLOGC";
constexpr int kErrorBeep = 3;
// An emptied text keeps a block below this size for the next message.
constexpr int kKeptEmptyBlockSize = 256;

DebugMsgBeepFunction beepFunction = PlaySystemSe;

bool IsGiven(const char* text) { return text != nullptr && text[0] != '\0'; }

void FreeText(DebugMsgText& text) {
  MemFreeUntracked(text.block);
  text.size = 0;
}

// A block at least as large as the text is reused as it is; a smaller one is replaced by one of
// exactly the text's size.
void StoreText(DebugMsgText& entryText, const char* text, const char* tag) {
  if (!IsGiven(text)) {
    if (entryText.block.handle == 0) return;
    if (entryText.size < kKeptEmptyBlockSize) {
      entryText.block.As<char>()[0] = '\0';
    } else {
      FreeText(entryText);
    }
    return;
  }
  const int size = GetStrSize(text);
  if (entryText.block.handle != 0 && entryText.size < size) FreeText(entryText);
  if (entryText.block.handle == 0) {
    MemAllocUntracked(entryText.block, size, tag);
    if (entryText.block.handle == 0) return;
    entryText.size = size;
  }
  std::memmove(entryText.block.data, text, size);
}

void ClearRing() {
  for (DebugMsgEntry& entry : DebugMsgRing.entries) {
    FreeText(entry.message);
    FreeText(entry.comment);
    entry.scene = 0;
    entry.line = 0;
  }
  DebugMsgRing.writePosition = 0;
  DebugMsgRing.count = 0;
  DebugMsgRing.oldest = 0;
}

// The interpreter's position: the scene is the first field of its InterpContext.
int CurrentScene() {
  int32_t scene;
  std::memcpy(&scene, LiveStateBlock.interpContext, sizeof scene);
  return scene;
}

bool ScenarioSuppressesNotes() {
  return LiveStateBlock.debugMsgSuppression[0] != 0 || LiveStateBlock.debugMsgSuppression[1] != 0;
}

// Whether the developer's filter and the state of the game let a note through.
bool NotePasses(int category) {
  if (DebugMsgFilter[kDebugMsgErrorsOnly] != 0) return false;
  if (ScenarioSuppressesNotes() && DebugMsgFilter[kDebugMsgShowSuppressed] == 0) return false;
  if (category >= 0 && category < kDebugMsgFilterSwitches && DebugMsgFilter[category] == 0) {
    return false;
  }
  if (SpecialCallActive != 0 && DebugMsgFilter[kDebugMsgInSpecialCall] == 0) return false;
  return InterruptCallActive == 0;
}

}  // namespace

void DebugMsgRingInit() { ClearRing(); }

void DebugMsgRingFree() { ClearRing(); }

int DebugMsgAdd(int scene, int line, const char* message, const char* comment) {
  DebugMsgEntry& entry = DebugMsgRing.entries[DebugMsgRing.writePosition];
  entry.scene = scene;
  entry.line = line;
  StoreText(entry.message, message, kMessageTag);
  StoreText(entry.comment, comment, kCommentTag);
  if (DebugMsgRing.count < kDebugMsgRingSize) ++DebugMsgRing.count;
  DebugMsgRing.writePosition = (DebugMsgRing.writePosition + 1) % kDebugMsgRingSize;
  if (DebugMsgRing.count == kDebugMsgRingSize) DebugMsgRing.oldest = DebugMsgRing.writePosition;
  return DebugMsgRing.writePosition;
}

void DebugMsgShow(int scene, int line, const char* message, const char* comment) {
  if (DebugWindowTable[kDebugWindowSlotMessages] == 0) return;
  char head[kDebugMsgHeadSize];
  DebugMsgFormatHead(head, scene, line);
  DebugMsgWindowAddRow(head, IsGiven(message) ? message : "", IsGiven(comment) ? comment : "");
}

// Logging stays off until the configuration can switch it on.
void DebugMsgLog(const char*, const char*, int, int) {}

void DebugMsgReport(const char* message, const char* comment, int kind, int category) {
  if (DebugModeFlag == 0) return;
  if (kind == kDebugMsgNote && !NotePasses(category)) return;
  const int scene = CurrentScene();
  const int line = LiveStateBlock.currentLine;
  DebugMsgAdd(scene, line, message, comment);
  DebugMsgShow(scene, line, message, comment);
  DebugMsgLog(message, comment, scene, line);
  if (kind == kDebugMsgError) beepFunction(kErrorBeep);
}

void DebugMsgFormatHead(char (&out)[kDebugMsgHeadSize], int scene, int line) {
  if (scene == -1) {
    out[0] = '\0';
    return;
  }
  FormatString(out, "Seen%04d(%05d)", scene, line);
}

int DebugMsgFormatRecord(char (&record)[kDebugMsgRecordSize], const char* message,
                         const char* comment, int scene, int line) {
  char head[kDebugMsgHeadSize];
  DebugMsgFormatHead(head, scene, line);
  const char* lines[3];
  int lineCount = 0;
  for (const char* text : {static_cast<const char*>(head), message, comment}) {
    if (IsGiven(text)) lines[lineCount++] = text;
  }
  int length = 0;
  for (int i = 0; i < lineCount; ++i) {
    // Room stays for the line ends of this and the later lines and for the closing empty line.
    const int lineEnds = 2 * (lineCount - i) + 2;
    length += StrCopy(record + length, lines[i], kDebugMsgRecordSize - length - lineEnds) - 1;
    std::memcpy(record + length, "\r\n", 2);
    length += 2;
  }
  if (lineCount != 0) {
    std::memcpy(record + length, "\r\n", 2);
    length += 2;
  }
  record[length] = '\0';
  return length;
}

void SetDebugMsgBeepFunction(DebugMsgBeepFunction beep) {
  beepFunction = beep != nullptr ? beep : PlaySystemSe;
}

}  // namespace sf

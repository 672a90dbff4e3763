#include "base/debug_log.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/file_access.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace sf {

DebugMsgRingState DebugMsgRing;
char DebugLogFileName[kPathSize] = {};
int32_t (&DebugMsgFilter)[kDebugMsgFilterInts] = SystemSave.debugMsgFilter;

namespace {

constexpr char kMessageTag[] = "_DBMLOGM";
constexpr char kCommentTag[] = "_DBMLOGC";
constexpr int kErrorBeep = 3;
// An emptied text keeps a block below this size for the next message.
constexpr int kKeptEmptyBlockSize = 256;

constexpr char kLogFolderName[] = "_DebugMessageLog";

// デバッグメッセージフォルダを作成しました。\n　%s\n
// ※ログファイルは起動の度に作成されます。たまには削除して下さい。
constexpr char kFolderCreatedText[] =
    "\x83"
    "f\x83o\x83"
    "b\x83O\x83\x81\x83"
    "b\x83Z\x81[\x83W\x83t\x83H\x83\x8B\x83_\x82\xF0\x8D\xEC"
    "\x90\xAC\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81"
    "B\n\x81@%s\n\x81\xA6\x83\x8D\x83O\x83t\x83@\x83"
    "C\x83\x8B\x82\xCD\x8BN\x93\xAE\x82\xCC\x93x\x82\xC9\x8D\xEC\x90\xAC\x82\xB3\x82\xEA\x82\xDC"
    "\x82"
    "\xB7\x81"
    "B\x82\xBD\x82\xDC\x82\xC9\x82\xCD\x8D\xED\x8F\x9C\x82\xB5\x82\xC4\x89\xBA\x82\xB3\x82"
    "\xA2\x81"
    "B";
// The caption is kept in the simplified Chinese code page, as the program has always shown it.
constexpr char kFolderCreatedCaption[] = "\xC8\xB7\xC8\xCF";

// Log state: the file stays open from the first record of the run until shutdown; the old logs
// are trimmed once per run, at the first write.
platform::File logFile;
bool logFirstWrite = true;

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

// The answers of an engine that has not installed its own: no position, nothing runs, no log,
// no window and no beep. These are the whole behaviour of the log on its own.
void NoPosition(int* scene, int* line) { *scene = *line = 0; }
bool No() { return false; }
int NoLogKeep() { return 0; }
void NoWindowRow(const char*, const char*, const char*) {}
int NoBeep(int) { return 0; }

constexpr DebugMsgHooks kNeutralHooks = {NoPosition, No, No,          No,
                                         NoLogKeep,  No, NoWindowRow, NoBeep};

// Whether the developer's filter and the state of the game let a note through.
bool NotePasses(int category) {
  if (DebugMsgFilter[kDebugMsgErrorsOnly] != 0) return false;
  if (DebugMsgEngine.scenarioSuppressesNotes() && DebugMsgFilter[kDebugMsgShowSuppressed] == 0) {
    return false;
  }
  if (category >= 0 && category < kDebugMsgFilterSwitches && DebugMsgFilter[category] == 0) {
    return false;
  }
  if (DebugMsgEngine.specialCallActive() && DebugMsgFilter[kDebugMsgInSpecialCall] == 0) {
    return false;
  }
  return !DebugMsgEngine.interruptCallActive();
}

// Makes the log folder when it is missing and tells the developer so.
bool LogFolderReady(const char* folder) {
  if (FileExists(folder, -1, -1) == 2) return true;
  CreateFolderPath(folder);
  if (FileExists(folder, -1, -1) != 2) return false;
  // Not the shared text buffer: the note being logged is often held there.
  char text[sizeof kFolderCreatedText + kPathSize];
  FormatString(text, kFolderCreatedText, folder);
  platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, text, kFolderCreatedCaption,
                           platform::MessageBoxKind::kOk);
  return true;
}

// Deletes the oldest logs so that keep of them remain with the new one. The names carry no year,
// so the age is the file's modification time; files of equal time go in name order.
void TrimOldLogs(const char* folder, int keep) {
  FileList list;
  const int count = FileListDebugLogs(list, folder);
  const int excess = count - keep + 1;
  if (excess > 0) {
    struct OldLog {
      platform::FileTime written;
      const char* name;
    };
    std::vector<OldLog> logs;
    const FileListItem* items = list.items.As<const FileListItem>();
    for (int i = 0; i < count; ++i) {
      char path[kPathSize];
      platform::FileTime written = 0;
      if (JoinPath(path, folder, items[i].name)) {
        GetFileTimes(path, -1, -1, nullptr, nullptr, &written);
      }
      logs.push_back({written, items[i].name});
    }
    std::stable_sort(logs.begin(), logs.end(),
                     [](const OldLog& a, const OldLog& b) { return a.written < b.written; });
    for (int i = 0; i < excess; ++i) {
      char path[kPathSize];
      if (JoinPath(path, folder, logs[i].name)) DeleteFileInSlots(path, -1, -1);
    }
  }
  MemFree(list.items);
  MemFree(list.names);
}

}  // namespace

DebugMsgHooks DebugMsgEngine = kNeutralHooks;

void DebugMsgRingInit() {
  ClearRing();
  logFile.Close();
  logFirstWrite = true;
}

void DebugMsgRingFree() {
  logFile.Close();
  ClearRing();
}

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
  if (!DebugMsgEngine.messageWindowOpen()) return;
  char head[kDebugMsgHeadSize];
  DebugMsgFormatHead(head, scene, line);
  DebugMsgEngine.messageWindowAddRow(head, IsGiven(message) ? message : "",
                                     IsGiven(comment) ? comment : "");
}

void DebugMsgLog(const char* message, const char* comment, int scene, int line) {
  // A value of 0 or less switches logging off.
  const int keep = DebugMsgEngine.logKeepCount();
  if (DebugModeFlag == 0 || keep <= 0) return;
  char folder[kPathSize];
  if (!JoinPath(folder, BaseFolderTable[kBaseSlotDebugLog], kLogFolderName)) return;
  if (!LogFolderReady(folder)) return;
  if (logFirstWrite) {
    logFirstWrite = false;
    TrimOldLogs(folder, keep);
  }
  char record[kDebugMsgRecordSize];
  if (DebugMsgFormatRecord(record, message, comment, scene, line) == 0) return;
  if (!logFile.IsOpen() && !OpenDebugLogFile(logFile, DebugLogFileName)) return;
  AppendToDebugLogFile(logFile, record);
}

void DebugMsgReport(const char* message, const char* comment, int kind, int category) {
  if (DebugModeFlag == 0) return;
  if (kind == kDebugMsgNote && !NotePasses(category)) return;
  int scene = 0;
  int line = 0;
  DebugMsgEngine.currentPosition(&scene, &line);
  DebugMsgAdd(scene, line, message, comment);
  DebugMsgShow(scene, line, message, comment);
  DebugMsgLog(message, comment, scene, line);
  if (kind == kDebugMsgError) DebugMsgEngine.beep(kErrorBeep);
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

void ResetDebugMsgHooks() { DebugMsgEngine = kNeutralHooks; }

}  // namespace sf

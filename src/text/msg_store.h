// The message store of each window (what its current page shows, one record per character,
// pictograph or line break, with the speaker name and a copy of the faces), and the two plain
// text buffers: the current message and the text log.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/memory.h"

namespace sf {

// One character, pictograph or line break of a page. The size takes two bytes, so that a window
// of 256-pixel characters replays at its own size.
struct MsgStoreRecord {
  std::int16_t x;
  std::int16_t y;
  std::uint8_t kind;  // 0 glyph, 1 pictograph in its colours, 2 in the text colour, 3 line break
  std::uint8_t picto;
  std::uint16_t code;  // Shift-JIS, lead byte high
  std::uint16_t size;
  std::int16_t colour;
  std::int16_t shadow;  // -1 none
  std::uint8_t pad14[2];
  std::int32_t group;
  std::int32_t dim;
  std::int32_t voice;  // -1 none
  std::uint8_t voiceLayout;
  std::uint8_t pad29[3];
};
static_assert(sizeof(MsgStoreRecord) == 32);
static_assert(offsetof(MsgStoreRecord, size) == 8 && offsetof(MsgStoreRecord, group) == 16 &&
              offsetof(MsgStoreRecord, voice) == 24);

// Marks the window whose work record holds `field` in MsgWinMayHoldText (in MsgWinMayBeRequested);
// a field outside the work records marks nothing.
void MarkMsgWinMayHoldText(const void* field);
void MarkMsgWinMayBeRequested(const void* field);

// A value of a window's work record that a pass over every window tests, often. Each write of a
// nonzero value, a copy of the whole record or store included, marks the window through Mark, so
// the pass goes over unmarked windows without touching their records.
template <typename T, void (*Mark)(const void*)>
class MsgWinMarkedValue {
 public:
  MsgWinMarkedValue() = default;
  MsgWinMarkedValue(T value) : value_(value) { MarkSet(); }  // NOLINT(google-explicit-constructor)
  MsgWinMarkedValue(const MsgWinMarkedValue& other) : value_(other.value_) { MarkSet(); }
  MsgWinMarkedValue& operator=(const MsgWinMarkedValue& other) { return *this = other.value_; }
  MsgWinMarkedValue& operator=(T value) {
    value_ = value;
    MarkSet();
    return *this;
  }
  operator T() const { return value_; }  // NOLINT(google-explicit-constructor)

 private:
  void MarkSet() const {
    if (value_ != 0) Mark(this);
  }
  T value_ = 0;
};

// A value that tells whether the window's page can go to the backlog, which tests it for every
// window at every page.
template <typename T>
using MsgWinStoreFlag = MsgWinMarkedValue<T, MarkMsgWinMayHoldText>;
static_assert(sizeof(MsgWinStoreFlag<int>) == sizeof(int));

// The window's layout when its page was stored, replayed with the page.
struct MsgStoreSnapshot {
  MsgWinStoreFlag<int> open;
  int priority;
  int xAnchor, yAnchor, x, y;
  int cols, rows;
  int areaWidth, areaHeight;
  int textEndX, textEndY;
  std::int16_t nameColour, nameShadow;
  int scene, line;
};

struct MsgStore {
  MemBlock records;  // MsgStoreRecord, "MSGST_MESS"
  int count = 0;
  int capacity = 0;  // records allocated, in steps of 256
  MemBlock name;     // NUL-terminated, "MSGST_NAME"
  std::uint8_t nameShown = 0;
  MemBlock faces;  // the 8 face records of the window's state, "MSGST_FACE"
  MsgStoreSnapshot snapshot = {};
};

// The size of the store's copy of a window's 8 face records.
constexpr int kMsgStoreFacesSize = 512;

// Frees records, name and face copy; counts and the name flag back to 0.
void FreeMsgStore(MsgStore& store);
// Frees the records and the face copy; the name stays.
void FreeMsgStoreKeepName(MsgStore& store);
// The destination's blocks freed, then a deep copy of the source (its own blocks).
void CopyMsgStore(MsgStore& destination, const MsgStore& source);
// Appends a record and returns the new count; 0 without memory. Its voice is -1, or the voice
// player's store copy when one is set and found (any record but a line break uses it up). The
// first record of a page takes the interpreter's scene and line. Records grow in steps of 256.
int AppendMsgStore(MsgStore& store, int kind, int x, int y, int size, int code, int picto,
                   int colour, int shadow, int group, int dim);
// The speaker name with its colours; an empty or missing name leaves none (flag 0).
void SetMsgStoreName(MsgStore& store, const char* name, int colour, int shadow, int flag);
// The copy of a window's 8 face records (512 bytes); freed when every face name is empty.
void UpdateMsgStoreFaces(MsgStore& store, const void* faces);

// The text log: everything printed since the game started, in debug mode. The length counts
// the terminating NUL (1 when empty).
constexpr int kMsgTextLogSize = 102400;
struct MsgTextLogRecord {
  char text[kMsgTextLogSize];
  int length;
};
extern MsgTextLogRecord MsgTextLog;
// Appends to the text log (callers append in debug mode only): a character (a byte, or lead
// byte x 256 + trail byte), a string character by character, CR LF at the log's end. What no
// longer fits is dropped, the NUL always kept.
void AppendTextLogChar(int code);
void AppendTextLogNewline();
void AppendTextLogString(const char* text);
// "【name】" and a line end; names of 1,275 bytes or more are cut.
void AppendTextLogName(const char* name);
// The text log emptied (a choice starts a fresh log).
void ClearMsgTextLog();

// The text of the windows as last replayed, for the debugger's copy key.
struct CurrentMsgTextRecord {
  char text[kMsgTextLogSize];
  int length;
};
extern CurrentMsgTextRecord CurrentMsgText;
// Appends a stored record's text: a character (kind 0), "＃Ａnn" or "＃Ｂnn" (kinds 1, 2), a line
// end (kind 3); a name as "【name】" and a line end; a line end. What does not fit is dropped.
void AppendCurrentText(int kind, int picto, int code);
void AppendCurrentTextName(const char* name);
void AppendCurrentTextNewline();
void ClearCurrentMsgText();
// The current speaker's name as the debugger shows it.
constexpr int kDebugSpeakerNameSize = 1024;
extern char DebugSpeakerName[kDebugSpeakerNameSize];
// The scene and line of the page the backlog shows, or of the full-screen backlog's entry the
// current text was built from (left as they are outside both).
void MsgBkShownPosition(int* scene, int* line);

}  // namespace sf

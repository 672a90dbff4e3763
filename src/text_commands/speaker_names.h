// What scenario text holds besides plain characters: the speaker name in 【】 before a line
// (looked up in the #NAMAE table, shown in the text or the name box, colouring the text after
// it), name-variable references (＊ global, ％ local, letters and an optional digit), the read
// and entry markers, and the print escapes that other texts expand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/memory.h"
#include "text/text_codes.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

// At a two-byte character outside quotes: 1 when it began a speaker name, now consumed (or when
// the name must wait for the windows' animations), 0 otherwise.
int HandleSpeakerName(InterpContext& ctx, SceneRecord& rec);
// Whether a two-byte character of this lead byte may begin a speaker name or a name reference
// (HandleSpeakerName and ExpandNameVarRef answer 0 for any other). Every character outside
// quotes asks this, and few lead with either byte.
inline bool MayBeginName(std::uint8_t lead) {
  static_assert(kCodeAsterisk >> 8 == kCodeNameOpen >> 8 &&
                kCodePercent >> 8 == kCodeNameOpen >> 8);
  return lead == kCodeNameOpen >> 8 || lead == kCodeNameOpenAlt >> 8;
}
// A read or entry marker inside a speaker name.
struct NameMarker {
  int kind;
  int flag;
};
constexpr int kNameBufferSize = 128;
// What ParseSpeakerName read: the name, its markers, and where the reader goes on.
struct ParsedName {
  char text[kNameBufferSize] = {};
  std::vector<NameMarker> markers;
  const std::uint8_t* next = nullptr;
};
// Reads the name after "【" up to "】": double quotes toggle quoting, "@" and "!" with their
// 16-bit numbers outside quotes are markers. A zero byte, a line feed or the end of the text
// before "】" ends the name there, with an error.
void ParseSpeakerName(const std::uint8_t* pos, const std::uint8_t* end, ParsedName* out);
// The #NAMAE entry whose name is exactly name, -1 none.
int LookupSpeakerName(const char* name);
// The window's colours for the speaker's name by its #NAMAE entry's colour mode (1 and 3 the
// entry's, 2 none, 0 unchanged); the defaults for no entry (-1).
void ColourSpeakerName(int window, int namaeIndex);

// At a two-byte character outside quotes, after HandleSpeakerName: 1 when a name reference was
// consumed (its text then prints from the scene's expanded text), 0 otherwise.
int ExpandNameVarRef(InterpContext& ctx, SceneRecord& rec);
// A name reference: the table (1 global, 0 local), the name's index, the character selected
// (-1 the whole name) and the bytes it takes.
struct NameVarRef {
  int global = 0;
  int index = 0;
  int digit = -1;
  int bytes = 0;
};
// 1 when text holds a name reference before end.
int ParseNameVarRef(const char* text, const char* end, NameVarRef* ref);
// The reference's text: the whole name, or its digit-th character (one- and two-byte characters
// counted alike); empty when the digit lies beyond the name.
std::string NameVarText(const NameVarRef& ref);

// The next character of the current window's pending name, and of the scene's expanded text.
void ContinuePendingMsgText(InterpContext& ctx, SceneRecord& rec);
void ContinueNameVarText(InterpContext& ctx, SceneRecord& rec);

// A copy of text ("FORMAT_STR") with its "###PRINT(" escapes and name references expanded; an
// empty block for a null or empty text. The caller frees it.
MemBlock ExpandTextEscapes(const char* text);
// The value in the engine's signed decimal form ("FORMAT_NUM"); the caller frees it.
MemBlock FormatNumberText(std::int32_t value);

// A read marker ("!", kind 1) or entry marker ("@", kind 0) of scene: marks the text read and
// starts or stops the read skip.
void HandleReadMarker(int flag, int scene, int kind);

}  // namespace sf

/*
 * Steps through text with StrCharBytes, so that searches, case changes and cuts treat a pair as
 * one unit and never take its second byte for a letter, dot or backslash. The copying routines
 * share CopyWholeChars and the two orderings share CompareWalk, which keeps their cutting and
 * sorting rules the same. UnescapeToTextBuffer writes to a shared buffer, so its next call
 * overwrites the result.
 */
#include "base/sjis_string.h"

#include <cstring>

#include "base/format.h"

namespace sf {

char ProgramName[kProgramNameSize];

namespace {

using Byte = unsigned char;

Byte At(const char* text, int i) { return static_cast<Byte>(text[i]); }

Byte FoldUpper(Byte byte) { return byte >= 'a' && byte <= 'z' ? byte - 0x20 : byte; }

// Copies whole characters while each one still leaves room for the NUL, then terminates.
// capacity must be at least 1.
int CopyWholeChars(char* destination, const char* source, int capacity) {
  int written = 0;
  while (source[written] != '\0') {
    const int bytes = StrCharBytes(source + written);
    // The last byte is kept for the NUL. With capacity 3, "a" and a pair need 1 + 2 bytes but only
    // 2 are free, so just "a" is copied and 2 is returned.
    if (written + bytes > capacity - 1) break;
    std::memcpy(destination + written, source + written, bytes);
    written += bytes;
  }
  destination[written] = '\0';
  return written + 1;
}

// The common walk of StrCompare and StrCompareNoCase.
int CompareWalk(const char* a, const char* b, bool foldCase) {
  if (a == nullptr) return -1;
  if (b == nullptr) return 1;
  int i = 0;
  while (a[i] != '\0') {
    if (b[i] == '\0') return 2;
    const Byte ca = At(a, i);
    const Byte cb = At(b, i);
    if (ca == cb) {
      if (IsStrLeadByte(ca)) {
        const Byte ta = At(a, i + 1);
        const Byte tb = At(b, i + 1);
        // Equal lead bytes leave the second byte to decide; a NUL there sorts first and gives -1
        // or 1, not the prefix results.
        if (ta != tb) return ta > tb ? 1 : -1;
        // Both strings end in the same lone lead byte.
        if (ta == 0) return 0;
        i += 2;
      } else {
        ++i;
      }
      continue;
    }
    const bool leadA = IsStrLeadByte(ca);
    const bool leadB = IsStrLeadByte(cb);
    // Comparing byte values would put ASCII before pairs; this puts the pair first, so lead 0x82
    // against "A" gives -1.
    if (leadA != leadB) return leadA ? -1 : 1;
    // Folding to upper case affects order as well as equality: "a" counts as 0x41 and sorts before
    // "_" (0x5F), while StrCompare puts it after.
    if (!leadA && foldCase) {
      const Byte fa = FoldUpper(ca);
      const Byte fb = FoldUpper(cb);
      if (fa == fb) {
        ++i;
        continue;
      }
      return fa > fb ? 1 : -1;
    }
    return ca > cb ? 1 : -1;
  }
  return b[i] != '\0' ? -2 : 0;
}

int FindFirstChar(char character, const char* text) {
  for (int i = 0; text[i] != '\0'; i += StrCharBytes(text + i)) {
    if (text[i] == character && StrCharBytes(text + i) == 1) return i;
  }
  return -1;
}

}  // namespace

int GetStrSize(const char* text) {
  return text == nullptr ? 0 : static_cast<int>(std::strlen(text)) + 1;
}

int StrCopy(char* destination, const char* source, int capacity) {
  if (destination == nullptr || source == nullptr || capacity <= 0) return 0;
  return CopyWholeChars(destination, source, capacity);
}

int StrCopyBounded(const char* source, char* destination, int capacity) {
  if (capacity <= 0) return 0;
  if (source == nullptr) {
    destination[0] = '\0';
    return 0;
  }
  return CopyWholeChars(destination, source, capacity);
}

bool StrCopyUpperWhole(const char* source, char* destination, int capacity) {
  if (!source || !destination || GetStrSize(source) > capacity) return false;
  StrCopy(destination, source, capacity);
  StrChangeCase(destination, true);
  return true;
}

int StrCompare(const char* a, const char* b) { return CompareWalk(a, b, false); }

int StrCompareNoCase(const char* a, const char* b) { return CompareWalk(a, b, true); }

int StrDiffersN(const char* a, const char* b, int n) {
  if (a == nullptr || b == nullptr) return 1;
  int i = 0;
  while (a[i] != '\0') {
    const int bytes = StrCharBytes(a + i);
    // b[i + 1] is only read once b[i] matched a non-NUL byte.
    if (a[i] != b[i] || (bytes == 2 && a[i + 1] != b[i + 1])) return 1;
    i += bytes;
    // Tested only after a whole character, so 0 or a point inside a pair is never hit. "ab" and
    // "abc" agree for n = 2, but for n = 3 the loop ends and the leftover "c" gives 1.
    if (i == n) return 0;
  }
  return b[i] != '\0' ? 1 : 0;
}

void StrChangeCase(char* text, bool toUpper) {
  if (text == nullptr) return;
  const char from = toUpper ? 'a' : 'A';
  for (int i = 0; text[i] != '\0'; i += StrCharBytes(text + i)) {
    if (text[i] >= from && text[i] <= from + 25) text[i] = static_cast<char>(text[i] ^ 0x20);
  }
}

int StrFindLastChar(char character, const char* text) {
  if (text == nullptr) return -1;
  int found = -1;
  // The search runs forward because, going backward, a second byte cannot be told from a single
  // one.
  for (int i = 0; text[i] != '\0'; i += StrCharBytes(text + i)) {
    if (text[i] == character && StrCharBytes(text + i) == 1) found = i;
  }
  return found;
}

int UnescapeToTextBuffer(const char* source) {
  if (source == nullptr) return 0;
  constexpr int kCapacity = static_cast<int>(kSharedTextBufferSize);
  int written = 0;
  for (const char* p = source; *p != '\0';) {
    char escaped = '\0';
    // Input is read once, left to right: two backslashes and an "n" give one backslash and "n",
    // not a line feed.
    if (p[0] == '\\' && (p[1] == 'n' || p[1] == 'N')) escaped = '\n';
    if (p[0] == '\\' && p[1] == '\\') escaped = '\\';
    const int bytes = escaped != '\0' ? 1 : StrCharBytes(p);
    if (written + bytes > kCapacity - 1) break;
    if (escaped != '\0') {
      SharedTextBuffer[written] = escaped;
      p += 2;
    } else {
      std::memcpy(SharedTextBuffer + written, p, bytes);
      p += bytes;
    }
    written += bytes;
  }
  SharedTextBuffer[written] = '\0';
  return written + 1;
}

int ProgramNameFindDot() { return FindFirstChar('.', ProgramName); }

}  // namespace sf

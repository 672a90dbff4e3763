// NUL-terminated Shift-JIS strings: measuring, copying, comparing, case changes and searches
// that never split a two-byte character.
#pragma once

namespace sf {

// The string routines (and the bytecode) take any byte 0x80-0xFD as the first byte of a pair;
// 0xFE, 0xFF and ASCII are single characters. This is wider than Shift-JIS proper: half-width
// katakana count as lead bytes too.
constexpr bool IsStrLeadByte(unsigned char byte) { return byte >= 0x80 && byte <= 0xFD; }

// Bytes of the character at text: 2 for a pair, 1 for a single byte and for a lead byte that
// stands directly before the terminator (a string must never be read past its NUL).
inline int StrCharBytes(const char* text) {
  return IsStrLeadByte(static_cast<unsigned char>(text[0])) && text[1] != '\0' ? 2 : 1;
}

// Length + 1; 0 for a null pointer.
int GetStrSize(const char* text);

// Copies source into a destination of capacity bytes, cut on a character boundary and always
// terminated. Returns the bytes written including the NUL; 0 and nothing written when either
// pointer is null or capacity is 0 or less.
int StrCopy(char* destination, const char* source, int capacity);

// Like StrCopy, with its own argument order and null rule: a null source writes an empty string
// and returns 0.
int StrCopyBounded(const char* source, char* destination, int capacity);

// Ordering of the archive index and of every name lookup. A null a gives -1, else a null b 1.
// -2 when a is a proper prefix of b, 2 when b is one of a; otherwise -1, 0 or 1. Where one
// string has a pair and the other a single byte, the pair sorts first.
int StrCompare(const char* a, const char* b);

// StrCompare with ASCII letters folded to upper case.
int StrCompareNoCase(const char* a, const char* b);

// 0 when the first n bytes agree (counted in whole characters), 1 otherwise or when either is
// null. When n is 0 or less, or n falls inside a pair, the whole strings are compared.
int StrDiffersN(const char* a, const char* b, int n);

// Copies source upper-cased into a destination of capacity bytes when it fits whole with its
// NUL; false (nothing written) otherwise or for a null source. Cache names are compared so, and
// a cut name could never be found again.
bool StrCopyUpperWhole(const char* source, char* destination, int capacity);

// In place: "a"-"z" to upper case, or "A"-"Z" to lower case; pairs stay as they are.
void StrChangeCase(char* text, bool toUpper);

// Byte offset of the last single-byte occurrence of character, -1 when none or text is null.
// A trail byte never matches, so a 0x5C trail is not taken for a backslash.
int StrFindLastChar(char character, const char* text);

// Rewrites source into the SharedTextBuffer: a backslash before "n" or "N" becomes a line feed,
// two backslashes become one, anything else (pairs whole) is copied. Output that does not fit is
// cut on a character boundary and terminated. Returns the size written including the NUL; 0 and
// the buffer untouched for a null source.
int UnescapeToTextBuffer(const char* source);

// The module file name without folder and extension, filled at process start-up.
constexpr int kProgramNameSize = 520;
extern char ProgramName[kProgramNameSize];

// Byte offset of the first single-byte "." in ProgramName, -1 when none.
int ProgramNameFindDot();

}  // namespace sf

/*
 * Measures first, allocates a block of just that size, and copies only when MemAlloc gave a
 * nonzero handle. The string list builds on this: its entries own text blocks made by
 * StrDupToBlock, and appending swaps the entry block for a larger one.
 */
#include "base/str_block.h"

#include <cstring>

#include "base/byte_ops.h"
#include "base/sjis_string.h"

namespace sf {

int StrDupToBlock(MemBlock& block, const char* source, const char* tag) {
  if (source == nullptr) return 0;
  const int size = GetStrSize(source);
  MemAlloc(block, size, tag);
  if (block.handle == 0) return 0;
  CopyBytes(block.data, source, size);
  return size;
}

int AllocParamString(MemBlock& block, const char* source, int length) {
  if (source == nullptr || length < 0) return 0;
  MemAlloc(block, length + 1, "VYK_STR_PARAM");
  if (block.handle == 0) return 0;
  CopyBytes(block.data, source, length);
  block.As<char>()[length] = '\0';
  return length + 1;
}

int StrConcatToBlock(MemBlock& block, const char* first, const char* second) {
  // Lengths leave out the NULs: "ab" and "c" give 2 + 1 + 1 = 4 bytes.
  const int firstLength = first != nullptr ? GetStrSize(first) - 1 : 0;
  const int secondLength = second != nullptr ? GetStrSize(second) - 1 : 0;
  const int size = firstLength + secondLength + 1;
  MemAlloc(block, size, "VYK_STR_ADD_TMP");
  if (block.handle == 0) return 0;
  char* out = block.As<char>();
  CopyBytes(out, first, firstLength);
  CopyBytes(out + firstLength, second, secondLength);
  out[size - 1] = '\0';
  return size;
}

void DupBytesToBlock(MemBlock& block, const void* source, int n, const char* tag) {
  if (n < 0) return;
  MemAlloc(block, n, tag);
  if (block.handle != 0) CopyBytes(block.data, source, n);
}

void StrListAppend(StrList& list, const char* text) {
  // The entries move to a new block of one more entry, so that a failed allocation leaves the
  // list whole instead of writing past the old block.
  MemBlock grown;
  MemAlloc(grown, (list.count + 1) * static_cast<int>(sizeof(StrListEntry)), "STRS");
  if (grown.handle == 0) return;
  if (list.count > 0) {
    CopyBytes(grown.data, list.entries.data, list.count * static_cast<int>(sizeof(StrListEntry)));
    // Only the old entry block goes: the text blocks now belong to the copied entries, so freeing
    // them here would break the list.
    MemFree(list.entries);
  }
  list.entries = grown;
  StrListEntry& entry = list.entries.As<StrListEntry>()[list.count];
  entry = StrListEntry{};
  // A null text or failed copy leaves size 0, and the entry still counts, so later indexes stay in
  // step.
  entry.size = StrDupToBlock(entry.text, text, "STRS_STR");
  ++list.count;
}

void StrListFree(StrList& list) {
  // Texts go first, because their blocks are reachable only through the entries.
  for (int i = 0; i < list.count; ++i) MemFree(list.entries.As<StrListEntry>()[i].text);
  MemFree(list.entries);
  list.count = 0;
}

}  // namespace sf

// Strings and byte runs copied into tagged memory blocks, and the growable string list.
// Every block made here belongs to the caller, who frees it with MemFree.
#pragma once

#include "base/memory.h"

namespace sf {

// Copies source with its NUL into a new block under tag. Returns the size; 0 and nothing
// allocated for a null source.
int StrDupToBlock(MemBlock& block, const char* source, const char* tag);

// Copies length bytes of source (NULs included) and a NUL into a new block tagged
// "VYK_STR_PARAM". Returns length + 1; 0 for a null source or a negative length.
int AllocParamString(MemBlock& block, const char* source, int length);

// Joins two strings (null counts as empty) into a new block tagged "VYK_STR_ADD_TMP". Returns
// the size.
int StrConcatToBlock(MemBlock& block, const char* first, const char* second);

// Copies n bytes into a new block under tag; nothing for n below 0.
void DupBytesToBlock(MemBlock& block, const void* source, int n, const char* tag);

// One string of a StrList: its copy (tag "STRS_STR") and the copy's size with the NUL, 0 for an
// absent string.
struct StrListEntry {
  MemBlock text;
  int size = 0;
};

// A growable list of strings; the entry block (tag "STRS") holds exactly count entries.
struct StrList {
  MemBlock entries;
  int count = 0;

  const StrListEntry& operator[](int i) const { return entries.As<StrListEntry>()[i]; }
};

// Appends a copy of text (null is kept as an absent string). When the entry block cannot grow
// the list stays as it was.
void StrListAppend(StrList& list, const char* text);

// Frees every copy and the entry block; count 0.
void StrListFree(StrList& list);

}  // namespace sf

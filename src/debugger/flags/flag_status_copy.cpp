/*
 * Keeps a working copy of the script variables that can be read and changed without touching the
 * live ones until it is applied. FlagStatusAllocCopies takes the memory and fills it through
 * FlagStatusSnapshot; the read, write, get and set functions then work on that copy, and
 * FlagStatusApply writes it back and frees it. All of them share the one FlagStatusCopy record.
 * Integers are copied as whole banks, while strings and names sit in arrays of slots, each with
 * its own block.
 */
#include "debugger/flags/flag_status_copy.h"

#include <cstring>

#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "debugger/flags/flag_ini.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/global_vars.h"

namespace sf {

FlagStatusCopyRecord FlagStatusCopy;

namespace {

// "FDS_A" ... "FDS_J", "FDS_Z": the letter at index 4.
constexpr const char* kIntTags[kVarBankLetterCount] = {
    "FDS_A", "FDS_B", "FDS_C", "FDS_D", "FDS_E", "FDS_F", "FDS_G", "FDS_H", "FDS_I",
    "FDS_J", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "FDS_Z"};
constexpr const char* kStringArrayTags[2] = {"FDS_M", "FDS_S"};
constexpr const char* kStringTags[2] = {"FDS_M_STR", "FDS_S_STR"};
constexpr const char* kNameArrayTags[2] = {"FDS_NAMAE", "FDS_LNAMAE"};
constexpr const char* kNameTags[2] = {"FDS_NAMAE_STR", "FDS_LNAMAE_STR"};

bool IsCopiedLetter(int letter) {
  return (letter >= kVarBankA && letter <= kVarBankJ) || letter == kVarBankZ;
}

bool IsAllocLetter(int letter) { return letter >= kVarBankH && letter <= kVarBankJ; }

// The live ints of a copied letter and their count.
int32_t* LiveInts(int letter, int* count) {
  *count = 0;
  if (letter <= kVarBankA + kLocalIntBankCount - 1) {
    *count = kIntBankSize;
    return LiveLocalVars().intBanks[letter];
  }
  if (letter == kVarBankG || letter == kVarBankZ) {
    *count = kIntBankSize;
    return letter == kVarBankG ? LiveGlobalVars.bankG : LiveGlobalVars.bankZ;
  }
  if (IsAllocLetter(letter)) {
    AllocFlagBank& bank = AllocFlagBanks[letter - kVarBankH];
    *count = bank.count;
    return bank.block.As<int32_t>();
  }
  return nullptr;
}

// The view width in bits of a bank id (32 for a letter) and its letter.
int ViewWidth(int bank, int* letter) {
  *letter = bank % kVarBankLetterCount;
  static constexpr int kWidths[] = {32, 1, 2, 4, 8};
  return kWidths[bank / kVarBankLetterCount];
}

// A slot array (M, S, global or local names) and its slot count, or null.
MemBlock* SlotsOf(int bank, int* count, const char** tag) {
  FlagStatusCopyRecord& copy = FlagStatusCopy;
  if (bank == kVarBankM || bank == kVarBankS) {
    const int which = bank == kVarBankM ? 0 : 1;
    *count = kStrBankSize;
    *tag = kStringTags[which];
    return copy.strings[which].As<MemBlock>();
  }
  if (bank == kFlagBankGlobalName || bank == kFlagBankLocalName) {
    const int which = bank == kFlagBankGlobalName ? 0 : 1;
    *count = kNameVarCount;
    *tag = kNameTags[which];
    return copy.names[which].As<MemBlock>();
  }
  return nullptr;
}

// The index is not checked here; callers stay below kNameVarCount.
char* LiveName(int bank, int index) {
  return bank == kFlagBankGlobalName ? LiveGlobalVars.names[index] : LiveLocalVars().names[index];
}

// The old block is freed before the text is read, so the text must not point into the slot itself.
// A null or empty text takes no block, which leaves the slot empty.
void SetSlot(MemBlock& slot, const char* text, const char* tag) {
  MemFree(slot);
  if (text == nullptr || text[0] == '\0') return;
  const int size = GetStrSize(text);
  MemAlloc(slot, size, tag);
  if (slot.data != nullptr) std::memcpy(slot.data, text, static_cast<std::size_t>(size));
}

void FreeSlots(MemBlock& array, int count) {
  if (MemBlock* slots = array.As<MemBlock>()) {
    // The strings go first, because their handles live inside the array that is freed last.
    for (int i = 0; i < count; ++i) MemFree(slots[i]);
  }
  MemFree(array);
}

}  // namespace

bool FlagStatusBeyondAllocBank(int bank, int index) {
  if (bank < 0 || bank >= kVarBankIdCount) return false;
  int letter = 0;
  ViewWidth(bank, &letter);
  return IsAllocLetter(letter) && index >= VarBankSizes[static_cast<std::size_t>(bank)];
}

void FlagStatusAllocCopies() {
  FlagStatusCopyRecord& copy = FlagStatusCopy;
  for (int letter = 0; letter < kVarBankLetterCount; ++letter) {
    if (!IsCopiedLetter(letter)) continue;
    int count = 0;
    LiveInts(letter, &count);
    copy.counts[letter] = count;
    // The count is stored even when the bank is empty, but an empty bank takes no block, and the
    // other functions then skip the letter.
    if (count > 0) MemAlloc(copy.ints[letter], count * 4, kIntTags[letter]);
  }
  for (int which = 0; which < 2; ++which) {
    MemAlloc(copy.strings[which], kStrBankSize * static_cast<int>(sizeof(MemBlock)),
             kStringArrayTags[which]);
    MemAlloc(copy.names[which], kNameVarCount * static_cast<int>(sizeof(MemBlock)),
             kNameArrayTags[which]);
  }
  FlagStatusSnapshot();
}

void FlagStatusSnapshot() {
  FlagStatusCopyRecord& copy = FlagStatusCopy;
  for (int letter = 0; letter < kVarBankLetterCount; ++letter) {
    int count = 0;
    const int32_t* live = LiveInts(letter, &count);
    if (copy.ints[letter].data == nullptr || live == nullptr) continue;
    std::memcpy(copy.ints[letter].data, live,
                static_cast<std::size_t>(std::min(count, copy.counts[letter])) * 4);
  }
  for (int bank : {int(kVarBankM), int(kVarBankS)}) {
    int count = 0;
    const char* tag = nullptr;
    MemBlock* slots = SlotsOf(bank, &count, &tag);
    const MemBlock* live = bank == kVarBankM ? MStrVars : SStrVars;
    for (int i = 0; slots != nullptr && i < count; ++i) SetSlot(slots[i], live[i].As<char>(), tag);
  }
  for (int bank : {kFlagBankGlobalName, kFlagBankLocalName}) {
    int count = 0;
    const char* tag = nullptr;
    MemBlock* slots = SlotsOf(bank, &count, &tag);
    for (int i = 0; slots != nullptr && i < count; ++i) SetSlot(slots[i], LiveName(bank, i), tag);
  }
}

// Takes the index before the bank, while FlagStatusWriteInt takes the bank before the index; both
// are ints, so the compiler does not catch a swap. Anything that cannot be read gives 0.
int32_t FlagStatusReadInt(int index, int bank) {
  if (index < 0 || bank < 0 || bank >= kVarBankIdCount) return 0;
  int letter = 0;
  const int width = ViewWidth(bank, &letter);
  const FlagStatusCopyRecord& copy = FlagStatusCopy;
  if (!IsCopiedLetter(letter) || FlagStatusBeyondAllocBank(bank, index)) return 0;
  // In a 4-bit view one integer holds 8 elements, so index 13 lies in integer 13 / 8 = 1, shifted
  // by 4 * (13 % 8) = 20 bits.
  const int perInt = 32 / width;
  const int at = index / perInt;
  const int32_t* ints = copy.ints[letter].As<int32_t>();
  // Needed beside the test of the live size: a bank that grew after the copy was allocated has
  // valid indices which the copy does not hold.
  if (ints == nullptr || at >= copy.counts[letter]) return 0;
  // Whole integers return before the mask is built, as shifting a 32-bit value by 32 is undefined.
  if (width == 32) return ints[at];
  const auto word = static_cast<uint32_t>(ints[at]);
  const uint32_t mask = (1u << width) - 1;
  return static_cast<int32_t>((word >> (width * (index % perInt))) & mask);
}

// Returns the value as the view would hold it, even when the variable is not in the copy and
// nothing is written: 19 in a 4-bit view gives 3, and -1 in a 2-bit view gives 3. A negative index
// or a bad bank id gives 0.
int32_t FlagStatusWriteInt(int32_t value, int bank, int index) {
  if (index < 0 || bank < 0 || bank >= kVarBankIdCount) return 0;
  int letter = 0;
  const int width = ViewWidth(bank, &letter);
  const uint32_t mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
  const auto stored = static_cast<int32_t>(static_cast<uint32_t>(value) & mask);
  FlagStatusCopyRecord& copy = FlagStatusCopy;
  if (!IsCopiedLetter(letter) || FlagStatusBeyondAllocBank(bank, index)) return stored;
  const int perInt = 32 / width;
  const int at = index / perInt;
  int32_t* ints = copy.ints[letter].As<int32_t>();
  if (ints == nullptr || at >= copy.counts[letter]) return stored;
  if (width == 32) {
    ints[at] = value;
  } else {
    const int shift = width * (index % perInt);
    const auto word = static_cast<uint32_t>(ints[at]);
    // Clears the element's own bits and puts the new ones in, leaving its neighbours alone. For
    // index 13 of a 4-bit view, bits 20 to 23 of the second integer change.
    ints[at] =
        static_cast<int32_t>((word & ~(mask << shift)) | (static_cast<uint32_t>(stored) << shift));
  }
  return stored;
}

// The text belongs to the copy: setting the same slot again or applying the copy frees it. Null
// for a bank without slots or an index out of range.
const char* FlagStatusGetString(int bank, int index) {
  int count = 0;
  const char* tag = nullptr;
  const MemBlock* slots = SlotsOf(bank, &count, &tag);
  if (slots == nullptr || index < 0 || index >= count) return nullptr;
  return slots[index].As<const char>();
}

// The index comes before the bank here, the reverse of FlagStatusGetString.
void FlagStatusSetString(int index, int bank, const char* text) {
  int count = 0;
  const char* tag = nullptr;
  MemBlock* slots = SlotsOf(bank, &count, &tag);
  if (slots == nullptr || index < 0 || index >= count) return;
  SetSlot(slots[index], text, tag);
}

// Ends the copy's life: afterwards integer reads give 0 until FlagStatusAllocCopies runs again.
void FlagStatusApply() {
  FlagStatusCopyRecord& copy = FlagStatusCopy;
  for (int letter = 0; letter < kVarBankLetterCount; ++letter) {
    int count = 0;
    int32_t* live = LiveInts(letter, &count);
    if (copy.ints[letter].data != nullptr && live != nullptr && count > 0) {
      std::memcpy(live, copy.ints[letter].data,
                  static_cast<std::size_t>(std::min(count, copy.counts[letter])) * 4);
    }
    MemFree(copy.ints[letter]);
    // Clearing the count with the block keeps a later read from trusting a size that has no memory
    // behind it.
    copy.counts[letter] = 0;
  }
  for (int bank : {int(kVarBankM), int(kVarBankS)}) {
    int count = 0;
    const char* tag = nullptr;
    const MemBlock* slots = SlotsOf(bank, &count, &tag);
    for (int i = 0; slots != nullptr && i < count; ++i) {
      // Strings go through WriteStrVar instead of a raw byte copy, since each live string has a
      // block of its own.
      WriteStrVar(i, slots[i].As<const char>(), bank);
    }
  }
  // The configured length is capped at the cell size, so a large setting cannot give the copy
  // below a bound beyond the cell.
  const int nameSize = std::min(Gameexe.init.nameMaxLen, kNameVarCellSize);
  for (int bank : {kFlagBankGlobalName, kFlagBankLocalName}) {
    int count = 0;
    const char* tag = nullptr;
    const MemBlock* slots = SlotsOf(bank, &count, &tag);
    for (int i = 0; slots != nullptr && i < count; ++i) {
      char* live = LiveName(bank, i);
      // The whole cell is cleared first, so a shorter name leaves no tail of the old one, and an
      // empty slot leaves an empty name.
      std::memset(live, 0, kNameVarCellSize);
      if (slots[i].data != nullptr) StrCopyBounded(slots[i].As<const char>(), live, nameSize);
    }
  }
  for (int which = 0; which < 2; ++which) {
    FreeSlots(copy.strings[which], kStrBankSize);
    FreeSlots(copy.names[which], kNameVarCount);
  }
}

}  // namespace sf

/*
 * Stores the string variables and converts them to and from the flat form used for saved copies.
 * An M or S string is a memory block of its own, while K strings sit in fixed cells inside
 * LiveStateBlock. In a packed area the strings stand one after another, each with its NUL, and an
 * empty one is a lone NUL; a string's number is its position, so finding one means walking from
 * the start. Packing, counting and replacing therefore must agree on the lead-byte rule and on how
 * the area ends. Bad banks and indexes are reported, and overflow checks on whole banks run in
 * debug mode.
 */
#include "interpreter/vars/str_var_banks.h"

#include <cstring>

#include "base/debug_mode.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "base/str_block.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/int_var_banks.h"
#include "objects/obj_records.h"
#include "objects/obj_text.h"

namespace sf {

// Each slot owns its block, and a slot with handle 0 is an empty string.
MemBlock MStrVars[kStrBankSize];
MemBlock SStrVars[kStrBankSize];

namespace {

constexpr char kTagK[] = "VYK_K";
constexpr char kTagM[] = "VYK_M";
constexpr char kTagS[] = "VYK_S";

// "不明な文字列変数を参照しました。"
constexpr char kBadStrBankText[] =
    "\x95\x73\x96\xBE\x82\xC8\x95\xB6\x8E\x9A\x97\xF1\x95\xCF\x90\x94\x82\xF0\x8E\x51\x8F\xC6"
    "\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// "%c[%$d] を参照しました。"
constexpr char kBadIndexText[] =
    "%c[%$d] \x82\xF0\x8E\x51\x8F\xC6\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// "文字列変数オーバーフロー エラー"
constexpr char kOverflowCaption[] =
    "\x95\xB6\x8E\x9A\x97\xF1\x95\xCF\x90\x94\x83\x49\x81\x5B\x83\x6F\x81\x5B\x83\x74\x83\x8D"
    "\x81\x5B \x83\x47\x83\x89\x81\x5B";
constexpr char kErrPrefix[] = "\x81\xA1\x82\x64\x82\x71\x82\x71\x81\x46";  // "■ＥＲＲ："
// "%s変数は全角%!d文字（半角%!d文字）までです。"
constexpr char kKLengthText[] =
    "%s\x95\xCF\x90\x94\x82\xCD\x91\x53\x8A\x70%!d\x95\xB6\x8E\x9A\x81\x69\x94\xBC\x8A\x70%!d"
    "\x95\xB6\x8E\x9A\x81\x6A\x82\xDC\x82\xC5\x82\xC5\x82\xB7\x81\x42";
// " 指定した文字数は %!d 文字でした。（※全角は２文字で計算します）"
constexpr char kKLengthComment[] =
    " \x8E\x77\x92\xE8\x82\xB5\x82\xBD\x95\xB6\x8E\x9A\x90\x94\x82\xCD %!d \x95\xB6\x8E\x9A\x82"
    "\xC5\x82\xB5\x82\xBD\x81\x42\x81\x69\x81\xA6\x91\x53\x8A\x70\x82\xCD\x82\x51\x95\xB6\x8E\x9A"
    "\x82\xC5\x8C\x76\x8E\x5A\x82\xB5\x82\xDC\x82\xB7\x81\x6A";
// "%s変数の文字数合計が%!dを超えました。"
constexpr char kTotalText[] =
    "%s\x95\xCF\x90\x94\x82\xCC\x95\xB6\x8E\x9A\x90\x94\x8D\x87\x8C\x76\x82\xAA%!d\x82\xF0\x92"
    "\xB4\x82\xA6\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// " 現在 %!d 文字です。（※全角は２文字で計算します）"
constexpr char kTotalComment[] =
    " \x8C\xBB\x8D\xDD %!d \x95\xB6\x8E\x9A\x82\xC5\x82\xB7\x81\x42\x81\x69\x81\xA6\x91\x53\x8A"
    "\x70\x82\xCD\x82\x51\x95\xB6\x8E\x9A\x82\xC5\x8C\x76\x8E\x5A\x82\xB5\x82\xDC\x82\xB7\x81\x6A";
// "%s変数設定エラー。"
constexpr char kSetErrorText[] =
    "%s\x95\xCF\x90\x94\x90\xDD\x92\xE8\x83\x47\x83\x89\x81\x5B\x81\x42";

// The bank's letter in full width for the report texts: "Ｋ", "Ｍ", "Ｓ".
const char* WideLetter(int bank) {
  // Whatever is not K or M comes out as S, so callers must pass a string bank.
  return bank == kVarBankK ? "\x82\x6A" : bank == kVarBankM ? "\x82\x6C" : "\x82\x72";
}

bool IsPackedBank(int bank) { return bank == kVarBankM || bank == kVarBankS; }

// Does no check of its own; callers test IsKIndex first.
char* KCell(int index) { return LiveStateBlock.bankK[index]; }
// The unsigned cast makes a negative index a huge one, so a single comparison rejects both ends.
bool IsKIndex(int index) { return static_cast<unsigned>(index) < kBankKSize; }

// The string of a slot, null when it is empty.
const char* SlotText(const MemBlock& slot) {
  return slot.handle != 0 ? slot.As<const char>() : nullptr;
}

// The slot of M[index] or S[index]; null (and reported) for a bad index.
MemBlock* PackedBankSlot(int index, int bank) {
  StrBankSlot found;
  // The index must lie within the configured bank size as well as the array, which GetStrBankSlot
  // checks.
  if (index < 0 || !GetStrBankSlot(bank, index, VarBankSizes[bank], &found)) {
    ReportStrVarBadIndex(index, bank);
    return nullptr;
  }
  return found.slot;
}

const char* BankTag(int bank) { return bank == kVarBankM ? kTagM : kTagS; }

// Position after the packed string starting at pos: by the lead-byte rule up to and over its NUL;
// -1 when the string runs to limit.
int PackedStringEnd(const uint8_t* area, int pos, int limit) {
  while (pos < limit && area[pos] != 0) pos += IsStrLeadByte(area[pos]) ? 2 : 1;
  // A lead byte takes the next byte with it unseen, so pos may step past limit by one; this test
  // covers that too.
  return pos < limit ? pos + 1 : -1;
}

// Packs count texts, textOf(i) giving each (null for an empty one); returns how many were packed.
template <typename TextOf>
int PackTexts(uint8_t* area, int count, int limit, TextOf textOf) {
  // Zeroing first supplies the NULs of empty strings and makes the unused rest read as empty
  // strings.
  std::memset(area, 0, limit);
  int total = 0;
  int packed = 0;
  for (; packed < count; ++packed) {
    const char* text = textOf(packed);
    const int size = text != nullptr ? GetStrSize(text) : 1;
    // Stops at the first string that does not fit instead of skipping it, because a skipped one
    // would shift the numbers of those after it. The last byte stays zero: with a limit of 10,
    // sizes 4 and 5 fit, and a following empty string would reach 10 and is refused.
    if (total + size >= limit) break;
    if (text != nullptr) std::memcpy(area + total, text, size);
    total += size;  // an empty string is the NUL that memset left
  }
  return packed;
}

// Hands each of the first count strings of a packed area to store(i, bytes, size with the NUL);
// every one handed on ends with its NUL inside the area.
template <typename Store>
void UnpackTexts(const uint8_t* area, int count, int limit, Store store) {
  // The count already leaves out a string that is cut off by the end of the area, so the walk
  // below handles complete strings.
  const int found = ScanPackedStrings(area, limit, count);
  int pos = 0;
  for (int i = 0; i < found; ++i) {
    const int end = PackedStringEnd(area, pos, limit);
    if (end < 0) break;
    store(i, area + pos, end - pos);
    pos = end;
  }
}

// The text of a string variable (null for an empty M or S slot); false, reported, for a bad
// bank or index.
bool VarText(int index, int bank, const char** text) {
  // The pointer handed out leads into the live storage, so it holds only until the variable is
  // next written. An empty K cell gives an empty text, not null.
  if (bank == kVarBankK) {
    if (!IsKIndex(index)) {
      ReportStrVarBadIndex(index, bank);
      return false;
    }
    *text = KCell(index);
    return true;
  }
  if (!IsPackedBank(bank)) {
    ReportBadStrBank();
    return false;
  }
  const MemBlock* slot = PackedBankSlot(index, bank);
  if (slot == nullptr) return false;
  *text = SlotText(*slot);
  return true;
}

}  // namespace

void WriteStrVar(int index, const char* text, int bank) {
  const bool given = text != nullptr && text[0] != '\0';
  if (IsPackedBank(bank)) {
    MemBlock* slot = PackedBankSlot(index, bank);
    if (slot == nullptr) return;
    // The old block goes before text is copied, and a K cell is likewise zeroed first, so text
    // must not point into the variable being written.
    MemFree(*slot);
    if (given) {
      StrDupToBlock(*slot, text, BankTag(bank));
      if (DebugModeFlag != 0) CheckStrBankTotal(bank);
    }
  } else if (bank == kVarBankK) {
    if (!IsKIndex(index)) {
      ReportStrVarBadIndex(index, bank);
      return;
    }
    std::memset(KCell(index), 0, kBankKCellSize);
    if (given) StrCopyBounded(text, KCell(index), kBankKCellSize);
    // The copy above is cut to the cell without notice; debug mode reports it. GetStrSize counts
    // the NUL, so one is taken off both numbers to give text lengths.
    if (DebugModeFlag != 0 && GetStrSize(text) > kBankKCellSize) {
      ReportStrVarOverflow(kVarBankK, kBankKCellSize - 1, GetStrSize(text) - 1);
    }
  } else {
    ReportBadStrBank();
  }
}

void AppendStrVar(int index, const char* text, int bank) {
  const char* current = nullptr;
  if (GetStrSize(text) == 0 || !VarText(index, bank, &current)) return;
  // Joined in a block of its own, because current points into the storage that WriteStrVar
  // releases or clears.
  MemBlock joined;
  if (StrConcatToBlock(joined, current, text) > 0 && joined.handle != 0) {
    WriteStrVar(index, joined.As<const char>(), bank);
  } else {
    WriteStrVar(index, nullptr, bank);  // a failed join leaves the variable empty
  }
  MemFree(joined);
}

void ReadStrVar(int index, MemBlock* out, int bank) {
  const char* text = nullptr;
  // For a bad index, a bad bank or an empty variable, out is left as it was, so callers should
  // pass an empty block.
  if (!VarText(index, bank, &text) || text == nullptr || text[0] == '\0') return;
  StrDupToBlock(*out, text, bank == kVarBankK ? kTagK : BankTag(bank));
}

bool GetStrBankSlot(int bank, int index, int size, StrBankSlot* out) {
  // Both the caller's size and the array's own size bound the index. On false, out is not filled.
  if (!IsPackedBank(bank) || index >= size || index < 0 || index >= kStrBankSize) return false;
  out->slot = bank == kVarBankM ? &MStrVars[index] : &SStrVars[index];
  out->limit = kPackedStrLimit;
  out->tag = BankTag(bank);
  return true;
}

// The result is the number of strings stored; when it is below count, the strings from that number
// on are missing from the area.
int PackStrings(uint8_t* area, const MemBlock* slots, int count, int limit) {
  return PackTexts(area, count, limit, [&](int i) { return SlotText(slots[i]); });
}

void UnpackStrings(const uint8_t* area, MemBlock* slots, int count, int limit, const char* tag) {
  // All slots are freed first because the area may hold fewer strings than count, and the
  // remaining slots must end up empty.
  for (int i = 0; i < count; ++i) MemFree(slots[i]);
  UnpackTexts(area, count, limit, [&](int i, const uint8_t* text, int size) {
    // A size of 1 is just the NUL, so the slot stays without a block.
    if (size > 1) DupBytesToBlock(slots[i], text, size, tag);
  });
}

void PackObjTexts(int side, uint8_t* area, int limit) {
  // The object number is the string's position in the area, so objects without a text still take
  // one byte.
  PackTexts(area, ObjCount(), limit, [&](int i) { return ObjSavedText(i, side); });
}

void UnpackObjTexts(int side, const uint8_t* area, int limit) {
  // Clears every object first, since those the area does not reach are not visited below.
  for (int i = 0; i < ObjCount(); ++i) SetObjSavedText(i, side, nullptr, 0);
  UnpackTexts(area, ObjCount(), limit, [&](int i, const uint8_t* text, int size) {
    SetObjSavedText(i, side, reinterpret_cast<const char*>(text), size);
  });
}

int ScanPackedStrings(const uint8_t* area, int limit, int max) {
  int count = 0;
  for (int pos = 0; pos < limit && count < max;) {
    if (area[pos] == 0) {
      // A NUL on the very last byte is not counted, which matches the byte that packing keeps
      // free. With a limit of 10, strings of sizes 4 and 5 end at 9, and the final zero adds
      // nothing, so the count is 2.
      if (++pos >= limit) break;
      ++count;
    } else {
      pos += IsStrLeadByte(area[pos]) ? 2 : 1;
    }
  }
  return count;
}

int CountPackedStrings(int bank, const uint8_t* area) {
  if (!IsPackedBank(bank)) {
    ReportBadStrBank();
    return 0;
  }
  // Zeros after the stored text count as empty strings up to the bank size. A lower result
  // therefore means that the area was too small for the whole bank.
  return ScanPackedStrings(area, kPackedStrLimit, VarBankSizes[bank]);
}

const char* FindPackedString(int bank, const uint8_t* area, int index) {
  const int count = CountPackedStrings(bank, area);
  if (index < 0 || index >= count) return nullptr;
  int pos = 0;
  // Strings have no index table, so the walk steps over each one before the wanted string.
  for (int i = 0; i < index && pos >= 0; ++i) pos = PackedStringEnd(area, pos, kPackedStrLimit);
  return pos >= 0 ? reinterpret_cast<const char*>(area + pos) : nullptr;
}

// Brings one string of a packed area up to its live value by shifting what follows it. When the
// longer text does not fit, the failure is reported and the area keeps the old string.
void ReplacePackedString(uint8_t* area, int index, int bank) {
  if (index < 0 || index >= VarBankSizes[bank]) return;
  const char* found = FindPackedString(bank, area, index);
  StrBankSlot live;
  if (found == nullptr || !GetStrBankSlot(bank, index, VarBankSizes[bank], &live)) return;
  const char* text = SlotText(*live.slot);
  if (text == nullptr) text = "";
  // An equal text needs no shifting, so the area is left untouched.
  if (StrCompare(found, text) == 0) return;
  const int offset = static_cast<int>(reinterpret_cast<const uint8_t*>(found) - area);
  const int oldSize = GetStrSize(found);
  const int newSize = GetStrSize(text);
  const int tail = kPackedStrLimit - offset - oldSize;
  uint8_t* at = area + offset;
  if (tail < 1) {
    ReportStrVarSetError(bank);
    return;
  }
  if (newSize < oldSize) {
    // Source and target overlap, which is why this is memmove.
    std::memmove(at + newSize, at + oldSize, tail);
    // The bytes freed at the end must be zero, or remains of the old text would be read as further
    // strings. Going from 6 bytes to 3 clears the last 3.
    std::memset(area + kPackedStrLimit - (oldSize - newSize), 0, oldSize - newSize);
  } else if (newSize > oldSize) {
    // The stored bytes after the string move back; they must still end with their NUL before the
    // area's last byte, so that no string after this one is lost.
    int used = kPackedStrLimit;
    while (used > offset + oldSize && area[used - 1] == 0) --used;
    // Works out where the stored text would end after the shift. If "AB" at offset 0 is followed
    // by "CD" and becomes "ABCDE", used is 5, the end with its NUL is 6, and the growth of 3 makes
    // it 9. With nothing but zeros behind, it is the end of the new string itself.
    const int grownEnd =
        (used > offset + oldSize ? used + 1 : offset + oldSize) + newSize - oldSize;
    if (grownEnd > kPackedStrLimit - 1) {
      ReportStrVarSetError(bank);
      return;
    }
    // Moves less than the full tail so as to stay inside the area. The bytes that drop off the end
    // are zeros, as the check above has established.
    std::memmove(at + newSize, at + oldSize, tail - (newSize - oldSize));
  }
  std::memcpy(at, text, newSize);
}

void CheckStrBankTotal(int bank) {
  if (DebugModeFlag == 0 || !IsPackedBank(bank) || VarBankSizes[bank] <= 0) return;
  const MemBlock* slots = bank == kVarBankM ? MStrVars : SStrVars;
  int total = 0;
  for (int i = 0; i < VarBankSizes[bank] && i < kStrBankSize; ++i) {
    // Counts as packing does: each text with its NUL, and one byte for an empty variable.
    total += SlotText(slots[i]) != nullptr ? GetStrSize(SlotText(slots[i])) : 1;
  }
  // The same bound at which packing stops, so the report comes exactly when the configured strings
  // could not all be packed.
  if (total >= kPackedStrLimit) ReportStrVarOverflow(bank, kPackedStrLimit, total);
}

void CheckPackedStrArea(const uint8_t* area, int bank) {
  if (DebugModeFlag == 0 || !IsPackedBank(bank) || VarBankSizes[bank] <= 0) return;
  // A count below the bank size shows that strings at the end of the bank no longer fit in this
  // area.
  if (CountPackedStrings(bank, area) < VarBankSizes[bank]) ReportStrVarSetError(bank);
}

void ReportBadStrBank() { ReportBadVarText(kBadStrBankText); }

void ReportStrVarBadIndex(int index, int bank) {
  char text[kVarReportTextSize];
  FormatString(text, kBadIndexText, bank == kVarBankK ? 'K' : bank == kVarBankM ? 'M' : 'S', index);
  ReportBadVarText(text);
}

// For K, limit and value are text lengths without the NUL; for M and S they are the area size and
// a total that includes the NULs.
void ReportStrVarOverflow(int bank, int limit, int value) {
  char text[kVarReportTextSize];
  char headline[kVarReportTextSize];
  char comment[kVarReportTextSize];
  if (bank == kVarBankK) {
    // A full-width character takes two bytes, so a limit of 63 would be shown as 31 full-width or
    // 63 half-width characters.
    FormatString(text, kKLengthText, WideLetter(bank), limit / 2, limit);
    FormatString(comment, kKLengthComment, value);
  } else {
    FormatString(text, kTotalText, WideLetter(bank), limit);
    FormatString(comment, kTotalComment, value);
  }
  FormatString(headline, "%s%s", kErrPrefix, text);
  ReportVarProblem(text, kOverflowCaption, headline, comment);
}

void ReportStrVarSetError(int bank) {
  char text[kVarReportTextSize];
  char headline[kVarReportTextSize];
  FormatString(text, kSetErrorText, WideLetter(bank));
  FormatString(headline, "%s%s", kErrPrefix, text);
  ReportVarProblem(text, kOverflowCaption, headline, nullptr);
}

}  // namespace sf

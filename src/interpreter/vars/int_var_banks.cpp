/*
 * Gives the scenario checked access to its integer variables, whole or as small bit fields. A bank
 * id is split into a letter and a view; ReadIntVar and WriteIntVar pass both to ResolveIntVar,
 * which checks the reference against VarBankSizes, finds the storage and returns the int with the
 * field's shift and mask. Storage is spread over the caller's local area, the global record, the
 * save state block and the allocated banks. Bad references end in the report functions, which
 * limit their output through a shared counter.
 */
#include "interpreter/vars/int_var_banks.h"

#include <array>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/modal_box.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/vars/alloc_banks.h"
#include "interpreter/vars/global_vars.h"

namespace sf {

namespace {

// An id is view * 26 + letter, so these tables are indexed by id / 26.
constexpr int kViewCount = 5;  // the bank itself and its 1-, 2-, 4- and 8-bit views
constexpr int kViewBits[kViewCount] = {32, 1, 2, 4, 8};
// log2 of the fields per int of each view, so that the per-access division is a shift.
constexpr int kViewFieldsLog2[kViewCount] = {0, 5, 4, 3, 2};

// Sizes count fields and not ints: A has 2000 elements, its 1-bit view 2000 * 32 = 64000 and its
// 8-bit view 8000. Letters not named here keep 0, which makes references to them invalid.
constexpr std::array<int, kVarBankIdCount> InitialBankSizes() {
  std::array<int, kVarBankIdCount> sizes{};
  for (int letter = 0; letter < kVarBankLetterCount; ++letter) {
    int ints = 0;
    if (letter <= kVarBankG || letter == kVarBankM || letter == kVarBankS || letter == kVarBankZ) {
      ints = kIntBankSize;
    }
    if (letter >= kVarBankH && letter <= kVarBankJ) ints = 0;  // until allocated
    if (letter == kVarBankK) ints = 16;
    if (letter == kVarBankL) ints = kBankLSize;
    for (int view = 0; view < kViewCount; ++view) {
      sizes[view * kVarBankLetterCount + letter] = ints * (32 / kViewBits[view]);
    }
  }
  return sizes;
}

// "%s[%$d] を参照しました。"
constexpr char kBadRefText[] =
    "%s[%$d] \x82\xF0\x8E\x51\x8F\xC6\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// "不明な変数を参照しました。"
constexpr char kUnknownRefText[] =
    "\x95\x73\x96\xBE\x82\xC8\x95\xCF\x90\x94\x82\xF0\x8E\x51\x8F\xC6\x82\xB5\x82\xDC\x82\xB5"
    "\x82\xBD\x81\x42";
// "■ＥＲＲ：不正な変数を参照"
constexpr char kBadRefHeadline[] =
    "\x81\xA1\x82\x64\x82\x71\x82\x71\x81\x46\x95\x73\x90\xB3\x82\xC8\x95\xCF\x90\x94\x82\xF0"
    "\x8E\x51\x8F\xC6";
// "不正な変数を参照 エラー"
constexpr char kBadRefCaption[] =
    "\x95\x73\x90\xB3\x82\xC8\x95\xCF\x90\x94\x82\xF0\x8E\x51\x8F\xC6 \x83\x47\x83\x89\x81\x5B";

// The ints of a bank letter and their count; null for letters without integer storage.
int32_t* BankInts(LocalVarArea& area, int letter, int* count) {
  // The count reported is that of the real storage, apart from VarBankSizes, so that the caller
  // can check against both.
  switch (letter) {
    case kVarBankG:
      *count = kIntBankSize;
      return LiveGlobalVars.bankG;
    case kVarBankH:
    case kVarBankI:
    case kVarBankJ: {
      const AllocFlagBank& bank = AllocFlagBanks[letter - kVarBankH];
      *count = bank.count;
      return bank.block.As<int32_t>();
    }
    case kVarBankL:
      *count = kBankLSize;
      return LiveStateBlock.bankL;
    case kVarBankZ:
      *count = kIntBankSize;
      return LiveGlobalVars.bankZ;
    default:
      // Just A to F depend on the area passed in; G was handled above, and the letters left over
      // have no integers.
      if (letter < kLocalIntBankCount) {
        *count = kIntBankSize;
        return area.intBanks[letter];
      }
      *count = 0;
      return nullptr;
  }
}

// Where an integer variable lives: its int and the bit field inside it.
struct IntVarField {
  // Points straight into the bank, so it is meant for immediate use and not to be kept across a
  // reallocation.
  int32_t* word = nullptr;
  int shift = 0;
  uint32_t mask = 0;  // the field's bits, in place
};

// Resolves a valid reference to a bank below 130 that holds integers; false otherwise, and
// reported unless the bank is a string bank.
bool ResolveIntVar(LocalVarArea& area, int index, int bank, IntVarField* field) {
  // This test comes first because it also rejects negative indexes, which the shift and the bit
  // mask below are not meant for.
  if (!IsVarRefValid(bank, index)) {
    if (DebugModeFlag != 0) {
      const bool known = bank >= 0 && bank < kVarBankIdCount;
      // An unknown bank is passed on as -1, which selects the message without a name and index.
      ReportBadVarRef(known ? bank : -1, known ? index : -1);
    }
    return false;
  }
  const int letter = bank % kVarBankLetterCount;
  // The letter is tested without its view, so the views of K, M and S fail in the same quiet way.
  if (IsStrVarBank(letter)) return false;
  const int view = bank / kVarBankLetterCount;
  const int bits = kViewBits[view];
  // Example: bank 79 is 3 * 26 + 1, the 4-bit view of B. Index 13 lies in int 13 >> 3 = 1, at
  // shift (13 & 7) * 4 = 20, with the mask 0x00F00000.
  const int word = index >> kViewFieldsLog2[view];
  int count = 0;
  int32_t* ints = BankInts(area, letter, &count);
  // Covers an unallocated bank and a size table that promises more than the storage holds.
  if (ints == nullptr || word >= count) return false;
  field->word = &ints[word];
  field->shift = (index & ((1 << kViewFieldsLog2[view]) - 1)) * bits;
  // Full width is a case of its own, since shifting a 32-bit value by 32 is undefined in C++.
  field->mask = (bits == 32 ? ~0u : (1u << bits) - 1) << field->shift;
  return true;
}

}  // namespace

std::array<int, kVarBankIdCount> VarBankSizes = InitialBankSizes();
int VarReportCount = 0;

LocalVarArea& LiveLocalVars() { return LiveStateBlock.localVars; }

void SetStoreRegister(int32_t value) { LiveLocalVars().storeRegister = value; }

const char* VarBankName(int bank) {
  // Built once, on the first call, so the returned pointers stay valid. Four bytes hold the
  // longest name, such as "A8b", with its NUL.
  static const std::array<std::array<char, 4>, kVarBankIdCount> names = [] {
    static constexpr const char* kSuffix[kViewCount] = {"", "b", "2b", "4b", "8b"};
    std::array<std::array<char, 4>, kVarBankIdCount> table{};
    for (int id = 0; id < kVarBankIdCount; ++id) {
      const int letter = id % kVarBankLetterCount;
      const int view = id / kVarBankLetterCount;
      // B's views are named "bb", "b2b", "b4b", "b8b".
      const char first = letter == 1 && view > 0 ? 'b' : static_cast<char>('A' + letter);
      FormatString(table[id].data(), table[id].size(), "%c%s", first, kSuffix[view]);
    }
    return table;
  }();
  return bank >= 0 && bank < kVarBankIdCount ? names[bank].data() : "";
}

bool IsStrVarBank(int bank) {
  if (bank < 0 || bank >= kVarBankIdCount) return false;
  const int letter = bank % kVarBankLetterCount;
  return letter == kVarBankK || letter == kVarBankM || letter == kVarBankS;
}

int IsVarRefValid(int bank, int index) {
  if (bank < 0 || bank >= kVarBankIdCount) return 0;
  return VarBankSizes[bank] > 0 && index >= 0 && index < VarBankSizes[bank] ? 1 : 0;
}

// A view's field comes back without a sign: an 8-bit field of 0xFF reads as 255, not -1. The
// unsigned cast keeps the right shift from dragging the sign bit along.
int ReadIntVar(const LocalVarArea& area, int index, int bank, int32_t* value) {
  *value = 0;
  if (bank == kVarBankStoreRegister) {
    *value = area.storeRegister;
    return 1;
  }
  IntVarField field;
  // The area is only read; resolving takes it as mutable to share one lookup with the writer.
  if (!ResolveIntVar(const_cast<LocalVarArea&>(area), index, bank, &field)) return 0;
  *value = static_cast<int32_t>((static_cast<uint32_t>(*field.word) & field.mask) >> field.shift);
  return 1;
}

int WriteIntVar(LocalVarArea& area, int32_t value, int index, int bank) {
  // Must come before ResolveIntVar, which would reject id 200 because it lies above the bank ids.
  if (bank == kVarBankStoreRegister) {
    area.storeRegister = value;
    return 1;
  }
  IntVarField field;
  if (!ResolveIntVar(area, index, bank, &field)) return 0;
  // Bits of the value that do not fit are cut off and the neighbours kept: writing 0x1F to the
  // 4-bit field at shift 4 of 0xA5 gives 0xF5.
  const uint32_t old = static_cast<uint32_t>(*field.word);
  const uint32_t bits = (static_cast<uint32_t>(value) << field.shift) & field.mask;
  *field.word = static_cast<int32_t>((old & ~field.mask) | bits);
  return 1;
}

void ReportVarProblem(const char* text, const char* caption, const char* headline,
                      const char* comment) {
  if (DebugModeFlag == 0) return;
  // The box test is nested, so a box appears just for reports that are also logged.
  if (VarReportCount < kVarReportTextLimit) {
    DebugMsgReport(headline, comment, kDebugMsgError, kDebugMsgNoCategory);
    if (VarReportCount < kVarReportBoxLimit) ShowModalOkBox(text, caption);
  }
  // Counts on past both limits; later reports stay silent until the counter is reset.
  ++VarReportCount;
}

void ReportBadVarText(const char* text) {
  // The same text serves as the box message and as the comment in the debug log.
  ReportVarProblem(text, kBadRefCaption, kBadRefHeadline, text);
}

void ReportBadVarRef(int bank, int index) {
  char text[kVarReportTextSize];
  if (bank >= 0 && bank < kVarBankIdCount) {
    FormatString(text, kBadRefText, VarBankName(bank), index);
  } else {
    FormatString(text, kUnknownRefText);
  }
  ReportBadVarText(text);
}

}  // namespace sf

/*
 * Runs the scenario commands that work on stretches of integer variables and on the database
 * tables. ExecFlagArrayCmd first turns away overloads an opcode does not have, then sends list,
 * fill and sort commands to their own functions and reads the parameters of the single-form ones
 * by a signature table. Integers travel through Read and Write, which pass them on to the variable
 * routines of int_var_banks. List commands walk the bytecode with a cursor and store it back into
 * rec.cur; the sorts gather keys and payloads in temporary blocks and write the result back
 * afterwards.
 */
#include "interpreter/vars/flag_array_cmd.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/debug_log.h"
#include "base/memory.h"
#include "base/sjis_string.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/system_commands/sys_cmd.h"
#include "interpreter/vars/databases.h"
#include "interpreter/vars/int_var_banks.h"
#include "interpreter/vars/str_var_banks.h"

namespace sf {
namespace {

// "■ＥＲＲ：FLAGSORT", "■ＥＲＲ：FLAGINDEXSORT"
constexpr char kFlagSortHeadline[] =
    "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46"
    "FLAGSORT";
constexpr char kFlagIndexSortHeadline[] =
    "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46"
    "FLAGINDEXSORT";
// "範囲外のフラグを使用しています。または、ソート数が０以下です。"
constexpr char kSortRangeComment[] =
    "\x94\xcd\x88\xcd\x8a\x4f\x82\xcc\x83\x74\x83\x89\x83\x4f\x82\xf0\x8e\x67\x97\x70\x82\xb5"
    "\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42\x82\xdc\x82\xbd\x82\xcd\x81\x41\x83\x5c\x81\x5b"
    "\x83\x67\x90\x94\x82\xaa\x82\x4f\x88\xc8\x89\xba\x82\xc5\x82\xb7\x81\x42";

CommandParam& P(int n) { return CommandParams[n]; }

// Indexes arrive in 64 bits because callers add offsets and strides to a 32-bit index. Casting an
// oversized sum straight to int could wrap it round to a valid index and read the wrong variable,
// so such a sum is reported with index -1 and the result stays 0.
int32_t Read(int bank, int64_t index) {
  int32_t value = 0;
  if (index >= INT32_MIN && index <= INT32_MAX) {
    ReadIntVar(LiveLocalVars(), static_cast<int>(index), bank, &value);
  } else {
    ReportBadVarRef(bank, -1);
  }
  return value;
}

// The same range test as in Read: an index that does not fit 32 bits is reported and the value
// dropped, not written to a wrapped index.
void Write(int bank, int64_t index, int32_t value) {
  if (index >= INT32_MIN && index <= INT32_MAX) {
    WriteIntVar(LiveLocalVars(), value, static_cast<int>(index), bank);
  } else {
    ReportBadVarRef(bank, -1);
  }
}

// A run of n elements at (bank, index) with the stride: element k is index + k * step.
struct Run {
  // The step may be 0 or negative. With index 10 and step -2, elements 0, 1 and 2 are 10, 8 and 6;
  // an element that falls below 0 is turned away later by the variable routines.
  int bank;
  int64_t index;
  int64_t step = 1;
  int64_t At(int64_t k) const { return index + k * step; }
};

Run RunOf(const CommandParam& var, int64_t step = 1) { return {var.bank, var.index, step}; }

// An n of 0 or less writes nothing. Bad elements do not end the loop, so the valid part of a run
// that leaves its bank is still filled.
void Fill(const Run& run, int64_t n, int32_t value) {
  for (int64_t k = 0; k < n; ++k) Write(run.bank, run.At(k), value);
}

// Through the copy buffer, so that overlapping runs copy the old values.
void Copy(const Run& from, const Run& to, int32_t n) {
  if (n <= 0) return;
  // The buffer has a fixed size, so a longer request is cut to its first kFlagCopyLimit values.
  n = std::min(n, kFlagCopyLimit);
  std::array<int32_t, kFlagCopyLimit> buffer;
  // The source is read to the end before the first write. Copying indexes 0 to 2 onto 1 to 3 in
  // one pass would spread element 0 over the whole target.
  for (int k = 0; k < n; ++k) buffer[k] = Read(from.bank, from.At(k));
  for (int k = 0; k < n; ++k) Write(to.bank, to.At(k), buffer[k]);
}

// The sum of the run between two references of one bank; 0 for references of two banks.
int32_t SumBetween(const CommandParam& a, const CommandParam& b) {
  if (a.bank != b.bank) return 0;
  uint32_t sum = 0;  // wraps as the 32-bit register does
  // The references may come in either order and both ends count: indexes 5 and 3 add up elements
  // 3, 4 and 5. The 64-bit counter lets the loop end even when the upper index is INT32_MAX.
  for (int64_t i = std::min(a.index, b.index); i <= std::max(a.index, b.index); ++i) {
    sum += static_cast<uint32_t>(Read(a.bank, i));
  }
  return static_cast<int32_t>(sum);
}

// The items of a value list after the fixed parameters: each item's signature ends with "@"; the
// list ends with its closing byte.
template <typename Each>
void ForEachListItem(CodeCursor& at, const char* signature, Each each) {
  // Two limits apply: the argument count from the command header and the end of the bytecode, so a
  // list cut short stops early. Each item is freed right after its callback, which therefore must
  // not keep a reference to it.
  for (int k = 0; k < CommandHeader.argCount && !at.AtEnd(); ++k) {
    CommandParam item;
    ReadMoreCommandParams({&item, 1}, at, signature);
    each(k, item);
    FreeCommandParams(1, &item);
  }
  // An empty parameter span with an empty signature reads no value; the call is there to move the
  // cursor past the end of the list.
  ReadMoreCommandParams({}, at, "");
}

// 0, 3 and 6: a list of values (or of variables) into the run at dest.
void SetList(SceneRecord& rec, int opcode) {
  // The cursor is a local copy bounded by the end of the bytecode. rec.cur moves on just once,
  // after the whole list is read.
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, opcode == 0 ? "%@" : "%$@");
  const CommandParam dest = P(0);
  // The meaning depends on the opcode: for 3 it is the stride between targets, for 6 an offset
  // added to each source index. Opcode 0 does not read this parameter and does not use the value.
  const int32_t second = P(1).value;
  ForEachListItem(at, opcode == 6 ? "%@" : "$@", [&](int k, const CommandParam& item) {
    if (opcode == 0) {
      Write(dest.bank, static_cast<int64_t>(dest.index) + k, item.value);
    } else if (opcode == 3) {
      // With dest index 10 and a stride of 5, items 0, 1 and 2 go to 10, 15 and 20. The product is
      // taken in 64 bits so that a large stride reaches the range test in Write unwrapped.
      Write(dest.bank, dest.index + static_cast<int64_t>(k) * second, item.value);
    } else {
      // Here the item is a variable reference and not a value: item index 7 with offset 3 reads
      // index 10 of the item's bank, and the result goes to the next consecutive target.
      Write(dest.bank, static_cast<int64_t>(dest.index) + k,
            Read(item.bank, static_cast<int64_t>(item.index) + second));
    }
  });
  rec.cur = at.pos;
}

// 101: the total of a list of bracketed pairs.
void SumPairs(SceneRecord& rec) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  // Steps over the list's opening byte; the matching step after the loop takes the closing one.
  // Both test for the end first, so the cursor does not leave the bytecode.
  if (!at.AtEnd()) ++at.pos;
  uint32_t total = 0;
  for (int k = 0; k < CommandHeader.argCount && !at.AtEnd(); ++k) {
    CommandParam pair[2];
    ReadCommandParams(pair, at, "%%");
    // Added unsigned, so a large total wraps as in SumBetween. A pair whose references name two
    // banks adds 0 and the list goes on.
    total += static_cast<uint32_t>(SumBetween(pair[0], pair[1]));
    FreeCommandParams(2, pair);
    SkipParamSeparators(at);
  }
  if (!at.AtEnd()) ++at.pos;
  rec.cur = at.pos;
  SetStoreRegister(static_cast<int32_t>(total));
}

// Testing the first and last element is enough because the valid indexes of a bank are one
// unbroken range from 0. In a bank of 2000, index 1990 with n 10 ends at 1999 and fits; n 11 does
// not. Expects n to be at least 1.
bool RunFits(const CommandParam& var, int32_t n) {
  return IsVarRefValid(var.bank, var.index) != 0 &&
         static_cast<int64_t>(var.index) + n - 1 <= INT32_MAX &&
         IsVarRefValid(var.bank, var.index + n - 1) != 0;
}

// A run that does not fit its bank (or n below 1) is reported in debug mode; nothing changes.
bool SortRunsFit(int32_t n, std::initializer_list<const CommandParam*> runs, const char* headline) {
  // n is tested first, and the && in the loop then skips RunFits, which needs a positive n.
  bool fit = n >= 1;
  for (const CommandParam* run : runs) fit = fit && RunFits(*run, n);
  if (!fit) DebugMsgReport(headline, kSortRangeComment, kDebugMsgError, kDebugMsgNoCategory);
  return fit;
}

// The exchange sort of both sorts: position i trades with every later j whose key should come
// first; equal keys never trade. This order (not a stable one) is what scenes rely on.
template <typename Payload>
void ExchangeSort(int32_t* keys, Payload* payloads, int32_t n, bool descending) {
  // An example of the order for equal keys: ascending keys 2, 2, 1 with payloads a, b, c trade
  // positions 0 and 2 and give c, b, a, so the two equal keys end up reversed. Replacing this with
  // a library sort would change such results.
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (descending ? keys[i] < keys[j] : keys[i] > keys[j]) {
        std::swap(keys[i], keys[j]);
        std::swap(payloads[i], payloads[j]);
      }
    }
  }
}

// One element's data while it is sorted; the overload decides which of the two fields is used. The
// integer forms never set text, yet the clean-up tests its handle, so the code counts on MemAlloc
// giving zeroed memory.
struct SortPayload {
  MemBlock text;
  int32_t value;
};

// The keys are copied, so sorting does not disturb the key variables themselves. If the allocation
// fails the block stays without data, which the callers test before they sort.
void ReadKeys(MemBlock& keys, const CommandParam& run, int32_t n) {
  MemAlloc(keys, n * 4, "SortFlag");
  auto* k = keys.As<int32_t>();
  for (int32_t i = 0; k != nullptr && i < n; ++i) k[i] = Read(run.bank, run.index + int64_t{i});
}

// 200, 201: FLAGSORT.
void FlagSort(SceneRecord& rec, int opcode, int overload) {
  // Indexed by overload, which ExecFlagArrayCmd has already held below 4. The order is count, key
  // run, data run and, in the last two forms, a separate target; the "&" forms move strings.
  static constexpr const char* kSignatures[] = {"$%%", "$%&", "$%%%", "$%&&"};
  ReadSysCmdParams(rec, kSignatures[overload]);
  const bool strings = overload == 1 || overload == 3;
  const int32_t n = P(0).value;
  const CommandParam& keyRun = P(1);
  const CommandParam& dataRun = P(2);
  // Without a target of its own the data run is sorted in place. That works because the payloads
  // are all read before the first one is written.
  const CommandParam& destRun = overload >= 2 ? P(3) : P(2);
  if (!SortRunsFit(n, {&keyRun, &dataRun, &destRun}, kFlagSortHeadline)) return;
  MemBlock keys;
  MemBlock payloads;
  ReadKeys(keys, keyRun, n);
  // The size is computed in 64 bits and capped, so that a large n cannot turn into a negative or
  // small int.
  MemAlloc(payloads,
           static_cast<int>(std::min<int64_t>(int64_t{n} * sizeof(SortPayload), INT32_MAX)),
           "SortFlagStruct");
  auto* k = keys.As<int32_t>();
  auto* p = payloads.As<SortPayload>();
  // If either block is missing nothing is written, but the frees at the end still run for the one
  // that was obtained.
  if (k != nullptr && p != nullptr) {
    for (int32_t i = 0; i < n; ++i) {
      if (!strings) {
        p[i].value = Read(dataRun.bank, dataRun.index + int64_t{i});
        continue;
      }
      MemBlock text;
      ReadStrVar(dataRun.index + i, &text, dataRun.bank);
      if (text.data != nullptr) {
        // The length includes the closing NUL, which the copy needs room for.
        const int bytes = static_cast<int>(std::strlen(text.As<const char>())) + 1;
        MemAlloc(p[i].text, bytes, "SortStr");
        if (p[i].text.data != nullptr) StrCopy(p[i].text.As<char>(), text.As<const char>(), bytes);
        MemFree(text);
      }
    }
    // Opcode 200 sorts descending, 201 ascending. Ascending keys 3, 1, 2 with data 30, 10, 20 give
    // 10, 20, 30.
    ExchangeSort(k, p, n, opcode == 200);
    for (int32_t i = 0; i < n; ++i) {
      if (strings) {
        WriteStrVar(destRun.index + i, p[i].text.As<const char>(), destRun.bank);
      } else {
        Write(destRun.bank, destRun.index + int64_t{i}, p[i].value);
      }
    }
    // The text blocks must go before the payload block, since their handles are stored inside it.
    for (int32_t i = 0; i < n; ++i) {
      if (p[i].text.handle != 0) MemFree(p[i].text);
    }
  }
  if (payloads.handle != 0) MemFree(payloads);
  if (keys.handle != 0) MemFree(keys);
}

// 210, 211: FLAGINDEXSORT.
void FlagIndexSort(SceneRecord& rec, int opcode, int overload) {
  static constexpr const char* kSignatures[] = {"$%", "$%%", "$%%$"};
  ReadSysCmdParams(rec, kSignatures[overload]);
  const int32_t n = P(0).value;
  const CommandParam& keyRun = P(1);
  const CommandParam& destRun = overload >= 1 ? P(2) : P(1);
  // By default the numbering starts at the key run's own index, so the results are variable
  // indexes that a scene can use directly. Ascending keys 3, 1, 2 at indexes 100 to 102 give 101,
  // 102, 100; with a start of 0 they give 1, 2, 0. The first overload writes these over the keys.
  const int32_t start = overload == 2 ? P(3).value : keyRun.index;
  if (!SortRunsFit(n, {&keyRun, &destRun}, kFlagIndexSortHeadline)) return;
  MemBlock keys;
  MemBlock indexes;
  ReadKeys(keys, keyRun, n);
  MemAlloc(indexes, n * 4, "SortFlagIndex");
  auto* k = keys.As<int32_t>();
  auto* index = indexes.As<int32_t>();
  if (k != nullptr && index != nullptr) {
    for (int32_t i = 0; i < n; ++i)
      index[i] = static_cast<int32_t>(static_cast<uint32_t>(start) + i);
    ExchangeSort(k, index, n, opcode == 210);
    for (int32_t i = 0; i < n; ++i) Write(destRun.bank, destRun.index + int64_t{i}, index[i]);
  }
  if (indexes.handle != 0) MemFree(indexes);
  if (keys.handle != 0) MemFree(keys);
}

void WriteText(const CommandParam& var, int64_t offset, const char* text) {
  // The sum is made in 64 bits; a target beyond the int range is dropped without a report. A null
  // text, the answer for a cell that is not found, is stored as an empty string, so the variable
  // does not keep its old text.
  if (offset + var.index > INT32_MAX) return;
  WriteStrVar(static_cast<int>(var.index + offset), text != nullptr ? text : "", var.bank);
}

// 302: cells of one row into variables, item by item. A database number outside 0..7 writes
// nothing, but the list is still read to its end.
void GetDatabaseRowList(SceneRecord& rec) {
  CodeCursor at{rec.cur, rec.bytecode + rec.size};
  ReadCommandParams(CommandParams, at, "$$@");
  const int db = P(0).value;
  const int row = P(1).value;
  // The database queries clamp the number to 0..7, so without this test a db of 9 would answer
  // from table 7. The single-cell opcodes 300 and 301 have no such test and do get the clamped
  // table.
  const bool known = db >= 0 && db < kDatabaseCount;
  for (int k = 0; k < CommandHeader.argCount && !at.AtEnd(); ++k) {
    SkipLineMarkers(at);
    if (!at.AtEnd()) ++at.pos;  // the item's opener
    // The byte after the opener selects the item's form: even kinds fetch integers, odd ones
    // texts, and 2 and 3 carry a count as third parameter.
    const int kind = at.AtEnd() ? -1 : *at.pos++;
    static constexpr const char* kItemSignatures[] = {"$%", "$&", "$%$", "$&$"};
    CommandParam slots[3];
    ReadCommandParams(slots, at, kind >= 0 && kind <= 3 ? kItemSignatures[kind] : "");
    const int column = slots[0].value;
    const CommandParam& var = slots[1];
    if (known && kind >= 0 && kind <= 3) {
      const int count = kind >= 2 ? slots[2].value : 1;
      // Column numbers and variables advance together: column 5, variable index 20 and count 3 put
      // columns 5, 6 and 7 into 20, 21 and 22. A column number that is missing gives 0 or an empty
      // text, and a count of 0 or less writes nothing.
      for (int i = 0; i < count; ++i) {
        if (kind % 2 == 0) {
          Write(var.bank, static_cast<int64_t>(var.index) + i, GetDatabaseInt(db, row, column + i));
        } else {
          WriteText(var, i, GetDatabaseStr(db, row, column + i));
        }
      }
    }
    FreeCommandParams(3, slots);
    SkipParamSeparators(at);
  }
  SkipLineMarkers(at);
  if (!at.AtEnd()) ++at.pos;
  rec.cur = at.pos;
}

// The signature of the single-form opcodes; null for the others.
const char* SingleSignature(int opcode) {
  // In these signatures "$" stands for a parameter used by value, "%" for an integer variable
  // reference, "&" for a string variable reference and "S" for a text.
  switch (opcode) {
    case 2:
      return "%%$";
    case 5:
      return "%$%$$";
    case 100:
      return "%%";
    case 300:
      return "$$$%";
    case 301:
      return "$$$&";
    case 303:
    case 304:
      return "$$";
    case 305:
      return "$$$";
    case 306:
    case 307:
      return "$$S";
    default:
      return nullptr;
  }
}

// The overloads each opcode lists; the compiler makes no others.
int OverloadCount(int opcode) {
  switch (opcode) {
    case 1:
    case 4:
      return 2;
    case 200:
    case 201:
      return 4;
    case 210:
    case 211:
      return 3;
    case 0:
    case 3:
    case 6:
    case 101:
    case 302:
      return 1;
    default:
      // The single-form opcodes are counted from their signature table, so a new one needs no
      // entry here. An unknown opcode gets 0, which makes the handler refuse it.
      return SingleSignature(opcode) != nullptr ? 1 : 0;
  }
}

}  // namespace

void ExecFlagArrayCmd(InterpContext&, SceneRecord& rec, int) {
  const int opcode = CommandHeader.opcode;
  const int overload = CommandHeader.overload;
  // This test also guards the signature arrays of the sorts, which are indexed by overload without
  // a further check.
  if (overload >= OverloadCount(opcode)) {
    UnhandledCommandFlag = 1;
    return;
  }
  switch (opcode) {
    case 0:
    case 3:
    case 6:
      SetList(rec, opcode);
      return;
    case 1: {
      ReadSysCmdParams(rec, overload == 0 ? "%%" : "%%$");
      const CommandParam& first = P(0);
      const CommandParam& last = P(1);
      if (first.bank != last.bank) return;
      // The ends may come in either order and both are filled: indexes 8 and 5 give low 5 and a
      // count of 8 - 5 + 1 = 4.
      const int32_t low = std::min(first.index, last.index);
      Fill({first.bank, low}, int64_t{std::max(first.index, last.index)} - low + 1,
           overload == 0 ? 0 : P(2).value);
      return;
    }
    case 4:
      ReadSysCmdParams(rec, overload == 0 ? "%$$" : "%$$$");
      // The parameters are target, stride, count and, in the second overload, the value; the first
      // overload clears to 0.
      Fill(RunOf(P(0), P(1).value), P(2).value, overload == 0 ? 0 : P(3).value);
      return;
    case 101:
      SumPairs(rec);
      return;
    case 200:
    case 201:
      FlagSort(rec, opcode, overload);
      return;
    case 210:
    case 211:
      FlagIndexSort(rec, opcode, overload);
      return;
    case 302:
      GetDatabaseRowList(rec);
      return;
    default:
      break;
  }
  // The opcodes still here passed the overload test through SingleSignature, so the signature is
  // not null. An opcode with several overloads must return from the switch above.
  ReadSysCmdParams(rec, SingleSignature(opcode));
  switch (opcode) {
    case 2:
      Copy(RunOf(P(0)), RunOf(P(1)), P(2).value);
      break;
    case 5:
      // Source and target have strides of their own: steps 2 and 1 gather every second value into
      // a solid run.
      Copy(RunOf(P(0), P(1).value), RunOf(P(2), P(3).value), P(4).value);
      break;
    case 100:
      SetStoreRegister(SumBetween(P(0), P(1)));
      break;
    case 300:
      Write(P(3).bank, P(3).index, GetDatabaseInt(P(0).value, P(1).value, P(2).value));
      break;
    case 301:
      WriteText(P(3), 0, GetDatabaseStr(P(0).value, P(1).value, P(2).value));
      break;
    case 303:
      SetStoreRegister(HasDatabaseRow(P(0).value, P(1).value));
      break;
    case 304:
      SetStoreRegister(GetDatabaseColumnType(P(0).value, P(1).value));
      break;
    case 305:
      SetStoreRegister(FindDatabaseRowByInt(P(0).value, P(1).value, P(2).value));
      break;
    case 306:
    case 307:
      // 306 and 307 differ just in the last argument: 306 ignores case, 307 does not.
      SetStoreRegister(FindDatabaseRowByStr(P(0).value, P(1).value, P(2).Text(), opcode == 306));
      break;
    default:
      break;
  }
}

}  // namespace sf

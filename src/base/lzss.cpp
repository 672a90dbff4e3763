#include "base/lzss.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "base/byte_ops.h"

namespace sf {
namespace {

constexpr char kDecodedTag[] = "LZSS_DECODE";
constexpr char kEncodedTag[] = "LZSS_ENCODE";

void WriteU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// The two LZSS item layouts whose flags are read from bit 0 up.
struct ByteForm {
  static constexpr size_t kUnit = 1;       // output bytes per unit
  static constexpr size_t kLiteral = 1;    // input bytes of a literal
  static constexpr uint32_t kMinCopy = 2;  // units of a reference with length bits 0
  static constexpr uint32_t kMaxCopy = 17;
  static constexpr uint32_t kMinMatch = 2;  // shortest match the encoder writes as a reference
};
struct PixelForm {
  static constexpr size_t kUnit = 4;
  static constexpr size_t kLiteral = 3;
  static constexpr uint32_t kMinCopy = 1;
  static constexpr uint32_t kMaxCopy = 16;
  static constexpr uint32_t kMinMatch = 1;
};

// The most output `inputBytes` of groups can produce: every item a longest reference.
template <typename Form>
uint64_t MaxOutputFor(size_t inputBytes) {
  return (static_cast<uint64_t>(inputBytes) / 2 + 1) * Form::kMaxCopy * Form::kUnit;
}

// The fast groups below are whole groups that can neither run out of input nor reach the
// output's end, so their items skip those tests. They copy with fixed-size moves that may read
// and write up to 16 bytes beyond an item; the bytes moved beyond it are overwritten by the
// items that follow. Each moves `in` and `pos` past the groups it decodes, or returns false on
// a reference before the output's start.

// Copies the byte reference at `in` to out + pos and moves both on.
inline bool CopyByteReference(const uint8_t*& in, uint8_t* out, size_t& pos) {
  const uint32_t word = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8;
  in += 2;
  const size_t back = word >> 4;
  const size_t length = (word & 15) + ByteForm::kMinCopy;
  // A distance of 0 names no earlier byte: the stream is damaged.
  if (back - 1 >= pos) return false;
  uint8_t* to = out + pos;
  pos += length;
  if (back >= length) {
    // Two overlapping 16-byte moves, both loaded before either is stored.
    uint8_t head[16], tail[16];
    std::memcpy(head, to - back, 16);
    std::memcpy(tail, to - back + 1, 16);
    std::memcpy(to, head, 16);
    std::memcpy(to + 1, tail, 16);
  } else if (back >= 8) {
    // Each 8-byte step reads only bytes written before it.
    for (size_t i = 0; i < length; i += 8) std::memcpy(to + i, to + i - back, 8);
  } else {
    // A short repeat: its first 8 bytes one at a time, then 8-byte steps that read a whole
    // number of repeats back, which lies before what they write.
    const uint8_t* from = to - back;
    for (size_t i = 0; i < 8; ++i) to[i] = from[i];
    const size_t step = back * ((8 + back - 1) / back);
    for (size_t i = 8; i < length; i += 8) std::memcpy(to + i, to + i - step, 8);
  }
  return true;
}

// Byte groups: a run of literal flags is one 8-byte move, then a reference, so a group costs a
// step per reference rather than a branch per item; a group of references alone skips the
// runs.
bool DecodeFastGroups(ByteForm, const uint8_t*& inAt, const uint8_t* inEnd, uint8_t* out,
                      size_t size, size_t& posAt) {
  // Local copies stay in registers: the byte stores could otherwise change them.
  const uint8_t* in = inAt;
  size_t pos = posAt;
  constexpr size_t kGroupInput = 1 + 8 * 2 + 8;
  constexpr size_t kGroupOutput = 9 * ByteForm::kMaxCopy + 16;
  while (static_cast<size_t>(inEnd - in) >= kGroupInput && size - pos >= kGroupOutput) {
    unsigned flags = *in++;
    if (flags == 0) {
      for (int item = 0; item < 8; ++item) {
        if (!CopyByteReference(in, out, pos)) return false;
      }
      continue;
    }
    // `used` counts the items read, the reference after each run included; the flags above
    // the group's are 0, so a run stops at the group's end.
    for (unsigned used = 0;;) {
      const unsigned run = static_cast<unsigned>(std::countr_one(flags));
      std::memcpy(out + pos, in, 8);
      in += run;
      pos += run;
      used += run + 1;
      if (used > 8) break;
      flags >>= run + 1;
      if (!CopyByteReference(in, out, pos)) return false;
      if (used == 8) break;
    }
  }
  inAt = in;
  posAt = pos;
  return true;
}

// Pixel groups: literals and references item by item.
bool DecodeFastGroups(PixelForm, const uint8_t*& inAt, const uint8_t* inEnd, uint8_t* out,
                      size_t size, size_t& posAt) {
  const uint8_t* in = inAt;
  size_t pos = posAt;
  constexpr size_t kLongest = PixelForm::kMaxCopy * PixelForm::kUnit;
  constexpr size_t kMove = 8;
  constexpr size_t kGroupInput = 1 + 8 * PixelForm::kLiteral + kMove;
  while (static_cast<size_t>(inEnd - in) >= kGroupInput && size - pos >= 9 * kLongest + kMove) {
    unsigned flags = *in++;
    for (int item = 0; item < 8; ++item, flags >>= 1) {
      if (flags & 1) {
        std::memcpy(out + pos, in, PixelForm::kLiteral);
        out[pos + 3] = 0xFF;
        in += PixelForm::kLiteral;
        pos += PixelForm::kUnit;
        continue;
      }
      const uint32_t word = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8;
      in += 2;
      const size_t back = (word >> 4) * PixelForm::kUnit;
      const size_t length = ((word & 15) + PixelForm::kMinCopy) * PixelForm::kUnit;
      if (back == 0 || back > pos) return false;
      uint8_t* to = out + pos;
      if (back >= kLongest) {
        std::memcpy(to, to - back, kLongest);
      } else if (back >= kMove) {
        for (size_t i = 0; i < length; i += kMove) std::memcpy(to + i, to + i - back, kMove);
      } else {
        for (size_t i = 0; i < length; i += PixelForm::kUnit) {
          std::memcpy(to + i, to + i - back, PixelForm::kUnit);
        }
      }
      pos += length;
    }
  }
  inAt = in;
  posAt = pos;
  return true;
}

// Decodes LSB-first groups from [in, inEnd) into out[0, size). Stops at the first fault and
// returns false: input exhausted before the output is full, a reference before the output's
// start, or an item that would run past its end. Nothing outside the two ranges is touched.
template <typename Form>
bool DecodeGroups(const uint8_t* in, const uint8_t* inEnd, uint8_t* out, size_t size) {
  size_t pos = 0;
  if (!DecodeFastGroups(Form{}, in, inEnd, out, size, pos)) return false;
  while (pos < size) {
    if (in >= inEnd) return false;
    unsigned flags = *in++;
    for (int bit = 0; bit < 8 && pos < size; ++bit, flags >>= 1) {
      if (flags & 1) {
        if (static_cast<size_t>(inEnd - in) < Form::kLiteral) return false;
        if (size - pos < Form::kUnit) return false;
        if constexpr (Form::kUnit == 1) {
          out[pos] = *in;
        } else {
          out[pos] = in[0];
          out[pos + 1] = in[1];
          out[pos + 2] = in[2];
          out[pos + 3] = 0xFF;
        }
        in += Form::kLiteral;
        pos += Form::kUnit;
        continue;
      }
      if (inEnd - in < 2) return false;
      const uint32_t word = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8;
      in += 2;
      const size_t back = (word >> 4) * Form::kUnit;
      const size_t wanted = ((word & 15) + Form::kMinCopy) * Form::kUnit;
      if (back == 0 || back > pos) return false;
      // A copy running past the end fills the output before the fault is reported.
      const size_t length = std::min(wanted, size - pos);
      const uint8_t* from = out + pos - back;
      uint8_t* to = out + pos;
      if (back >= length) {
        std::memcpy(to, from, length);
      } else {
        // Overlapping: the copy repeats what it has just written, one byte at a time.
        for (size_t i = 0; i < length; ++i) to[i] = from[i];
      }
      pos += length;
      if (length < wanted) return false;
    }
  }
  return true;
}

// Decodes MSB-first "PACK" groups until the input is used up; output past `size` and
// references before the start end the decoding.
void DecodePackGroups(const uint8_t* in, const uint8_t* inEnd, uint8_t* out, size_t size) {
  size_t pos = 0;
  unsigned flags = 0;
  int bitsLeft = 0;
  while (in < inEnd) {
    if (bitsLeft == 0) {
      flags = *in++;
      bitsLeft = 8;
      continue;
    }
    --bitsLeft;
    if (flags & (1u << bitsLeft)) {
      if (pos >= size) return;
      out[pos++] = *in++;
      continue;
    }
    if (inEnd - in < 2) return;
    const uint32_t word = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8;
    in += 2;
    const size_t back = (word >> 4) + 1;
    const size_t length = (word & 15) + 2;
    if (back > pos || length > size - pos) return;
    for (size_t i = 0; i < length; ++i, ++pos) out[pos] = out[pos - back];
  }
}

// Shared body of the byte and pixel decoders; `error` may be null (the plain forms).
template <typename Form>
int DecodeLzss(std::span<const uint8_t> block, MemBlock& out, size_t outCapacity, int* error) {
  if (error) *error = 0;
  const auto fail = [error]() {
    if (error) *error = 1;
  };
  if (block.size() < sizeof(LzssBlock)) {
    fail();
    return 0;
  }
  const uint32_t unpacked = ReadU32(block.data() + offsetof(LzssBlock, unpackedSize));
  if (unpacked == 0) return 0;
  const uint8_t* in = block.data() + sizeof(LzssBlock);
  const uint8_t* inEnd = block.data() + block.size();
  size_t size = unpacked;
  if (out.handle == 0) {
    if (unpacked > kLzssMaxUnpackedSize || unpacked > MaxOutputFor<Form>(inEnd - in)) {
      fail();
      return 0;
    }
    MemAllocUntracked(out, static_cast<int32_t>(unpacked + kLzssOutputSlack), kDecodedTag);
    if (out.handle == 0) {
      fail();
      return 0;
    }
  } else if (outCapacity < size) {
    fail();
    size = outCapacity;
  }
  if (!DecodeGroups<Form>(in, inEnd, static_cast<uint8_t*>(out.data), size)) fail();
  return static_cast<int>(size);
}

// Units equal at the start of a and b, at most max.
uint32_t MatchLength(const uint32_t* a, const uint32_t* b, uint32_t max) {
  uint32_t n = 0;
  while (n < max && a[n] == b[n]) ++n;
  return n;
}
uint32_t MatchLength(const uint8_t* a, const uint8_t* b, uint32_t max) {
  static_assert(std::endian::native == std::endian::little);
  uint32_t n = 0;
  for (; n + 8 <= max; n += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<uint32_t>(std::countr_zero(x ^ y)) / 8;
  }
  while (n < max && a[n] == b[n]) ++n;
  return n;
}

// Hash of the units that begin a match. The short key is the shortest match (2 bytes, one
// pixel), the long key one unit more.
constexpr int kShortHashBits = 14;
constexpr int kLongHashBits = 15;
constexpr int kRunHashBits = 12;
uint32_t ShortHash(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t ShortHash(const uint32_t* p) { return (p[0] * 2654435761u) >> (32 - kShortHashBits); }
uint32_t LongHash(const uint8_t* p) {
  const uint32_t key = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
  return (key * 2654435761u) >> (32 - kLongHashBits);
}
uint32_t LongHash(const uint32_t* p) {
  return (p[0] * 2654435761u ^ p[1] * 2246822519u) >> (32 - kLongHashBits);
}
uint32_t RunHash(uint8_t unit) { return unit; }
uint32_t RunHash(uint32_t unit) { return (unit * 2654435761u) >> (32 - kRunHashBits); }

struct Match {
  uint32_t length = 0;
  uint32_t distance = 0;
};

// Finds the longest match within the last 4095 units (any of the nearest when several are as
// long), the match the encoders must take: a shorter one makes a larger block.
//
// Positions are kept on hash chains, most recent first, each walked to the window's end. Runs
// of equal units would fill one chain with every position of the run, where nothing tells the
// candidates apart, so a run is searched apart from its own key:
// - a match as long as the run at pos lies at distance 1 inside the run, or at an earlier run
//   of the same unit at least as long; the ends of the runs are kept on chains of their own
//   with their lengths;
// - a longer match starts with a run of exactly that length followed by the unit after the run
//   at pos, so it is on the chain of the pair (the run's last unit, the unit after it), whose
//   entries are ends of runs.
template <typename Form, typename Unit>
class MatchFinder {
 public:
  static constexpr uint32_t kWindow = 4096;  // distances 1 to 4095
  static constexpr uint32_t kShortUnits = Form::kMinMatch;
  static constexpr uint32_t kLongUnits = Form::kMinMatch + 1;

  MatchFinder(const Unit* data, size_t count) : data_(data), count_(count) {}

  bool Start() {
    tables_.reset(new (std::nothrow) uint32_t[kTableWords]);
    if (!tables_) return false;
    uint32_t* at = tables_.get();
    for (Chain* chain : {&short_, &long_, &runs_}) {
      chain->heads = at;
      at += chain == &short_ ? kShortHeads : chain == &long_ ? kLongHeads : kRunHeads;
      chain->previous = at;
      at += kWindow;
    }
    runLengths_ = at;
    // Positions stay below 2^30; from any of them this one lies outside the window.
    std::fill_n(short_.heads, kShortHeads, kNone);
    std::fill_n(long_.heads, kLongHeads, kNone);
    std::fill_n(runs_.heads, kRunHeads, kNone);
    return true;
  }

  // The longest match for pos, at most maxLength (at least 1) units long; length 0 for none.
  Match Find(size_t pos, uint32_t maxLength) const {
    Match best;
    const Unit* key = data_ + pos;
    const uint32_t run = 1 + MatchLength(key + 1, key, maxLength - 1);
    // Inside a run the unit before gives the run's length; the chains do not hold the run's
    // inner positions.
    const bool afterSame = pos > 0 && key[-1] == key[0];
    if (afterSame) best = {run, 1};
    if (run >= kLongUnits) {
      if (!afterSame) SearchRuns(pos, run, best);
      // The pair after the run exists: run < maxLength <= count - pos.
      if (best.length < maxLength && run < maxLength) {
        Search(PairChain(), pos + run - 1, run - 1, maxLength, best);
      }
    } else if (pos + kLongUnits <= count_) {
      Search(long_, pos, 0, maxLength, best);
    }
    if (best.length < kLongUnits && maxLength >= kShortUnits) SearchShort(pos, maxLength, best);
    return best;
  }

  // Enters the positions from..to-1 on their chains; positions are entered in order, each once.
  void Insert(size_t from, size_t to) {
    for (size_t pos = from; pos < to;) {
      const Unit* unit = data_ + pos;
      // A position whose long key is a run is never a candidate on the chains (runs are found
      // by their ends): the inner positions of a run only lengthen it.
      const uint32_t ahead = static_cast<uint32_t>(std::min(to - pos, count_ - pos) - 1);
      const uint32_t same = pos + kLongUnits <= count_ ? MatchLength(unit + 1, unit, ahead) : 0;
      if (same >= kLongUnits - 1 && pos > 0 && unit[-1] == unit[0]) {
        const uint32_t inner = same - (kLongUnits - 1) + 1;
        runLength_ += inner;
        pos += inner;
        continue;
      }
      InsertOne(pos);
      ++pos;
    }
  }

 private:
  void InsertOne(size_t pos) {
    const uint32_t at = static_cast<uint32_t>(pos);
    const Unit* unit = data_ + pos;
    bool inner = pos + kLongUnits <= count_;
    for (uint32_t i = 1; inner && i < kLongUnits; ++i) inner = unit[i] == unit[0];
    if (!inner) {
      if (pos + kShortUnits <= count_) short_.Insert(ShortHash(unit), at);
      if (pos + kLongUnits <= count_) long_.Insert(LongHash(unit), at);
    }
    runLength_ = pos > 0 && unit[-1] == unit[0] ? runLength_ + 1 : 1;
    if (runLength_ >= kLongUnits && (pos + 1 == count_ || unit[1] != unit[0])) {
      runs_.Insert(RunHash(unit[0]), at);
      runLengths_[at % kWindow] = std::min<uint32_t>(runLength_, Form::kMaxCopy);
    }
  }

  struct Chain {
    uint32_t* heads = nullptr;     // the newest position of each key
    uint32_t* previous = nullptr;  // by position mod kWindow: the one before it on its chain

    void Insert(uint32_t hash, uint32_t at) {
      previous[at % kWindow] = heads[hash];
      heads[hash] = at;
    }
  };

  // The chain whose key is two units: a unit of a run and the one after it.
  const Chain& PairChain() const {
    if constexpr (kShortUnits == 2) {
      return short_;
    } else {
      static_assert(kLongUnits == 2);
      return long_;
    }
  }
  // Follows the chain of the key at pos + offset to the window's end, trying each entry moved
  // back by `offset` units as the start of a match for pos; keeps the longest in `best`.
  void Search(const Chain& chain, size_t at, size_t offset, uint32_t maxLength, Match& best) const {
    const size_t pos = at - offset;
    const Unit* key = data_ + pos;
    const uint32_t hash = &chain == &short_ ? ShortHash(data_ + at) : LongHash(data_ + at);
    for (uint32_t entry = chain.heads[hash];; entry = chain.previous[entry % kWindow]) {
      // Chains hold older positions further on: past the window's end, or a start before the
      // data, ends the search.
      if (pos - entry >= kWindow - offset || entry < offset) return;
      const size_t from = entry - offset;
      if (key[best.length] != data_[from + best.length]) continue;
      const uint32_t length = MatchLength(data_ + from, key, maxLength);
      if (length > best.length) {
        best = {length, static_cast<uint32_t>(pos - from)};
        if (length == maxLength) return;
      }
    }
  }

  // The longest part of an earlier run of key[0] within the window, at most `run` units.
  void SearchRuns(size_t pos, uint32_t run, Match& best) const {
    const Unit unit = data_[pos];
    for (uint32_t end = runs_.heads[RunHash(unit)];; end = runs_.previous[end % kWindow]) {
      const size_t back = pos - end;
      if (back >= kWindow) return;
      // The units of the run that lie within the window.
      const uint32_t inWindow = static_cast<uint32_t>(std::min<size_t>(kWindow - back, end + 1));
      if (inWindow <= best.length) return;  // older runs have fewer
      if (data_[end] != unit) continue;
      const uint32_t length = std::min({runLengths_[end % kWindow], inWindow, run});
      if (length > best.length) {
        best = {length, static_cast<uint32_t>(back + length - 1)};
        if (length == run) return;
      }
    }
  }

  // The newest shortest match: enough when no longer one exists.
  void SearchShort(size_t pos, uint32_t maxLength, Match& best) const {
    const Unit* key = data_ + pos;
    for (uint32_t entry = short_.heads[ShortHash(key)];; entry = short_.previous[entry % kWindow]) {
      if (pos - entry >= kWindow) return;
      // Byte keys index their chain whole; pixel keys may share a hash.
      if (std::memcmp(data_ + entry, key, kShortUnits * sizeof(Unit)) != 0) continue;
      const uint32_t length = MatchLength(data_ + entry, key, maxLength);
      if (length > best.length) best = {length, static_cast<uint32_t>(pos - entry)};
      return;
    }
  }

  static constexpr uint32_t kNone = 3u << 30;
  static constexpr size_t kShortHeads = size_t{1} << (sizeof(Unit) == 1 ? 16 : kShortHashBits);
  static constexpr size_t kLongHeads = size_t{1} << kLongHashBits;
  static constexpr size_t kRunHeads = sizeof(Unit) == 1 ? 256 : size_t{1} << kRunHashBits;
  static constexpr size_t kTableWords = kShortHeads + kLongHeads + kRunHeads + 4 * kWindow;

  const Unit* data_;
  size_t count_;
  std::unique_ptr<uint32_t[]> tables_;
  Chain short_, long_, runs_;
  uint32_t* runLengths_ = nullptr;  // by position mod kWindow: the length of the run ending there
  uint32_t runLength_ = 0;          // of the run at the last position entered
};

// Collects groups of a flag byte and up to 8 items and appends them to the output block,
// which is made once at the size the worst case needs: the groups are written where they stay.
class GroupWriter {
 public:
  // Makes the output block of `mostBytes` in the empty `out`.
  bool Start(size_t mostBytes, MemBlock& out) {
    MemAllocUntracked(out, static_cast<int32_t>(mostBytes), kEncodedTag);
    if (out.handle == 0) return false;
    bytes_ = out.As<uint8_t>();
    used_ = sizeof(LzssBlock);
    return true;
  }

  void Literal(const uint8_t* unit, size_t size) {
    group_[0] |= static_cast<uint8_t>(1u << items_);
    std::memcpy(group_.data() + groupSize_, unit, size);
    groupSize_ += size;
    ++items_;
  }

  void Reference(uint32_t word) {
    group_[groupSize_++] = static_cast<uint8_t>(word);
    group_[groupSize_++] = static_cast<uint8_t>(word >> 8);
    ++items_;
  }

  bool GroupFull() const { return items_ == 8; }

  void Flush() {
    if (items_ == 0) return;
    std::memcpy(bytes_ + used_, group_.data(), groupSize_);
    used_ += groupSize_;
    group_.fill(0);
    groupSize_ = 1;
    items_ = 0;
  }

  // Writes the header; the packed size.
  int Finish(uint32_t unpackedSize) {
    Flush();
    WriteU32(bytes_ + offsetof(LzssBlock, packedSize), static_cast<uint32_t>(used_));
    WriteU32(bytes_ + offsetof(LzssBlock, unpackedSize), unpackedSize);
    return static_cast<int>(used_);
  }

 private:
  uint8_t* bytes_ = nullptr;
  size_t used_ = 0;
  std::array<uint8_t, 1 + 8 * 3> group_{};
  size_t groupSize_ = 1;
  int items_ = 0;
};

// The largest input the encoders take: its packed form must still fit a 32-bit size.
constexpr size_t kMaxEncodeBytes = size_t{1} << 30;

// The encoder shared by both forms: units are bytes or 32-bit pixels. Each position takes the
// match found there when it reaches the form's shortest reference, else a literal.
template <typename Form, typename Unit>
int EncodeLzss(std::span<const Unit> units, MemBlock& out) {
  const size_t count = units.size();
  if (count * sizeof(Unit) > kMaxEncodeBytes) return 0;
  MatchFinder<Form, Unit> finder(units.data(), count);
  if (!finder.Start()) return 0;
  GroupWriter writer;
  // At worst every unit is a literal, with a flag byte per 8 of them.
  if (!writer.Start(sizeof(LzssBlock) + count * Form::kLiteral + count / 8 + 1, out)) return 0;
  for (size_t pos = 0; pos < count;) {
    const Match match =
        finder.Find(pos, static_cast<uint32_t>(std::min<size_t>(count - pos, Form::kMaxCopy)));
    size_t advance = 1;
    if (match.length >= Form::kMinMatch) {
      writer.Reference(match.distance * 16 + (match.length - Form::kMinCopy));
      advance = match.length;
    } else {
      writer.Literal(reinterpret_cast<const uint8_t*>(&units[pos]), Form::kLiteral);
    }
    if (writer.GroupFull()) writer.Flush();
    finder.Insert(pos, pos + advance);
    pos += advance;
  }
  return writer.Finish(static_cast<uint32_t>(count * sizeof(Unit)));
}

}  // namespace

int DecodeLzssBytes(std::span<const uint8_t> block, MemBlock& out, size_t outCapacity) {
  return DecodeLzss<ByteForm>(block, out, outCapacity, nullptr);
}

int DecodeLzssBytesChecked(std::span<const uint8_t> block, MemBlock& out, int& error,
                           size_t outCapacity) {
  return DecodeLzss<ByteForm>(block, out, outCapacity, &error);
}

int DecodeLzssPixels(std::span<const uint8_t> block, MemBlock& out, size_t outCapacity) {
  return DecodeLzss<PixelForm>(block, out, outCapacity, nullptr);
}

int DecodeLzssPixelsChecked(std::span<const uint8_t> block, MemBlock& out, int& error,
                            size_t outCapacity) {
  return DecodeLzss<PixelForm>(block, out, outCapacity, &error);
}

int DecodePackBlock(std::span<const uint8_t> block, MemBlock& out) {
  if (block.size() < sizeof(PackBlock) || std::memcmp(block.data(), "PACK", 5) != 0) return 0;
  const uint32_t unpacked = ReadU32(block.data() + offsetof(PackBlock, unpackedSize));
  const uint32_t total = ReadU32(block.data() + offsetof(PackBlock, totalLength));
  const size_t inputEnd = std::min<size_t>(total, block.size());
  const size_t groupBytes = inputEnd > sizeof(PackBlock) ? inputEnd - sizeof(PackBlock) : 0;
  if (unpacked == 0 || unpacked > kLzssMaxUnpackedSize ||
      unpacked > MaxOutputFor<ByteForm>(groupBytes)) {
    return 0;
  }
  MemAllocUntracked(out, static_cast<int32_t>(unpacked), kDecodedTag);
  if (out.handle == 0) return 0;
  DecodePackGroups(block.data() + sizeof(PackBlock), block.data() + inputEnd,
                   static_cast<uint8_t*>(out.data), unpacked);
  return static_cast<int>(unpacked);
}

int EncodeLzssBytes(std::span<const uint8_t> data, MemBlock& out) {
  return EncodeLzss<ByteForm>(data, out);
}

int EncodeLzssPixels(std::span<const uint32_t> pixels, MemBlock& out) {
  return EncodeLzss<PixelForm>(pixels, out);
}

}  // namespace sf

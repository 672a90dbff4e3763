#include "base/lzss.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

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

// Hashes of the units that begin a match: the key of the chains is one unit longer than the
// shortest match (3 bytes, 2 pixels), the short key is the shortest match itself.
constexpr int kChainHashBits = 13;
constexpr int kShortHashBits = 14;
uint32_t ChainHash(const uint8_t* p) {
  const uint32_t key = static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
  return (key * 2654435761u) >> (32 - kChainHashBits);
}
uint32_t ChainHash(const uint32_t* p) {
  return (p[0] * 2654435761u ^ p[1] * 2246822519u) >> (32 - kChainHashBits);
}
uint32_t ShortHash(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0] | p[1] << 8) * 2654435761u) >> (32 - kShortHashBits);
}
uint32_t ShortHash(const uint32_t* p) { return (p[0] * 2654435761u) >> (32 - kShortHashBits); }

struct Match {
  uint32_t length = 0;
  uint32_t distance = 0;
};

// Finds long matches within the last 4095 units through hash chains of the positions seen,
// most recent first. A chain is followed at most kDepth steps, so a match is not always the
// longest, but the search time per position is bounded whatever the data.
//
// A run of equal units would put every position of the run on one chain, where nothing tells
// the candidates apart. A match longer than the run at pos must start at a run of exactly that
// length followed by the same units, so such positions search the chain of the run's last unit
// and its successors, and the candidates are moved back by the run's length.
template <typename Form, typename Unit>
class MatchFinder {
 public:
  static constexpr uint32_t kWindow = 4096;  // distances 1 to 4095
  static constexpr uint32_t kKeyUnits = Form::kMinMatch + 1;
  static constexpr int kDepth = 64;

  MatchFinder(const Unit* data, size_t count) : data_(data), count_(count) {}

  bool Start() {
    tables_.reset(new (std::nothrow) uint32_t[kHeads + kWindow + kShorts]);
    if (!tables_) return false;
    heads_ = tables_.get();
    previous_ = heads_ + kHeads;
    shorts_ = previous_ + kWindow;
    // Positions stay below 2^30; from any of them this one lies outside the window.
    std::fill_n(heads_, kHeads + kWindow + kShorts, kNone);
    return true;
  }

  // The match found for pos, at most maxLength (at least 1) units long; length 0 for none.
  Match Find(size_t pos, uint32_t maxLength) const {
    Match best;
    const Unit* key = data_ + pos;
    const uint32_t run = 1 + MatchLength(key + 1, key, maxLength - 1);
    if (run >= kKeyUnits) {
      if (pos > 0 && key[-1] == key[0]) {
        best = {run, 1};
      } else {
        // The key at the run's last units is the run's own; the most recent positions of its
        // chain lie at the ends of earlier runs, which give a run as long if one was.
        Search(pos + run - kKeyUnits, run - kKeyUnits, kRunDepth, maxLength, best);
      }
      if (best.length < maxLength && pos + run - 1 + kKeyUnits <= count_) {
        Search(pos + run - 1, run - 1, kDepth, maxLength, best);
      }
    } else if (pos + kKeyUnits <= count_) {
      Search(pos, 0, kDepth, maxLength, best);
    }
    if (best.length < maxLength && pos + Form::kMinMatch <= count_) {
      const uint32_t at = shorts_[ShortHash(key)];
      if (pos - at < kWindow) {
        const uint32_t length = MatchLength(data_ + at, key, maxLength);
        if (length > best.length) best = {length, static_cast<uint32_t>(pos - at)};
      }
    }
    return best;
  }

  // Enters pos in its chain and in the short table; positions are entered in order.
  void Insert(size_t pos) {
    const uint32_t at = static_cast<uint32_t>(pos);
    if (pos + kKeyUnits <= count_) {
      uint32_t& head = heads_[ChainHash(data_ + pos)];
      previous_[at % kWindow] = head;
      head = at;
    }
    if (pos + Form::kMinMatch <= count_) shorts_[ShortHash(data_ + pos)] = at;
  }

 private:
  static constexpr int kRunDepth = 8;

  // Follows the chain of the key at pos + offset, trying each entry moved back by `offset`
  // units as the start of a match for pos; keeps the longest in `best`.
  void Search(size_t at, size_t offset, int depth, uint32_t maxLength, Match& best) const {
    const size_t pos = at - offset;
    const Unit* key = data_ + pos;
    uint32_t entry = heads_[ChainHash(data_ + at)];
    for (; depth > 0; --depth, entry = previous_[entry % kWindow]) {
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

  static constexpr uint32_t kNone = 3u << 30;
  static constexpr size_t kHeads = size_t{1} << kChainHashBits;
  static constexpr size_t kShorts = size_t{1} << kShortHashBits;

  const Unit* data_;
  size_t count_;
  std::unique_ptr<uint32_t[]> tables_;
  uint32_t* heads_ = nullptr;     // the newest position of each chain key
  uint32_t* previous_ = nullptr;  // by position mod kWindow: the one before it on its chain
  uint32_t* shorts_ = nullptr;    // the newest position of each short key
};

// Collects groups of a flag byte and up to 8 items and appends them to an output that grows
// in kLzssOutputStep steps.
class GroupWriter {
 public:
  // Reserves the first output step, or less when the whole block is known to fit in less.
  bool Start(size_t mostBytes) {
    if (!Reserve(std::min(mostBytes, kLzssOutputStep))) return false;
    bytes_.resize(sizeof(LzssBlock));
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

  bool Flush() {
    if (items_ == 0) return true;
    if (!Reserve(groupSize_)) return false;
    bytes_.insert(bytes_.end(), group_.begin(), group_.begin() + groupSize_);
    group_.fill(0);
    groupSize_ = 1;
    items_ = 0;
    return true;
  }

  // Writes the header and moves the block into the empty `out`; the packed size, or 0.
  int Finish(uint32_t unpackedSize, MemBlock& out) {
    if (!Flush()) return 0;
    WriteU32(bytes_.data() + offsetof(LzssBlock, packedSize), static_cast<uint32_t>(bytes_.size()));
    WriteU32(bytes_.data() + offsetof(LzssBlock, unpackedSize), unpackedSize);
    MemAllocUntracked(out, static_cast<int32_t>(bytes_.size()), kEncodedTag);
    if (out.handle == 0) return 0;
    std::memcpy(out.data, bytes_.data(), bytes_.size());
    return static_cast<int>(bytes_.size());
  }

 private:
  bool Reserve(size_t more) {
    if (bytes_.capacity() - bytes_.size() >= more) return true;
    try {
      bytes_.reserve(bytes_.empty() ? more : bytes_.capacity() + kLzssOutputStep);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  std::vector<uint8_t> bytes_;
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
  GroupWriter writer;
  // At worst every unit is a literal, with a flag byte per 8 of them.
  if (!finder.Start() ||
      !writer.Start(sizeof(LzssBlock) + count * Form::kLiteral + count / 8 + 1)) {
    return 0;
  }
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
    if (writer.GroupFull() && !writer.Flush()) return 0;
    for (const size_t end = pos + advance; pos < end; ++pos) finder.Insert(pos);
  }
  return writer.Finish(static_cast<uint32_t>(count * sizeof(Unit)), out);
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

/*
 * Checks a save file from the outside in: the header's fixed fields first, then the layout they
 * describe, then the packed blocks, which Unpack decodes. The layout is the header, the packed
 * thumbnail and the packed body, one right after the other up to the end of the file.
 * PatchSaveFileBody runs the same checks before it rewrites anything, so a file with a fault is
 * left as it was. Faults travel as text, with "" for success; after a fault the output structure
 * may be partly filled.
 */
#include "support/save_file_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "support/lzss_builder.h"

namespace sf::test {
namespace {

constexpr size_t kHeaderSize = 2024;
constexpr int32_t kVersion = 10002;
constexpr size_t kBodySize = 2570640;
// Local banks A to F: 2000 ints each from this offset of the body.
constexpr size_t kIntBanksOffset = 5848;
constexpr int kIntBankSize = 2000;

// Built byte by byte, so neither alignment nor the host's byte order matters. The top byte is
// widened to unsigned before its shift, since 0x80 or more shifted by 24 would not fit an int.
uint32_t Le32(const uint8_t* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// Unpacks the LZSS block that fills `in` (its size field must say so) into exactly `expected`
// bytes, reading every input byte. Byte form: a literal is one byte, a
// reference copies 2 to 17 bytes; pixel form: a literal is blue, green, red (alpha 255), a
// reference copies 1 to 16 pixels. Flags are read from bit 0 up; a reference word holds the
// distance in its upper 12 bits and the length in the lower 4.
std::string Unpack(const uint8_t* in, size_t available, bool pixels, size_t expected,
                   std::vector<uint8_t>* out) {
  // The block opens with its packed size, which counts these 8 bytes too, and its unpacked size.
  if (available < 8) return "the block's header is cut off";
  const size_t packed = Le32(in);
  const size_t unpacked = Le32(in + 4);
  if (packed != available) {
    return "the block says " + std::to_string(packed) + " bytes, " + std::to_string(available) +
           " are there";
  }
  if (unpacked != expected) {
    return "the block unpacks to " + std::to_string(unpacked) + " bytes, not " +
           std::to_string(expected);
  }
  // Positions, distances and lengths below are in bytes; unit turns the pixel form's counts into
  // bytes.
  const size_t unit = pixels ? 4 : 1;
  const size_t shortest = pixels ? 1 : 2;
  out->assign(unpacked, 0);
  uint8_t* dst = out->data();
  size_t at = 8;
  size_t pos = 0;
  while (pos < unpacked) {
    if (at >= packed) return "the input ends at output byte " + std::to_string(pos);
    const uint8_t flags = in[at++];
    // The loop also stops when the output is full, so spare flag bits in the last flag byte are
    // ignored.
    for (int bit = 0; bit < 8 && pos < unpacked; ++bit) {
      if (flags >> bit & 1) {
        const size_t take = pixels ? 3 : 1;
        if (packed - at < take) return "a literal is cut off";
        if (unpacked - pos < unit) return "a literal runs past the output";
        std::memcpy(dst + pos, in + at, take);
        if (pixels) dst[pos + 3] = 255;
        at += take;
        pos += unit;
      } else {
        if (packed - at < 2) return "a reference is cut off";
        // Bytes 31 00 give the word 0x0031: distance 3 and length field 1. In byte form that
        // copies 1 + 2 = 3 bytes from 3 back; in pixel form 2 pixels, 8 bytes, from 12 bytes back.
        const uint32_t word = in[at] | in[at + 1] << 8;
        at += 2;
        const size_t distance = (word >> 4) * unit;
        const size_t length = ((word & 15) + shortest) * unit;
        if (distance == 0 || distance > pos) {
          return "a reference reaches before the output at byte " + std::to_string(pos);
        }
        if (length > unpacked - pos) return "a reference runs past the output";
        // Copied forward one byte at a time because source and destination may overlap: distance 1
        // with length 5 repeats the last byte five times, which memcpy could not do.
        for (size_t i = 0; i < length; ++i, ++pos) dst[pos] = dst[pos - distance];
      }
    }
  }
  if (at != packed) return std::to_string(packed - at) + " packed bytes are left over";
  return "";
}

}  // namespace

int32_t SaveFileContents::HeaderInt(size_t offset) const {
  return static_cast<int32_t>(Le32(header.data() + offset));
}

int32_t SaveFileContents::IntVar(int bank, int index) const {
  // Bank 1, index 3 is read at 5848 + 4 * (2000 + 3) = 13860. Neither argument is checked here.
  return static_cast<int32_t>(
      Le32(body.data() + kIntBanksOffset + 4 * (static_cast<size_t>(bank) * kIntBankSize + index)));
}

std::string ReadSaveFile(const std::string& path, const std::string& caption,
                         SaveFileContents* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + " is missing";
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (file.size() < kHeaderSize) return "the file has " + std::to_string(file.size()) + " bytes";
  // The header is stored before its checks because HeaderInt reads it from there.
  out->header.assign(file.begin(), file.begin() + kHeaderSize);
  const SaveFileContents& save = *out;
  if (save.HeaderInt(0) != static_cast<int32_t>(kHeaderSize)) return "header size is wrong";
  if (save.HeaderInt(4) != kVersion) return "version is " + std::to_string(save.HeaderInt(4));
  const char* identifier = reinterpret_cast<const char*>(file.data() + 28);
  // A length of 128 means the field has no NUL; ruling that out first keeps the comparison inside
  // the field.
  if (strnlen(identifier, 128) == 128 || caption != identifier) {
    return "the game identifier is not the caption";
  }
  if (save.HeaderInt(2016) != static_cast<int32_t>(kBodySize)) return "body size is wrong";

  const int32_t thumbOffset = save.HeaderInt(1992);
  const int32_t width = save.HeaderInt(1996);
  const int32_t height = save.HeaderInt(2000);
  const int32_t thumbPacked = save.HeaderInt(2008);
  const int32_t bodyOffset = save.HeaderInt(2012);
  const int32_t bodyPacked = save.HeaderInt(2020);
  // With a packed thumbnail of 1000 bytes the body must start at 2024 + 1000 = 3024; without one,
  // at 2024.
  if (thumbOffset != static_cast<int32_t>(kHeaderSize) || thumbPacked < 0 ||
      bodyOffset != thumbOffset + thumbPacked) {
    return "thumbnail or body offset is wrong";
  }
  if (bodyPacked < 8 || static_cast<size_t>(bodyOffset) + bodyPacked != file.size()) {
    return "the file has " + std::to_string(file.size()) + " bytes, the header gives " +
           std::to_string(static_cast<int64_t>(bodyOffset) + bodyPacked);
  }
  out->thumbnail.clear();
  if (thumbPacked > 0) {
    // The limit of 4096 each way is tested before the product is formed, so width * height * 4
    // stays at or below 67,108,864 and fits an int.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 ||
        save.HeaderInt(2004) != width * height * 4) {
      return "thumbnail size is wrong";
    }
    std::vector<uint8_t> pixels;
    const std::string fault = Unpack(file.data() + thumbOffset, static_cast<size_t>(thumbPacked),
                                     true, static_cast<size_t>(width) * height * 4, &pixels);
    if (!fault.empty()) return "thumbnail: " + fault;
    out->thumbnail.resize(pixels.size() / 4);
    std::memcpy(out->thumbnail.data(), pixels.data(), pixels.size());
  }
  const std::string fault = Unpack(file.data() + bodyOffset, static_cast<size_t>(bodyPacked), false,
                                   kBodySize, &out->body);
  return fault.empty() ? "" : "body: " + fault;
}

std::string PatchSaveFileBody(const std::string& path, const std::string& caption,
                              const std::function<void(std::vector<uint8_t>& body)>& patch) {
  SaveFileContents save;
  const std::string fault = ReadSaveFile(path, caption, &save);
  if (!fault.empty()) return fault;
  // The patch must keep the body's length: the unpacked size in the header is not rewritten, and a
  // later read would refuse another size.
  patch(save.body);
  const std::vector<uint8_t> packed = PackLzssBytes(save.body);
  std::vector<uint8_t> file;
  {
    // The file is read again because the structure holds the thumbnail only unpacked; its packed
    // bytes are to be kept as they are.
    std::ifstream in(path, std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Cuts the old body off at its offset, leaving the header and the packed thumbnail. The new body
  // starts at the same place, so only the packed size at 2020 has to change.
  file.resize(static_cast<size_t>(save.HeaderInt(2012)));
  const auto packedSize = static_cast<int32_t>(packed.size());
  std::memcpy(file.data() + 2020, &packedSize, sizeof packedSize);
  file.insert(file.end(), packed.begin(), packed.end());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return out ? "" : "cannot write " + path;
}

}  // namespace sf::test

/*
 * Lays CG entries out as fixed-size records, packs them and puts them behind a plain header.
 * CgTableFileOf chains the other two functions, while a direct call of CgTableFileBytes takes a
 * count and record bytes that need not agree. The body is packed first and scrambled last, so a
 * reader has to undo the two in the opposite order.
 */
#include "support/cg_table_writer.h"

#include <cstring>

#include "base/scramble_tables.h"
#include "scene_effects/backgrounds/cg_table.h"
#include "support/lzss_builder.h"

namespace sf::test {

std::vector<std::uint8_t> CgTableRecords(const std::vector<CgTableSpec>& cgs, bool wide) {
  const size_t size = wide ? sizeof(CgTableEntry) : kCgTableOldRecordSize;
  std::vector<std::uint8_t> out(cgs.size() * size, 0);
  for (size_t i = 0; i < cgs.size(); ++i) {
    std::uint8_t* r = out.data() + i * size;
    // The copy stops one byte short of the field, so a longer name is cut and the zero fill still
    // ends it.
    std::memcpy(r, cgs[i].name.c_str(), std::min<size_t>(cgs[i].name.size(), kCgNameSize - 1));
    std::memcpy(r + offsetof(CgTableEntry, flagNo), &cgs[i].flagNo, 4);
    // Narrow records get no codes. In wide ones, codes beyond kCgCodeLevels are dropped and
    // missing ones stay 0.
    for (size_t c = 0; wide && c < cgs[i].codes.size() && c < kCgCodeLevels; ++c) {
      std::memcpy(r + offsetof(CgTableEntry, code) + 4 * c, &cgs[i].codes[c], 4);
    }
  }
  return out;
}

std::vector<std::uint8_t> CgTableFileBytes(const char* kind, int count,
                                           const std::vector<std::uint8_t>& records) {
  std::vector<std::uint8_t> file(kCgTableBodyAt, 0);
  std::memcpy(file.data(), kind, std::min<size_t>(std::strlen(kind), kCgTableKindSize - 1));
  std::memcpy(file.data() + kCgTableCountAt, &count, 4);
  std::vector<std::uint8_t> body;
  if (std::strcmp(kind, "CGTABLE2") == 0 || std::strcmp(kind, "CGTABLE") == 0) {
    body = PackLzssBytes(records);
  } else {
    LzssBlockBuilder pack(LzssBlockBuilder::Form::kPack);
    for (std::uint8_t b : records) pack.Literal(b);
    body = pack.Build();
  }
  file.insert(file.end(), body.begin(), body.end());
  // The key index counts from the start of the body and wraps, so body byte 256 takes table entry
  // 0 again; the header stays unscrambled.
  for (size_t i = kCgTableBodyAt; i < file.size(); ++i) {
    file[i] ^= FileSetTable[(i - kCgTableBodyAt) % 256];
  }
  return file;
}

std::vector<std::uint8_t> CgTableFileOf(const char* kind, const std::vector<CgTableSpec>& cgs) {
  return CgTableFileBytes(kind, static_cast<int>(cgs.size()),
                          CgTableRecords(cgs, std::strcmp(kind, "CGTABLE2") == 0));
}

}  // namespace sf::test

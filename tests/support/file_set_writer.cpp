/*
 * Builds one block in which fixed-size records come first and each set's offset table and file
 * names follow, then packs and scrambles it behind a plain header. Links inside the block are
 * offsets from its start.
 */
#include "support/file_set_writer.h"

#include <cstring>

#include "base/scramble_tables.h"
#include "graphics/file_set.h"
#include "support/lzss_builder.h"

namespace sf::test {
namespace {

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  std::memcpy(out.data() + at, &v, 4);
}

}  // namespace

std::vector<uint8_t> FileSetFile(const std::vector<FileSetSpec>& sets) {
  std::vector<uint8_t> block(sets.size() * kFileSetRecordBytes, 0);
  for (size_t s = 0; s < sets.size(); ++s) {
    const FileSetSpec& set = sets[s];
    const size_t record = s * kFileSetRecordBytes;
    Put32(block, record + 4, static_cast<uint32_t>(set.loadType));
    // Copies the ending zero too. The name has the 32 bytes up to the bank number at 64, so it may
    // be at most 31 bytes long.
    std::memcpy(block.data() + record + 32, set.name.c_str(), set.name.size() + 1);
    Put32(block, record + 64, static_cast<uint32_t>(set.bank));
    Put32(block, record + 68, static_cast<uint32_t>(set.index));
    Put32(block, record + 92, static_cast<uint32_t>(set.files.size()));
    // The block grows as sets are added, so places are kept as offsets, which stay valid when it
    // moves. For files "a" and "bc", the entries lie 8 and 14 bytes after the table's start.
    const size_t table = block.size();
    Put32(block, record + 96, static_cast<uint32_t>(table));
    block.resize(table + 4 * set.files.size());
    for (size_t f = 0; f < set.files.size(); ++f) {
      const size_t entry = block.size();
      Put32(block, table + 4 * f, static_cast<uint32_t>(entry));
      block.resize(entry + 4);
      Put32(block, entry, 4);  // the name follows its entry
      block.insert(block.end(), set.files[f].begin(), set.files[f].end());
      block.push_back(0);
    }
  }
  std::vector<uint8_t> file(kFileSetBodyAt, 0);
  std::memcpy(file.data(), "FILESET", 8);
  Put32(file, kFileSetCountAt, static_cast<uint32_t>(sets.size()));
  const std::vector<uint8_t> packed = PackLzssBytes(block);
  file.insert(file.end(), packed.begin(), packed.end());
  for (size_t i = kFileSetBodyAt; i < file.size(); ++i) {
    // The key index starts at 0 with the body and repeats every 256 bytes.
    file[i] ^= FileSetTable[(i - kFileSetBodyAt) % 256];
  }
  return file;
}

}  // namespace sf::test

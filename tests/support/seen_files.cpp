/*
 * Turns collected settings into the bytes of a scene file, gathers such files into a pack, and
 * lays both out on disk for the loader. The builder's setters only store values, so different ones
 * can be called in any order, and Build writes the whole file from them each time. A built file
 * goes to SeenPackWriter::Add or straight to a SceneFolder, whose constructor also sets the global
 * folder tables that say where scenes are read.
 */
#include "support/seen_files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/folders.h"
#include "base/lzss.h"
#include "base/memory.h"
#include "base/scramble_tables.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/scene_files.h"

namespace sf::test {

namespace {

constexpr size_t kHeaderBytes = 116 * 4;
constexpr size_t kPackIndexBytes = 10000 * 8;
// Both ends are included: the key covers 257 bytes of the bytecode, 384 to 640.
constexpr size_t kKeyedFirst = 384;
constexpr size_t kKeyedLast = 640;

// Overwrites four bytes without growing the vector, so at + 4 must lie within it.
void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

void AppendInt(std::vector<uint8_t>& bytes, int32_t value) {
  bytes.resize(bytes.size() + sizeof value);
  PutInt(bytes, bytes.size() - sizeof value, value);
}

std::vector<uint8_t> PackedBody(std::vector<uint8_t> bytecode, bool keyed) {
  // The key goes on the plain bytecode and the table on the packed bytes, so a reader has to undo
  // the table, unpack, and only then undo the key.
  if (keyed) {
    for (size_t i = kKeyedFirst; i <= kKeyedLast && i < bytecode.size(); ++i) {
      bytecode[i] ^= SceneKey[(i - kKeyedFirst) % sizeof SceneKey];
    }
  }
  MemBlock packed;
  const int size = EncodeLzssBytes(bytecode, packed);
  std::vector<uint8_t> body(packed.As<uint8_t>(), packed.As<uint8_t>() + size);
  MemFreeUntracked(packed);
  for (size_t i = 0; i < body.size(); ++i) body[i] ^= SeenBodyTable[i % sizeof SeenBodyTable];
  return body;
}

}  // namespace

SeenFileBuilder& SeenFileBuilder::Version(int version) {
  version_ = version;
  return *this;
}

SeenFileBuilder& SeenFileBuilder::Bytecode(std::vector<uint8_t> bytes) {
  bytecode_ = std::move(bytes);
  return *this;
}

SeenFileBuilder& SeenFileBuilder::Bytecode(std::string_view bytes) {
  return Bytecode(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

SeenFileBuilder& SeenFileBuilder::Entry(int entry, int offset) {
  entries_.emplace_back(entry, offset);
  return *this;
}

SeenFileBuilder& SeenFileBuilder::ReadFlags(int count, std::vector<uint8_t> info) {
  readFlagCount_ = count;
  readFlagInfo_ = std::move(info);
  return *this;
}

SeenFileBuilder& SeenFileBuilder::Name(std::string_view name) {
  names_.emplace_back(name);
  return *this;
}

SeenFileBuilder& SeenFileBuilder::SceneTopSavePoint(int value) {
  sceneTopSavePoint_ = value;
  return *this;
}

std::vector<uint8_t> SeenFileBuilder::Build() const {
  std::vector<uint8_t> file(kHeaderBytes, 0);
  SetSeenHeaderInt(file, 1, version_);
  // Each section's offset is the file's size at that moment, so it must be stored before the
  // section is appended. The first one is 464, right after the 116 header ints.
  SetSeenHeaderInt(file, 2, static_cast<int32_t>(file.size()));
  SetSeenHeaderInt(file, 3, readFlagCount_);
  SetSeenHeaderInt(file, 4, static_cast<int32_t>(readFlagInfo_.size()));
  file.insert(file.end(), readFlagInfo_.begin(), readFlagInfo_.end());
  SetSeenHeaderInt(file, 5, static_cast<int32_t>(file.size()));
  SetSeenHeaderInt(file, 6, static_cast<int32_t>(names_.size()));
  for (const std::string& name : names_) {
    AppendInt(file, static_cast<int32_t>(name.size()));
    file.insert(file.end(), name.begin(), name.end());
  }
  // 1010002 / 1000000 % 10 is 1, so that body is keyed; 10002 gives 0 and is not.
  const std::vector<uint8_t> body = PackedBody(bytecode_, version_ / 1000000 % 10 != 0);
  SetSeenHeaderInt(file, 8, static_cast<int32_t>(file.size()));
  SetSeenHeaderInt(file, 9, static_cast<int32_t>(bytecode_.size()));
  SetSeenHeaderInt(file, 10, static_cast<int32_t>(body.size()));
  for (const auto& [entry, offset] : entries_) {
    // Entry -1 lands in int 11, -2 in 12, 0 in 13 and 99 in 112. An entry given twice keeps the
    // later offset.
    SetSeenHeaderInt(file, entry < 0 ? 10 - entry : 13 + entry, offset);
  }
  SetSeenHeaderInt(file, 115, sceneTopSavePoint_);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

int32_t SeenHeaderInt(const std::vector<uint8_t>& file, int index) {
  int32_t value;
  std::memcpy(&value, file.data() + index * sizeof value, sizeof value);
  return value;
}

void SetSeenHeaderInt(std::vector<uint8_t>& file, int index, int32_t value) {
  PutInt(file, index * sizeof value, value);
}

SeenPackWriter& SeenPackWriter::Add(int scene, std::vector<uint8_t> file) {
  files_[scene] = std::move(file);
  return *this;
}

SeenPackWriter& SeenPackWriter::Record(int scene, int32_t offset, int32_t size) {
  records_[scene] = {offset, size};
  return *this;
}

std::vector<uint8_t> SeenPackWriter::Build() const {
  std::vector<uint8_t> pack(kPackIndexBytes, 0);
  for (const auto& [scene, file] : files_) {
    // Scene 3 has its record at byte 24. The offset is taken before the file is appended, so the
    // first file is at 80000; scenes without a file or record keep zeros.
    PutInt(pack, scene * 8, static_cast<int32_t>(pack.size()));
    PutInt(pack, scene * 8 + 4, static_cast<int32_t>(file.size()));
    pack.insert(pack.end(), file.begin(), file.end());
  }
  for (const auto& [scene, record] : records_) {
    PutInt(pack, scene * 8, record.first);
    PutInt(pack, scene * 8 + 4, record.second);
  }
  return pack;
}

namespace {

std::string SceneFileName(const char* folder, int scene) {
  char name[48];
  std::snprintf(name, sizeof name, "%sSeen%04d.txt", folder, scene);
  return name;
}

}  // namespace

SceneFolder::SceneFolder() {
  // The assignments below come after LoadKindFolderDefaults so that they replace its values. They
  // change globals, so the SceneFolder constructed last decides where scenes are read.
  Clear();
  LoadKindFolderDefaults();
  StrCopy(BaseFolderTable[0], game_.PathOf("data").c_str(), kPathSize);
  StrCopy(BaseFolderTable[kBaseSlotData], game_.PathOf("base").c_str(), kPathSize);
  Gameexe.program.foldNameTable[0].mode = 2;
  StrCopy(Gameexe.program.foldNameTable[0].pack, "SEEN.TXT",
          sizeof Gameexe.program.foldNameTable[0].pack);
  SeenPackInBaseFolder = 1;
  SeenPackBaseOffset = 0;
}

void SceneFolder::WriteData(int scene, const std::vector<uint8_t>& file) {
  game_.AddFile(SceneFileName("data/", scene), file);
}

void SceneFolder::WriteTxt(int scene, const std::vector<uint8_t>& file) {
  game_.AddFile(SceneFileName("base/TXT/", scene), file);
}

void SceneFolder::WritePack(const std::vector<uint8_t>& pack) {
  game_.AddFile("data/SEEN.TXT", pack);
}

void SceneFolder::Clear() {
  // A failed removal is ignored instead of thrown. The folders are made again at once because the
  // folder slots still name them.
  std::error_code error;
  std::filesystem::remove_all(game_.PathOf("data"), error);
  std::filesystem::remove_all(game_.PathOf("base"), error);
  game_.AddFolder("data");
  game_.AddFolder("base/TXT");
}

}  // namespace sf::test

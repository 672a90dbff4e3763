/*
 * Assembles an anm file in memory. The chained setters only collect data; Build then writes one
 * header, the frames, the sequences and the sets, in that order, and within a kind in the order
 * they were added. Build changes nothing in the builder, so more calls and another Build may
 * follow.
 */
#include "support/anm_writer.h"

#include <algorithm>
#include <cstring>

#include "objects/anm_anime.h"

namespace sf::test {

AnmBuilder& AnmBuilder::Source(std::string_view name) {
  source_ = name;
  return *this;
}

AnmBuilder& AnmBuilder::Frame(int x1, int y1, int x2, int y2, int dx, int dy, int wait) {
  frames_.push_back({x1, y1, x2, y2, dx, dy, wait});
  return *this;
}

AnmBuilder& AnmBuilder::Sequence(std::initializer_list<int32_t> frames) {
  sequences_.emplace_back(frames);
  return *this;
}

AnmBuilder& AnmBuilder::Set(int restart, std::initializer_list<int32_t> sequences) {
  sets_.emplace_back(restart, sequences);
  return *this;
}

std::vector<uint8_t> AnmBuilder::Build() const {
  std::vector<uint8_t> bytes;
  const auto append = [&](const auto& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    // Records go out as their raw memory, so the AnmFile structs must match the file's layout byte
    // for byte.
    bytes.insert(bytes.end(), p, p + sizeof record);
  };
  AnmFileHeader header{};
  std::memcpy(header.magic, "ANM32", 5);
  header.version = 256;
  // Copies at most size - 1 bytes, so a long name still ends in a 0 from the zeroed header.
  std::memcpy(header.sourceName, source_.data(),
              std::min(source_.size(), sizeof header.sourceName - 1));
  header.frameCount = static_cast<int32_t>(frames_.size());
  header.sequenceCount = static_cast<int32_t>(sequences_.size());
  header.setCount = static_cast<int32_t>(sets_.size());
  append(header);
  for (const FrameSpec& f : frames_) {
    AnmFileFrame frame{};
    frame.x1 = f.x1;
    frame.y1 = f.y1;
    frame.x2 = f.x2;
    frame.y2 = f.y2;
    frame.dx = f.dx;
    frame.dy = f.dy;
    frame.wait = f.wait;
    append(frame);
  }
  for (const auto& list : sequences_) {
    AnmFileSequence seq{};
    seq.count = static_cast<int32_t>(list.size());
    // A longer list is cut to the array's size, while count keeps the full length.
    std::copy_n(list.begin(), std::min<size_t>(list.size(), kAnmSequenceFrames), seq.frames);
    append(seq);
  }
  for (const auto& [restart, list] : sets_) {
    AnmFileSet set{};
    set.restart = restart;
    set.count = static_cast<int32_t>(list.size());
    std::copy_n(list.begin(), std::min<size_t>(list.size(), kAnmSetSequences), set.sequences);
    append(set);
  }
  return bytes;
}

}  // namespace sf::test

/*
 * Collects named files and lays them out as one archive. Add stores the name in upper case with a
 * copy of the data; Build sorts a copy of the list, writes the index header, then fills one entry
 * per file while appending its data, so index and data share one order.
 */
#include "support/pack_archive_writer.h"

#include <algorithm>
#include <cstring>

#include "base/pack_archive.h"
#include "base/sjis_string.h"

namespace sf::test {

PackArchiveWriter& PackArchiveWriter::Add(std::string_view name, std::string_view data) {
  return Add(name, std::vector<uint8_t>(data.begin(), data.end()));
}

PackArchiveWriter& PackArchiveWriter::Add(std::string_view name, const std::vector<uint8_t>& data) {
  std::string upper(name);
  StrChangeCase(upper.data(), true);
  files_.push_back({upper, data});
  return *this;
}

std::vector<uint8_t> PackArchiveWriter::Build() const {
  // Sorting a copy leaves the Add order intact for later calls, and the stable sort keeps files of
  // equal name in the order they were added.
  std::vector<File> files = files_;
  std::stable_sort(files.begin(), files.end(), [](const File& a, const File& b) {
    return StrCompare(a.name.c_str(), b.name.c_str()) < 0;
  });
  const uint32_t indexLength =
      static_cast<uint32_t>(kPackIndexHeaderBytes + files.size() * sizeof(PackEntry));
  std::vector<uint8_t> archive(4 + indexLength);
  std::memcpy(archive.data(), &indexLength, 4);
  const uint32_t count = static_cast<uint32_t>(files.size());
  std::memcpy(archive.data() + 4 + kPackIndexCountAt, &count, 4);
  for (size_t i = 0; i < files.size(); ++i) {
    // Starts zeroed, so a short name is padded with zeros. A name that fills the field or exceeds
    // it is stored without a terminator.
    PackEntry entry = {};
    std::memcpy(entry.name, files[i].name.data(),
                std::min(files[i].name.size(), sizeof(entry.name)));
    // The size before appending gives the offset: if the first file has 10 bytes, its offset is 4
    // and the next one's is 14.
    entry.size = static_cast<uint32_t>(files[i].data.size());
    // The engine adds the index length; the data region starts 4 bytes in.
    entry.offset = static_cast<uint32_t>(archive.size() - indexLength);
    std::memcpy(archive.data() + 4 + kPackIndexHeaderBytes + i * sizeof(PackEntry), &entry,
                sizeof(entry));
    archive.insert(archive.end(), files[i].data.begin(), files[i].data.end());
  }
  return archive;
}

}  // namespace sf::test

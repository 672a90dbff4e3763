// CG-table files on arbitrary bytes: decoded, then the lookups by name, flag number and group
// path, the group counts and the sorted list walked.
#include <cstdint>
#include <vector>

#include "scene_effects/backgrounds/cg_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  sf::CgTableDecode(static_cast<int>(file.size()), file.data());
  sf::CgTableFindByName("EV_A");
  sf::CgTableFindByFlagNo(10);
  const sf::CgTablePath paths[] = {
      {-1, 0, 0, 0, 0}, {0, -1, 0, 0, 0}, {1, 0, -1, 0, 0}, {0, 0, 0, 0, 0}, {2, 1, 0, 0, 1}};
  for (const sf::CgTablePath& path : paths) {
    sf::CgTableFindByCode(path);
    sf::CgTableGroupCount(path);
  }
  const sf::CgTableSortRecord* sorted = sf::CgTableSortList();
  int groups = 0;
  for (int i = 0; sorted != nullptr && i < sf::CgTableCount(); ++i) groups += sorted[i].group[4];
  (void)groups;
  sf::CgTableFree();
  return 0;
}

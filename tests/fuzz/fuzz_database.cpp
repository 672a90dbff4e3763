// Database files on arbitrary bytes: unscrambled and expanded, the table set up (or refused),
// then every query on rows and columns that exist and that do not.
#include <cstdint>
#include <vector>

#include "interpreter/vars/databases.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  sf::DatabaseRecord& table = sf::DatabaseTable[0];
  if (sf::ExpandDatabase(file, table.block, &table.size) != 0) sf::SetUpDatabaseTables();
  for (int row : {1, 2, 3, 10, -1}) {
    for (int column : {1, 2, 10, 20, 30}) {
      sf::GetDatabaseInt(0, row, column);
      sf::GetDatabaseStr(0, row, column);
    }
    sf::HasDatabaseRow(0, row);
  }
  for (int column : {1, 2, 10, 20, 30}) {
    sf::GetDatabaseColumnType(0, column);
    sf::FindDatabaseRowByInt(0, column, 5);
    sf::FindDatabaseRowByStr(0, column, "abc", 1);
    sf::FindDatabaseRowByStr(0, column, "Abc", 0);
  }
  sf::FreeDatabases();
  sf::ClearDatabases();
  return 0;
}

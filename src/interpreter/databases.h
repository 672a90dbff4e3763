// The database files of the scenario.
#pragma once

namespace sf {

void ClearDatabases();
void LoadDatabases();
// Frees the eight database blocks.
void FreeDatabases();

}  // namespace sf

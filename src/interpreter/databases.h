// The database files of the scenario.
#pragma once

namespace sf {

// Not built yet: these keep their callers correct until the databases land.
void ClearDatabases();
void LoadDatabases();
// Frees the eight database blocks.
void FreeDatabases();

}  // namespace sf

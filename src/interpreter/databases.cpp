#include "interpreter/databases.h"

namespace sf {

void ClearDatabases() {}  // Stand-in: the databases
void LoadDatabases() {}   // Stand-in: the databases
void FreeDatabases() {}   // Stand-in: the databases

}  // namespace sf

#include "interpreter/databases.h"

namespace sf {

void ClearDatabases() {}
void LoadDatabases() {}
void FreeDatabases() {}

}  // namespace sf

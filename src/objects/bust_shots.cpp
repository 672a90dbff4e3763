#include "objects/bust_shots.h"

namespace sf {

void InitBustShotTable() {}
void LoadBustShotTable() {}
void FreeBustShotTable() {}

}  // namespace sf

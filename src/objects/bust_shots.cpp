#include "objects/bust_shots.h"

namespace sf {

void InitBustShotTable() {}                 // Stand-in: the bust-shot table
void LoadBustShotTable() {}                 // Stand-in: the bust-shot table
void FreeBustShotTable() {}                 // Stand-in: the bust-shot table
int CheckBustShotFile(char*) { return 2; }  // Stand-in: the bust-shot table

}  // namespace sf

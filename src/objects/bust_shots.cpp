#include "objects/bust_shots.h"

namespace sf {

void InitBustShotTable() {}                             // Stand-in: the bust-shot table
void LoadBustShotTable() {}                             // Stand-in: the bust-shot table
void FreeBustShotTable() {}                             // Stand-in: the bust-shot table
int CheckBustShotFile(char*) { return 2; }              // Stand-in: the bust-shot table
int FindBustShot(const char*) { return -1; }            // Stand-in: the bust-shot table
const char* BustShotImageName(int, int) { return ""; }  // Stand-in: the bust-shot table
void BustShotStart(ObjectRecord*, ObjectWork*) {}       // Stand-in: bust-shot objects
void BustShotPartOffset(int, int, int* x, int* y) {     // Stand-in: the bust-shot table
  *x = *y = 0;
}

}  // namespace sf

#include "objects/obj_waits.h"

namespace sf {

void StepObjAnmWait(int, int) {}                                // Stand-in: object animations
void StepObjChildAnmWait(int, int, int) {}                      // Stand-in: object animations
int StepObjEveWait(int, int, int, int, int, int) { return 0; }  // Stand-in: object events
int StepObjChildEveWait(int, int, int, int, int, int, int) {    // Stand-in: object events
  return 0;
}

int BtnObjSelInput(int, int, int) { return 0; }  // Stand-in: button objects
int BtnObjDecidedValue(int) { return 0; }        // Stand-in: button objects
void BtnObjResetGroupPairs(int) {}               // Stand-in: button objects
void SaveObjSnapshot() {}                        // Stand-in: object records
void RestoreObjSnapshot() {}                     // Stand-in: object records

void PackObjTexts(int, unsigned char*, int) {}          // Stand-in: object texts
void UnpackObjTexts(int, const unsigned char*, int) {}  // Stand-in: object texts

}  // namespace sf

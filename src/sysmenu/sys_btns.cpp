#include "sysmenu/sys_btns.h"

namespace sf {

void SysBtnUpdate() {}                                        // Stand-in: the system buttons
int IsSysBtnPanelShown() { return 0; }                        // Stand-in: the system buttons
void MarkSysBtnRedraw() {}                                    // Stand-in: the system buttons
void DrawSysBtns() {}                                         // Stand-in: the system buttons
void CommitSysBtnRedraw() {}                                  // Stand-in: the system buttons
void SysBtnStartOpenClose(int) {}                             // Stand-in: the system buttons
int IsSysBtnFading() { return 0; }                            // Stand-in: the system buttons
void SysBtnInit() {}                                          // Stand-in: the system buttons
void SysBtnFree() {}                                          // Stand-in: the system buttons
int CheckSysBtnFile(int, char*) { return 2; }                 // Stand-in: the system buttons
int CheckSysBtnBtnFile(int, char*) { return 2; }              // Stand-in: the system buttons
int CheckSysBtnNamedBtnFile(int, int, char*) { return 2; }    // Stand-in: the system buttons
int CheckSysBtnExBtnFile(int, int, int, char*) { return 2; }  // Stand-in: the system buttons

}  // namespace sf

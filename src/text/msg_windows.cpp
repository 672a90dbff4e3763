#include "text/msg_windows.h"

#include "text/screen_overlays.h"

namespace sf {

int MsgTextChanged = 0;
int MsgPageCharCount = 0;
std::int32_t MsgTextStartTime = 0;
int MsgKeyPhase = 0;

// The next frame's EVENT step asks afresh whether its run printed text.
void EndMsgPrinterFrame() { MsgTextChanged = 0; }

MsgBkCountRecord MsgBkCounts;
void CommitFsMsgBkPage() {}     // Stand-in: the full-screen backlog
void BackupFsMsgBkPage() {}     // Stand-in: the full-screen backlog
void RestoreFsMsgBkPage() {}    // Stand-in: the full-screen backlog
void LoadFsMsgBkSet(int) {}     // Stand-in: the full-screen backlog
void LayoutFsMsgBk() {}         // Stand-in: the full-screen backlog
void RenderVisibleFsMsgBk() {}  // Stand-in: the full-screen backlog
void StepFsMsgBk() {}           // Stand-in: the full-screen backlog

void FsMsgBkAppendCharOfWin(int, int, int, int, int) {}  // Stand-in: the full-screen backlog
void InitFsMsgBk() {}                                    // Stand-in: the full-screen backlog
void FreeFsMsgBk() {}                                    // Stand-in: the full-screen backlog
void ResetFsMsgBkView() {}                               // Stand-in: the full-screen backlog
void ReleaseFsMsgBkImages() {}                           // Stand-in: the full-screen backlog
void DiscardFsMsgBkTextImages() {}                       // Stand-in: the full-screen backlog
int CheckFsMsgBkKoeIconFile(int, char*) { return 2; }    // Stand-in: the full-screen backlog
int CheckFsMsgBkItemFile(int, int, char*) { return 2; }  // Stand-in: the full-screen backlog

}  // namespace sf

// Command module 1:33, the scenario's drawing language for the image banks: the dispatch of each
// opcode to its group of commands with the window-closing step its row names, the rectangle and
// effect-entry helpers that every group shares, and the module's few globals (the background
// last shown and the transition-skip flag). The groups record what they change on the graphics
// stack so that a loaded game rebuilds the banks.
#pragma once

#include <array>
#include <cstdint>

#include "config/gameexe_choices.h"
#include "interpreter/flow/dispatch.h"

namespace sf {

struct InterpContext;
struct SceneRecord;
struct SaveStateBlock;

// The handler of module 1:33 in the dispatch table.
void ExecGrpCommand(InterpContext& ctx, SceneRecord& rec, int side);

// The groups of commands the dispatch chooses between.
enum GrpGroup : int {
  kGrpGroupBank,  // GRPKEEP, bank, mask, GCLS, pixel and shake commands
  kGrpGroupDisplay,
  kGrpGroupBgChr,
  kGrpGroupPdtExpand,
  kGrpGroupKanji,
  kGrpGroupCopy,
  kGrpGroupFill,
  kGrpGroupFilter,
  kGrpGroupRotateCopy,
  kGrpGroupStretch,
  kGrpGroupExchange,
  kGrpGroupNumber,
  kGrpGroupCopyEasy,
  kGrpGroupCopyAndOr,
  kGrpGroupStretchMove,
  kGrpGroupFade,
  kGrpGroupFlash,
  kGrpGroupFlashRepeat,
  kGrpGroupScroll,
  kGrpGroupShift,
  kGrpGroupSlide,
  kGrpGroupCount,
};
// Each group's handler; it reads its own parameters from the scene's position. Tests put
// recorders in the slots.
using GrpGroupHandler = void (*)(InterpContext& ctx, SceneRecord& rec);
extern std::array<GrpGroupHandler, kGrpGroupCount> GrpGroupHandlers;
void ResetGrpGroupHandlers();

// The window-closing step a command runs: none, G (HaikeiWindowCloseAfterScroll before the
// group), W (WaipWindowClose before it), W-after (WaipWindowClose after it unless the
// transition-skip flag is set then).
enum class GrpClose : std::uint8_t { kNone, kG, kW, kWAfter };
struct GrpOpcodeInfo {
  GrpGroup group;
  GrpClose close;
};
// The row of an opcode (size forms included); false for an opcode the module does not serve.
bool FindGrpOpcode(int opcode, GrpOpcodeInfo* info);

// The message-window calls of the closing steps, so that tests can record them.
struct GrpWindowCalls {
  void (*startNewMsgPage)(int allWindows, int storeInBacklog);
  void (*clearAllShowRequests)();
};
extern GrpWindowCalls GrpWindowEngine;
void ResetGrpWindowCalls();
// Every one of the 64 message windows loses its show request, so all close before the picture
// changes.
void ClearAllMsgWinShowRequests();

// Closes the message windows before the picture changes, when "#GRPCOM_WINDOWCLOSE=" is on for
// this game and no interrupt call runs.
void HaikeiWindowCloseAfterScroll();
// After a background show under "#WAIP_WINDOWCLOSE=": the windows close unless the show was
// skipped as a repeat, whose skip flag is cleared instead.
void HaikeiWindowCloseAfterShow();
// The same for the display commands under "#WAIP_WINDOWCLOSE="; while the screen commands hide
// the windows, the presented frame is kept in bank 0 first and the page goes to the backlog.
void WaipWindowClose();

// The size form (opcode 1000 and above) gives x, y, w, h: turned into inclusive corners, a width
// or height of 0 counting as one pixel. The corner forms are left as they are.
void GrpRectFromSize(int& x1, int& y1, int& x2, int& y2);
// The whole of a bank 0..32 that holds pixels, else of the screen; the destination point 0, 0.
void GrpRectOfBank(int bank, int& x1, int& y1, int& x2, int& y2, int* dx = nullptr,
                   int* dy = nullptr);
// The whole of the named image file, else of the screen; the destination point 0, 0.
void GrpRectOfImageFile(const char* name, int& x1, int& y1, int& x2, int& y2, int* dx = nullptr,
                        int* dy = nullptr);
// The current game's transition effect entry n; outside 0..999 entry 0.
void GetWipeEffectEntry(int n, WipeEffectEntry* entry);

// The background the latest full-screen BG command showed (compared without regard to the case
// of ASCII letters), its tone curve (-1 none), and the flag that makes the next transition
// finish at once because it would only repeat what is shown.
constexpr int kGrpBgNameSize = 36;
extern char GrpShownBgName[kGrpBgNameSize];
extern int GrpShownBgTone;
extern int GrpTransitionSkipFlag;
// Forgets the shown background: every change of the graphics stack does.
void GrpForgetShownBg();
// The game reset's part: the shown background forgotten and the skip flag cleared (the block's
// fields come back with the system settings).
void GrpCommandsReset();
// A loaded block's background names cut and terminated inside their fields.
void GrpCommandsRepairLoaded(SaveStateBlock& block);

}  // namespace sf

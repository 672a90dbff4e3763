#include "scene_effects/grp/grp_commands.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "config/gameexe_config.h"
#include "graphics/bank_images.h"
#include "graphics/image_banks.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/saves/save_state_block.h"
#include "render/render_frame.h"
#include "scene_effects/grp/grp_groups.h"
#include "scene_effects/grp/screen_commands.h"
#include "text/msg_windows.h"

namespace sf {

char GrpShownBgName[kGrpBgNameSize] = {};
int GrpShownBgTone = -1;
int GrpTransitionSkipFlag = 0;

namespace {

constexpr int kSizeFormBase = 1000;

// Opcodes first to last of the corner form; sizeForm: the same + 1000 is served as well.
struct GrpOpcodeRow {
  int first, last;
  bool sizeForm;
  GrpGroup group;
  GrpClose close;
};
constexpr GrpClose kNone = GrpClose::kNone;
constexpr GrpClose kG = GrpClose::kG;
constexpr GrpClose kW = GrpClose::kW;
constexpr GrpClose kWAfter = GrpClose::kWAfter;
constexpr GrpOpcodeRow kGrpOpcodeRows[] = {
    {10, 10, false, kGrpGroupBank, kNone},  // GRPKEEP
    {11, 11, false, kGrpGroupBank, kW},     // the kept screen through a transition
    {15, 17, false, kGrpGroupBank, kNone},  // BANKALLOC, BANKFREE, BANKBANK
    {20, 21, false, kGrpGroupBank, kNone},  // PDTEXPANDMASK, MASKBANKCOPY
    {30, 30, false, kGrpGroupKanji, kG},
    {31, 35, false, kGrpGroupBank, kG},  // GCLS, the two shakes, PIXELPUT, PIXELSET
    {50, 51, true, kGrpGroupPdtExpand, kG},
    {70, 71, false, kGrpGroupPdtExpand, kG},
    // WAIP, BG, CHR, GRP; 10 above them the same with a time.
    {52, 54, true, kGrpGroupDisplay, kWAfter},
    {56, 56, true, kGrpGroupDisplay, kWAfter},
    {62, 64, true, kGrpGroupDisplay, kWAfter},
    {66, 66, true, kGrpGroupDisplay, kWAfter},
    {72, 74, false, kGrpGroupDisplay, kWAfter},
    {76, 76, false, kGrpGroupDisplay, kWAfter},
    {82, 84, false, kGrpGroupDisplay, kWAfter},
    {86, 86, false, kGrpGroupDisplay, kWAfter},
    // BGCHR, BGCHRDC, BGCHRKEEP and their time forms.
    {55, 55, true, kGrpGroupBgChr, kW},
    {57, 58, true, kGrpGroupBgChr, kW},
    {65, 65, true, kGrpGroupBgChr, kW},
    {67, 68, true, kGrpGroupBgChr, kW},
    {75, 75, false, kGrpGroupBgChr, kW},
    {77, 78, false, kGrpGroupBgChr, kW},
    {85, 85, false, kGrpGroupBgChr, kW},
    {87, 88, false, kGrpGroupBgChr, kW},
    // Copies with their _ADD and _SUB forms, and 800, which only reads its parameters.
    {100, 102, true, kGrpGroupCopy, kG},
    {120, 121, true, kGrpGroupCopy, kG},
    {140, 141, true, kGrpGroupCopy, kG},
    {600, 601, true, kGrpGroupCopy, kG},
    {620, 621, true, kGrpGroupCopy, kG},
    {640, 641, true, kGrpGroupCopy, kG},
    {700, 701, true, kGrpGroupCopy, kG},
    {720, 721, true, kGrpGroupCopy, kG},
    {740, 741, true, kGrpGroupCopy, kG},
    {800, 800, true, kGrpGroupCopy, kG},
    {160, 165, true, kGrpGroupRotateCopy, kG},
    {169, 169, true, kGrpGroupRotateCopy, kNone},  // measures a rotate copy
    {200, 201, true, kGrpGroupFill, kG},
    {220, 221, true, kGrpGroupFill, kG},
    {240, 241, true, kGrpGroupFill, kG},
    {300, 303, true, kGrpGroupFilter, kG},
    {320, 323, true, kGrpGroupFilter, kG},
    {340, 343, true, kGrpGroupFilter, kG},
    {400, 400, true, kGrpGroupExchange, kG},
    {401, 401, true, kGrpGroupStretch, kG},
    {409, 409, true, kGrpGroupStretch, kG},
    {402, 402, true, kGrpGroupStretchMove, kG},
    {403, 403, true, kGrpGroupFade, kG},
    {404, 404, true, kGrpGroupFlash, kG},
    {405, 405, true, kGrpGroupFlashRepeat, kG},
    {406, 406, true, kGrpGroupScroll, kG},
    {407, 407, true, kGrpGroupShift, kG},
    {408, 408, true, kGrpGroupSlide, kG},
    {410, 411, false, kGrpGroupNumber, kG},
    {500, 500, true, kGrpGroupCopyEasy, kG},
    {501, 502, true, kGrpGroupCopyAndOr, kG},
};

constexpr std::array<GrpGroupHandler, kGrpGroupCount> kDefaultGroupHandlers = {
    ExecGrpBankCmd,       ExecGrpDisplayCmd,     ExecGrpBgChrCmd,       ExecGrpPdtExpandCmd,
    ExecGrpKanjiCmd,      ExecGrpCopyCmd,        ExecGrpFillCmd,        ExecGrpFilterCmd,
    ExecGrpRotateCopyCmd, ExecGrpStretchCmd,     ExecGrpExchangeCmd,    ExecGrpNumberCmd,
    ExecGrpCopyEasyCmd,   ExecGrpCopyAndOrCmd,   ExecGrpStretchMoveCmd, ExecGrpFadeCmd,
    ExecGrpFlashCmd,      ExecGrpFlashRepeatCmd, ExecGrpScrollCmd,      ExecGrpShiftCmd,
    ExecGrpSlideCmd,
};

// The windows are asked to close: a new page (the text of every window cleared, the page kept
// in the backlog only when asked) and no window keeps its show request.
void RequestMsgWinsClosed(int storeInBacklog) {
  GrpWindowEngine.startNewMsgPage(1, storeInBacklog);
  GrpWindowEngine.clearAllShowRequests();
}

// The presented frame becomes bank 0's picture, so that the picture without the windows stays.
void KeepPresentedFrameInBank0() {
  const ImageBankRecord& screen = ImageBank[kBankScreen];
  std::uint8_t* pixels = screen.block.As<std::uint8_t>();
  if (PresentedBuffer == nullptr || pixels == nullptr || PresentedBuffer == pixels) return;
  // The presented buffers are screen-sized; a bank 0 of another size takes what both hold.
  const long long bankBytes = 4LL * screen.width * screen.height;
  const long long frameBytes = 4LL * Gameexe.early.screenWidth * Gameexe.early.screenHeight;
  std::memcpy(pixels, PresentedBuffer, static_cast<size_t>(std::min(bankBytes, frameBytes)));
}

void TerminateName(char (&name)[kGrpBgNameSize]) { name[kGrpBgNameSize - 1] = '\0'; }

}  // namespace

GrpWindowCalls GrpWindowEngine = {StartNewMsgPage, ClearAllMsgWinShowRequests};

void ResetGrpWindowCalls() { GrpWindowEngine = {StartNewMsgPage, ClearAllMsgWinShowRequests}; }

void ClearAllMsgWinShowRequests() {
  for (MsgWinWork& work : MsgWinWorks) {
    work.requested = 0;
    NoteMsgWinTransition(work);
  }
}

std::array<GrpGroupHandler, kGrpGroupCount> GrpGroupHandlers = kDefaultGroupHandlers;

void ResetGrpGroupHandlers() { GrpGroupHandlers = kDefaultGroupHandlers; }

bool FindGrpOpcode(int opcode, GrpOpcodeInfo* info) {
  const bool sizeForm = opcode >= kSizeFormBase;
  const int base = sizeForm ? opcode - kSizeFormBase : opcode;
  for (const GrpOpcodeRow& row : kGrpOpcodeRows) {
    if (base < row.first || base > row.last || (sizeForm && !row.sizeForm)) continue;
    *info = {row.group, row.close};
    return true;
  }
  return false;
}

void ExecGrpCommand(InterpContext& ctx, SceneRecord& rec, int) {
  GrpOpcodeInfo info{};
  if (!FindGrpOpcode(CommandHeader.opcode, &info)) {
    UnhandledCommandFlag = 1;
    return;
  }
  // The windows close whether or not the command then finds anything to do.
  if (info.close == GrpClose::kG) HaikeiWindowCloseAfterScroll();
  if (info.close == GrpClose::kW) WaipWindowClose();
  GrpGroupHandlers[info.group](ctx, rec);
  // A display command that only repeats the shown background leaves the windows as they are.
  if (info.close == GrpClose::kWAfter && GrpTransitionSkipFlag == 0) WaipWindowClose();
}

void HaikeiWindowCloseAfterScroll() {
  if (LiveStateBlock.grpComWindowClose == 0 || InterruptCallActive != 0) return;
  RequestMsgWinsClosed(0);
}

void HaikeiWindowCloseAfterShow() {
  // A show skipped as a repeat leaves the windows open.
  if (GrpTransitionSkipFlag != 0) {
    GrpTransitionSkipFlag = 0;
    return;
  }
  if (LiveStateBlock.waipWindowClose != 0) RequestMsgWinsClosed(0);
}

void WaipWindowClose() {
  if (InterruptCallActive != 0) return;
  if (ScreenWindowHideFlag() != 0) {
    KeepPresentedFrameInBank0();
    RequestMsgWinsClosed(1);
  } else if (LiveStateBlock.waipWindowClose != 0) {
    RequestMsgWinsClosed(0);
  }
}

void GrpRectFromSize(int& x1, int& y1, int& x2, int& y2) {
  if (CommandHeader.opcode < kSizeFormBase) return;
  x2 = x2 == 0 ? x1 : x1 + x2 - 1;
  y2 = y2 == 0 ? y1 : y1 + y2 - 1;
}

void GrpRectOfBank(int bank, int& x1, int& y1, int& x2, int& y2, int* dx, int* dy) {
  int width = Gameexe.early.screenWidth;
  int height = Gameexe.early.screenHeight;
  if (bank >= 0 && bank < kImageBankCount && ImageBank[bank].block.data != nullptr) {
    width = ImageBank[bank].width;
    height = ImageBank[bank].height;
  }
  x1 = y1 = 0;
  x2 = width - 1;
  y2 = height - 1;
  if (dx != nullptr) *dx = 0;
  if (dy != nullptr) *dy = 0;
}

void GrpRectOfImageFile(const char* name, int& x1, int& y1, int& x2, int& y2, int* dx, int* dy) {
  int type = 0, width = 0, height = 0;
  if (ImageFileGetInfo(name, &type, &width, &height) == 0 || width <= 0 || height <= 0) {
    width = Gameexe.early.screenWidth;
    height = Gameexe.early.screenHeight;
  }
  x1 = y1 = 0;
  x2 = width - 1;
  y2 = height - 1;
  if (dx != nullptr) *dx = 0;
  if (dy != nullptr) *dy = 0;
}

void GetWipeEffectEntry(int n, WipeEffectEntry* entry) {
  *entry = Gameexe.choices.wipe[n >= 0 && n < kWipeEffectCount ? n : 0];
}

void GrpForgetShownBg() {
  GrpShownBgName[0] = '\0';
  GrpShownBgTone = -1;
}

void GrpCommandsReset() {
  GrpForgetShownBg();
  GrpTransitionSkipFlag = 0;
}

void GrpCommandsRepairLoaded(SaveStateBlock& block) {
  TerminateName(block.lastBgName);
  TerminateName(block.lastHaikeiName);
}

}  // namespace sf

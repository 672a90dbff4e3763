/*
 * Chooses between Direct3D and API drawing for the game picture and feeds the GPU presenter while
 * its device exists. SetUpD3dDrawing makes the choice and creates the device when it is first
 * needed; D3dDrawFrame then hands over what changed, and D3dPresent shows it. The use setting ties
 * the parts together: it is tested for the choice, turned off when creation fails, and carried to
 * the registry by D3dSaveUseSetting.
 */
#include "shell/gpu_drawing.h"

#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/format.h"
#include "base/registry_values.h"
#include "config/gameexe_config.h"
#include "graphics/redraw_map.h"
#include "platform/gpu_present.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "shell/presentation.h"
#include "shell/setup_info.h"
#include "shell/system_save.h"
#include "shell/window_mode.h"

namespace sf {

namespace {

// "Direct3D エラー"
constexpr char kErrorCaption[] = "Direct3D \x83\x47\x83\x89\x81\x5B";
// "■ＥＲＲ：%s"
constexpr char kErrorFormat[] = "\x81\xA1\x82\x64\x82\x71\x82\x71\x81\x46%s";
// "★Ｄｉｒｅｃｔ３Ｄの初期化に失敗しました。ＡＰＩで描画を行います。"
constexpr char kCreateFailed[] =
    "\x81\x9A\x82\x63\x82\x89\x82\x92\x82\x85\x82\x83\x82\x94\x82\x52\x82\x63\x82\xCC\x8F\x89"
    "\x8A\xFA\x89\xBB\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42\x82\x60"
    "\x82\x6F\x82\x68\x82\xC5\x95\x60\x89\xE6\x82\xF0\x8D\x73\x82\xA2\x82\xDC\x82\xB7\x81\x42";
// "★Ｄｉｒｅｃｔ３Ｄの初期化に成功しました。"
constexpr char kCreated[] =
    "\x81\x9A\x82\x63\x82\x89\x82\x92\x82\x85\x82\x83\x82\x94\x82\x52\x82\x63\x82\xCC\x8F\x89"
    "\x8A\xFA\x89\xBB\x82\xC9\x90\xAC\x8C\xF7\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";
// "Ｄｉｒｅｃｔ３Ｄのデバイスを無事に復元できました。"
constexpr char kDeviceRestored[] =
    "\x82\x63\x82\x89\x82\x92\x82\x85\x82\x83\x82\x94\x82\x52\x82\x63\x82\xCC\x83\x66\x83\x6F"
    "\x83\x43\x83\x58\x82\xF0\x96\xB3\x8E\x96\x82\xC9\x95\x9C\x8C\xB3\x82\xC5\x82\xAB\x82\xDC"
    "\x82\xB5\x82\xBD\x81\x42";
// "Ｄｉｒｅｃｔ３Ｄのデバイスが消失しました。"
constexpr char kDeviceLost[] =
    "\x82\x63\x82\x89\x82\x92\x82\x85\x82\x83\x82\x94\x82\x52\x82\x63\x82\xCC\x83\x66\x83\x6F"
    "\x83\x43\x83\x58\x82\xAA\x8F\xC1\x8E\xB8\x82\xB5\x82\xDC\x82\xB5\x82\xBD\x81\x42";

constexpr char kUseValueName[] = "D3dUse";

// Display.d3dDeviceResult: the presenter was not tried yet in this run, was made, or failed.
constexpr int kDeviceNotTried = 0;
constexpr int kDeviceMade = 1;
// Remembered as a result of its own, so a failed creation is not tried again, with its message
// box, at each later set-up.
constexpr int kDeviceFailed = -1;

// The changed rectangles handed to the presenter; reserved once, so drawing allocates nothing.
std::vector<platform::Rect> dirtyRects;

void Note(const char* message) { DebugMsgReport(message, "", kDebugMsgNote, kDebugMsgNoCategory); }

// The GPU is wanted only when the picture must be scaled. A 640x480 screen in a 640x480 client
// area gives false; in a 1280x960 one it gives true, provided the configuration and the player's
// setting both allow it.
bool GpuDrawingWanted() {
  return Gameexe.early.d3dEnable != 0 && ResolvedSettings[kSupportD3dUse].value != 0 &&
         (Display.clientWidth != Display.screenWidth ||
          Display.clientHeight != Display.screenHeight);
}

}  // namespace

void SetUpD3dDrawing() {
  bool on = false;
  if (GpuDrawingWanted()) {
    if (Display.d3dDeviceResult == kDeviceNotTried) {
      const bool made = D3dCreateDevice();
      TakeD3dDevice(made ? kDeviceMade : kDeviceFailed, made ? 1 : 0);
    }
    on = Display.d3dDeviceResult == kDeviceMade;
  }
  // An unchanged choice ends here, so repeated calls do not force whole redraws.
  if (on == (Display.d3dDrawing != 0)) return;
  MarkD3dDrawing(on ? 1 : 0);
  // The two ways keep separate pictures: the one switched to is composed and taken whole.
  FullRedrawFlag = 1;
  RequestWholeRedraw();
}

bool D3dCreateDevice() {
  std::string reason;
  if (platform::GpuPresenterCreate(Display.screenWidth, Display.screenHeight, &reason)) {
    Note(kCreated);
    return true;
  }
  char text[kSharedTextBufferSize];
  // The reason goes through "%s" so that a percent sign in it is not taken for a format.
  FormatString(text, "%s", reason.c_str());
  platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, text, kErrorCaption,
                           platform::MessageBoxKind::kOk);
  FormatString(SharedTextBuffer, kErrorFormat, text);
  if (DebugModeFlag != 0) {
    // The log may format its own notes into the shared buffer, so the text is kept aside.
    FormatString(text, "%s", SharedTextBuffer);
    DebugMsgReport(kCreateFailed, text, kDebugMsgError, kDebugMsgNoCategory);
  }
  // Both copies of the setting are turned off, so GpuDrawingWanted answers false from now on and
  // the player's settings agree with it.
  ResolvedSettings[kSupportD3dUse].value = 0;
  PlayerSupportSettings[kSupportD3dUse] = 0;
  return false;
}

void D3dDrawFrame() {
  if (Display.d3dDeviceResult != kDeviceMade) return;
  const bool video = VideoRepaintDue();
  const int kind = GetRedrawKind(RedrawRectList);
  // Kinds 0 and 1 need no drawing, 2 sends the listed rectangles, and 3 or more sends the whole
  // frame. A video repaint sends the whole frame whatever the kind, even 0.
  if (kind < 2 && !video) return;
  platform::GpuDrawRecord record;
  record.frame = PictureToPaint();
  record.wholeFrame = kind >= 3 || video;
  if (!record.wholeFrame) {
    if (dirtyRects.capacity() < kRedrawRectGrowth) dirtyRects.reserve(kRedrawRectGrowth);
    // Clearing keeps the capacity, so the reserve above runs on the first partial frame only. A
    // list longer than the reserved size still works, but makes the vector grow.
    dirtyRects.clear();
    for (int i = 0; i < RedrawRectList.count; ++i)
      dirtyRects.push_back(RedrawRectToFrame(RedrawRectList.Items()[i]));
    record.dirty = dirtyRects;
  }
  const PicturePlacement placement = CurrentPlacement();
  record.source = placement.source;
  record.target = placement.target;
  if (platform::GpuPresenterDraw(record) == platform::kGpuDeviceRestored) Note(kDeviceRestored);
  RedrawWholeClient();
}

void D3dPresent() {
  // A loss is only noted here; the recovery shows up in the result of a later GpuPresenterDraw.
  if (platform::GpuPresenterPresent() == platform::kGpuDeviceLost) Note(kDeviceLost);
}

void FreeD3dPlugin() { platform::GpuPresenterFree(); }

// Writes only under a key that already exists, and only when the value differs from the one last
// known to be stored. After a failed device creation the setting is 0, so a stored 1 is replaced
// by 0.
void D3dSaveUseSetting() {
  const int setting = ResolvedSettings[kSupportD3dUse].value;
  if (!platform::RegistryKeyExists(SetupInfo.keyPath)) return;
  if (setting == SetupInfo.settings[kSupportD3dUse]) return;
  // A result of 0 means the write succeeded. The remembered value changes only then, so a failed
  // write is tried again at the next call.
  if (RegWriteInt(SetupInfo.keyPath, kUseValueName, setting) == 0)
    SetupInfo.settings[kSupportD3dUse] = setting;
}

}  // namespace sf

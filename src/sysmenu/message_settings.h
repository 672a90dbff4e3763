// The message settings dialogs: auto mode (327), the text speed with its live preview bar (335)
// and the message windows' background with its sample (343). Each is titled with its system
// command's caption, centred, and ended only by its OK button.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "platform/ui.h"

namespace sf {

// Dialog 327.
constexpr int kAutoModeUseId = 20330;
constexpr int kAutoModeNotUseId = 20331;
constexpr int kAutoModeCharSliderId = 20398;
constexpr int kAutoModeMinSliderId = 20399;
constexpr int kAutoModeCharTextId = 20454;
constexpr int kAutoModeMinTextId = 20455;
constexpr int kAutoModeTenTextId = 20456;
constexpr int kAutoModeKoeId = 20267;
// Dialog 335.
constexpr int kTextSpeedSliderId = 20397;
constexpr int kTextSpeedNoWaitId = 20302;
constexpr int kTextSpeedByPageId = 20307;
constexpr int kTextSpeedBarId = 20411;
// Dialog 343: the sliders R, G, B and alpha are 20398 to 20401.
constexpr int kWindowBackFirstSliderId = 20398;
constexpr int kWindowBackFilterId = 20142;
constexpr int kWindowBackSampleId = 20206;

void MsgSettingsDlgShow();
void TextSpeedDlgShow();
void WindowBackDlgShow();

// The text-speed preview: the bar fills one block per character time of the chosen speed, stays
// full for a moment and starts again. The dialog steps it every frame.
constexpr int kTextSpeedPreviewBlocks = 20;
constexpr std::uint32_t kTextSpeedPreviewHoldMs = 300;
struct TextSpeedPreviewState {
  std::uint32_t speed = 0;  // ms per character
  std::uint32_t elapsed = 0;
  std::uint32_t last = 0;  // the clock at the last step
  int blocks = 0;          // shown, 0 to 20
  int noWait = 0;
  int byPage = 0;
  bool newCycle = true;  // the next painting clears the bar first
  bool holding = false;  // full, waiting since holdStart
  std::uint32_t holdStart = 0;
};
extern TextSpeedPreviewState TextSpeedPreview;  // written by the text-speed dialog
// Starts the preview at the platform clock with the stored speed and mode shown in the dialog.
void TextSpeedPreviewStart(platform::DialogSpec& dialog);
// One pass of the preview at the platform clock, painted into the bar's picture.
void TextSpeedPreviewStep(platform::DialogSpec& dialog);
// The no-wait and by-page boxes for a mode (0 wait, 1 no wait, 2 no wait by page).
void TextSpeedSetMode(platform::DialogSpec& dialog, int mode);
// A new speed restarts the count from an empty bar.
void TextSpeedSetSpeed(int speed);
// Stores the mode and speed the dialog shows.
void TextSpeedPreviewStop();

// The window-background sample: a 300 x 100 picture of the game's screen made before the
// scenario's dialog, freed when that call ends (0 x 0 without one).
constexpr int kWindowBackSampleWidth = 300;
constexpr int kWindowBackSampleHeight = 100;
struct WindowBackSampleRecord {
  MemBlock block;
  int width = 0;
  int height = 0;
};
extern WindowBackSampleRecord WindowBackSample;
// Replaces the sample by the image centred (a larger one shows its middle); no sample for null
// pixels or a size of 0.
void WindowBackSampleMake(const uint32_t* pixels, int width, int height);
void WindowBackSampleFree();

}  // namespace sf

// The headless back end: an off-screen window for tests and runs without a display. Tests drive
// it through these controls; the program applies its environment controls before it starts:
//
//   SUNFABLE_HEADLESS_FRAMES=N     a close request arrives after N polls (PumpEvents calls)
//   SUNFABLE_HEADLESS_INPUT=FILE   events by poll number, in the input script format below
//   SUNFABLE_HEADLESS_CLOCK_STEP=MS
//                                  the virtual clock also moves MS ms (0 to 1000) at every read,
//                                  so that fades and timed waits end within a few frames
//   SUNFABLE_CAPTURE=DIR           where the program writes the run's last frame (last_frame.png;
//                                  without it: the current folder) and the captures below
//   SUNFABLE_CAPTURE_AT=1,60,...   the picture shown during each listed poll (the last frame
//                                  presented by its end) is written as frame00060.png in the
//                                  capture folder (without SUNFABLE_CAPTURE: the current folder),
//                                  with the text fields drawn over it
//   SUNFABLE_AUDIO_CAPTURE=FILE    what the sound device mixed is written to FILE as a WAV file
//                                  in the device's format when the device closes (and at exit)
//
// The sound device mixes nothing by itself: each poll mixes the frames that the clock moved
// since the last one (rate x elapsed ms / 1000, the remainder carried), so that a 2 s sound
// ends after 2 s of virtual time; tests may mix frames directly.
//
// Input script: one event per line, "POLL WHAT ARGS"; POLL counts from 1; blank lines and
// lines starting with '#' are skipped; numbers are decimal or 0x hexadecimal.
//
//   5 key 13            virtual key 13 pressed and released within poll 5
//   5 keydown 0x10      held down ...
//   9 keyup 0x10        ... and released
//   7 move 320 240      cursor to client position (320, 240)
//   8 click left 10 20  cursor to (10, 20), button pressed and released; buttons: left, right,
//                       middle
//   8 down right 10 20  the same, pressed only (and "up" to release)
//   9 wheel -120        wheel turned one notch toward the player
//   9 focus off         focus lost ("on": gained)
//  12 close             close request
//  14 menu 10041        the first popup menu shown at or after poll 14 answers 10041 (0: dismissed)
//  15 bar 10030         the menu bar's item 10030 chosen: kInitMenu, then kMenuCommand
//  16 dialog STEPS      the first dialog run at or after poll 16 takes these steps
//  17 modeless STEPS    the steps reach the last opened modeless dialog at poll 17
//  17 type テスト       UTF-8 text typed into the text field that has the focus (key lines
//                       reach that field too: Tab, Enter and Escape its owner, Back Space
//                       takes the last character)
//  18 tool 316 20274 dblclick 3
//                       a step at poll 18 to control 20274 of the host's window 316, written
//                       as STEP's words with the control after the step's name ("move" and
//                       "size" take control 0); it waits while the host does not draw them
//
// STEPS are separated by ';' in the form of dialog_steps.h, for example
// "set 20 1; type 30 abc; press 40; wait 1000; end ok".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/events.h"
#include "platform/fonts.h"
#include "platform/gpu_present.h"
#include "platform/headless/dialog_steps.h"
#include "platform/present.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace sf::platform::headless {

struct WindowRecord {
  bool exists = false;
  bool visible = false;
  bool fullScreen = false;
  bool focused = false;
  bool minimised = false;
  bool cursorVisible = true;
  const void* cursor = nullptr;  // the game cursor shown (null: the system arrow)
  bool confined = false;         // the pointer kept inside confinement (client coordinates)
  Rect confinement;
  int x = 0;  // the window's place on the screen
  int y = 0;
  int width = 0;  // client area
  int height = 0;
  std::string titleSjis;
};

const WindowRecord& Window();

// The picture as the presents so far left it (pitch width * 4), and how many presents came.
struct StoredFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  int presentCount = 0;
  Rect source;  // the part of the picture the last present showed, and where in the client
  Rect target;
};

const StoredFrame& LastFrame();
FrameView LastFrameView();

// The recording GPU presenter: what the engine asked of it. Created, drawn and presented only
// while the test lets creation succeed; a lost device is simulated by LoseGpuDevice.
struct GpuRecord {
  int createCount = 0;
  bool created = false;
  int width = 0;  // the frame size it was made for
  int height = 0;
  int drawCount = 0;
  int presentCount = 0;
  int freeCount = 0;
  bool lost = false;
  std::vector<Rect> uploads;  // the rectangles the last draw took from the frame
  Rect source;                // the placement of the last draw
  Rect target;
  GpuFilter filter = GpuFilter::kNearest;
};
const GpuRecord& Gpu();
// Makes every GpuPresenterCreate fail with this reason; an empty text lets it succeed again.
void FailGpuCreate(const std::string& reason);
// Resets the device: the next present reports it lost, the next draw restores it.
void LoseGpuDevice();

// A line of the input script: an event, or an answer for a menu, a dialog or a modeless dialog.
enum class ScriptedKind { kEvent, kMenu, kDialog, kModeless, kTool, kType };
struct ScriptedEvent {
  int poll = 0;
  Event event;
  ScriptedKind kind = ScriptedKind::kEvent;
  int menuId = 0;
  int windowId = 0;  // a tool line's window
  std::vector<DialogStep> steps;
  std::string textUtf8;  // a type line's text
};

// Makes the event arrive during the given poll (1 = the first PumpEvents after Reset). Events of
// one poll arrive in the order they were scheduled.
void ScheduleEvent(int poll, const Event& event);
// Makes the event available to the next PollEvent.
void PushEvent(const Event& event);
// Schedules a parsed script line: its event, or its answer.
void ScheduleScripted(const ScriptedEvent& scripted);
// PumpEvents calls since Reset.
int PollCount();
// The time the last wait for events asked for, and how many waits there were; a wait ends at
// once when the next poll delivers an event, else it sleeps its time on the clock.
std::uint32_t LastEventWait();
int EventWaitCount();
// A close request arrives during poll n + 1; 0 cancels it.
void CloseAfterPolls(int n);
// A close request arrives during the first poll at which condition holds (null: none).
void CloseWhen(bool (*condition)());

// Parses an input script (format above). On an error, names the line in *error.
bool ParseInputScript(std::string_view text, std::vector<ScriptedEvent>* events,
                      std::string* error);

// Writes the picture shown during each listed poll into dir: the last frame presented by the
// poll's end, also when the poll presented none of its own.
void SetCapture(const std::string& dir, const std::vector<int>& polls);
std::string CapturePath(const std::string& dir, int poll);

struct RecordedMessageBox {
  MessageBoxOwner owner = MessageBoxOwner::kNone;
  std::string textSjis;
  std::string captionSjis;
  MessageBoxKind kind = MessageBoxKind::kOk;
};

const std::vector<RecordedMessageBox>& MessageBoxes();
// The next box answers this (answers queue up). Without a queued answer a Yes/No box answers
// kYes, so that a scripted close that asks for confirmation goes through, and an OK box kOk.
void QueueMessageBoxAnswer(MessageBoxAnswer answer);
// The next box cannot be shown, as when the desktop refuses it (queued with the answers).
void QueueMessageBoxFailure();
// The next box is never answered: it waits on the clock, calling whileWaiting at each step of its
// wait, until the process is asked to end (platform/process.h), and then closes with
// SafeMessageBoxAnswer.
void LeaveNextMessageBoxUnanswered(void (*whileWaiting)());

// A glyph source for tests: while a script is set, every font face renders its glyphs from it
// (a code it lacks gives an empty box) and has its descent, or fails as it says; which families
// exist is still the real fonts' answer.
struct ScriptedGlyph {
  int width = 0;
  int height = 0;
  int originX = 0;
  int originY = 0;
  std::vector<std::uint8_t> pixels;  // width x height, non-zero ink
};
struct GlyphScript {
  int descent = 0;
  std::map<int, ScriptedGlyph> glyphs;
  GlyphResult failure = GlyphResult::kOk;
};
void SetGlyphScript(const GlyphScript& script);
void ClearGlyphScript();
// The script set now, or null.
const GlyphScript* ActiveGlyphScript();

// The popup menus shown so far, as built, and where.
struct RecordedMenu {
  Menu menu;
  Point position;
};
const std::vector<RecordedMenu>& Menus();
// How often the menu bar was opened for the keyboard.
int MenuBarKeyboardOpens();
// The next popup menu answers id (answers queue up; 0 dismisses it). Without an answer, queued
// or scripted, a menu is dismissed.
void QueueMenuAnswer(int id);

// The dialogs run so far, as they were at their start (list views with every cell written out),
// and as they were when they ended (list views with cell sources without their cells).
const std::vector<DialogSpec>& Dialogs();
const std::vector<DialogSpec>& EndedDialogs();
// The next dialog takes these values, then these steps (in order, each heard as the player's
// action) and, when they did not end it, ends as end says. A close (Cancel) that a dialog which
// is not closable ignores, and a dialog of that kind without any answer, end as its default
// button (else its OK button) would; a closable dialog without an answer ends with Cancel at
// once.
struct DialogAnswer {
  DialogAnswer() = default;
  DialogAnswer(DialogEnd end, std::vector<std::pair<int, int>> values,
               std::vector<DialogStep> steps = {})
      : end(end), values(std::move(values)), steps(std::move(steps)) {}
  DialogEnd end = DialogEnd::kCancel;
  std::vector<std::pair<int, int>> values;  // control id, value
  std::vector<DialogStep> steps;
};
void QueueDialogAnswer(const DialogAnswer& answer);
// The scripted steps refused (a control not shown, a row or item out of range), with the reason.
const std::vector<std::string>& UiScriptErrors();

// What happened to modeless dialogs, in order, with the poll it happened in.
enum class ModelessAction { kOpened, kShown, kHidden, kCentred, kClosed, kStepped };
struct ModelessRecord {
  ModelessHandle handle = 0;
  ModelessAction action = ModelessAction::kOpened;
  int poll = 0;
};
const std::vector<ModelessRecord>& ModelessLog();
// Steps that reach the last opened modeless dialog during the given poll.
void ScheduleModelessSteps(int poll, const std::vector<DialogStep>& steps);
// The recorded debug window host: opened beside the main window by ToolHostPlacement.
struct ToolHostRecord {
  bool open = false;
  int opens = 0;
  int closes = 0;
  Rect rect;  // on the screen; the client area has its size
  bool focused = false;
  Point cursor;  // host client coordinates
  std::string titleSjis;
  int presents = 0;  // the host drawn and presented, at a poll where it had something new
};
const ToolHostRecord& ToolHost();
void SetToolHostFocus(bool focused);
void SetToolHostCursor(Point cursor);
// The player closes the host: kToolHostClose arrives at the next poll.
void RequestToolHostClose();
// The windows of the host as drawn now, in opening order (list views with every cell).
std::vector<DialogSpec> ToolWindows();
// A step for a control of a window of the host (by its tool.windowId), due at poll. It waits
// while the host does not draw that window; one naming a control or row the window does not
// have is refused, with the reason.
struct ToolAction {
  int poll = 0;
  int windowId = 0;
  DialogStep step;
  std::string refusal;
};
void ScheduleToolAction(const ToolAction& action);
// The actions not done: waiting for their window, or refused.
const std::vector<ToolAction>& PendingToolActions();

// The size a modeless dialog without a rectangle of its own is given.
constexpr int kModelessWidth = 320;
constexpr int kModelessHeight = 240;
// The menu bar's height while it shows.
constexpr int kMenuBarPixels = 20;

// The display: its own mode (1920 x 1080 after Reset), which the display also takes now.
void SetDesktopSize(int width, int height);
// The usable part of the display (the whole desktop after Reset).
void SetUsableDisplayArea(const ScreenArea& area);

// The clipboard's text as UTF-8 ("" after Reset), and a clipboard that refuses every text.
const std::string& ClipboardText();
void FailClipboard(bool fail);
// The modes the display offers (after Reset 640 x 480, 800 x 600, 1024 x 768, 1280 x 720,
// 1280 x 1024 and 1920 x 1080 at 32 bits); a request for a size not listed is refused.
void SetDisplayModes(const std::vector<DisplayMode>& modes);
// The next count requests for a display mode change nothing, as a display that refuses.
void FailDisplayChanges(int count);
// A full-screen window is shown at the size it had, while its client area is reported at the
// display's, as on an X server without a window manager.
void KeepSizeInFullScreen(bool keep);
// RequestDisplayMode calls since Reset.
int DisplayRequestCount();
// Another program changes the display: its own mode and the mode in force become width x
// height, heard as a kDisplayChange event.
void ChangeDisplayFromOutside(int width, int height);

// Mixes frames of the open, unpaused sound device into the capture; nothing otherwise.
void MixAudioFrames(int frames);
// Mixes what the clock moved since the last poll; PumpEvents calls it.
void PumpAudio();
// What was mixed since the device opened in its format (or the capture was cleared), as bytes of
// the device format; AudioCaptureSamples reads a 16-bit capture as samples.
const std::vector<std::uint8_t>& AudioCapture();
std::vector<std::int16_t> AudioCaptureSamples();
void ClearAudioCapture();
// Keeping the capture is the tests' default; a program run keeps one only for a capture file.
void KeepAudioCapture(bool keep);
void SetAudioCaptureFile(const std::string& path);
// The next sound device open fails, as on a machine without a sound server.
void FailNextAudioOpen();
// Closes the sound device, removes the fake CD drives and forgets the capture and the controls
// above.
void ResetAudio();

// Forgets the window, the frame, all scripts, captures and recorded boxes, and resets the sound
// device's controls.
void Reset();

// Applies the environment controls above; false (with a note on stderr) when one is bad.
bool ConfigureFromEnvironment();

}  // namespace sf::platform::headless

/*
 * Runs three settings dialogs: auto mode timing, text speed and message window background. Each
 * show function builds a dialog spec, fills it from stored settings and hands it to
 * RunSettingsDialog with an event procedure. Auto mode and text speed edit working copies
 * (AutoWork, TextSpeedPreview) that are stored only when that call returns true, while the
 * background dialog writes straight into SystemSave.windowAttr. The text speed preview advances on
 * tick events and needs TextSpeedPreviewStart before its first step. The background sample is
 * composed from an untouched base picture and a drawn copy, allocated before the dialog runs and
 * freed after it.
 */
#include "sysmenu/message_settings.h"

#include <algorithm>
#include <cstring>

#include "base/dialog_utils.h"
#include "base/format.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/fill_rect.h"
#include "graphics/filter_rect.h"
#include "graphics/full_blit.h"
#include "interpreter/waits/waits.h"
#include "platform/clock.h"
#include "render/render_frame.h"
#include "sysmenu/settings_dialog.h"
#include "sysmenu/sys_com.h"
#include "text/text_resources.h"

namespace sf {

WindowBackSampleRecord WindowBackSample;
TextSpeedPreviewState TextSpeedPreview;

namespace {

using platform::DialogControl;
using platform::DialogControlKind;
using platform::DialogEvent;
using platform::DialogEventKind;
using platform::DialogSpec;

// 通常、文章はマウスのクリックで読み進めます。
// この機能を使うと、設定した待ち時間の後に自動で読み進めます。
constexpr char kAutoModeExplanation[] =
    "\x92\xCA\x8F\xED\x81"
    "A\x95\xB6\x8F\xCD\x82\xCD\x83}\x83"
    "E\x83X\x82\xCC\x83N\x83\x8A\x83"
    "b\x83N\x82\xC5\x93\xC7\x82\xDD\x90i\x82\xDF\x82\xDC\x82\xB7\x81"
    "B\n\x82\xB1\x82\xCC\x8B\x40\x94\\\x82\xF0\x8Eg\x82\xA4\x82\xC6\x81"
    "A\x90\xDD\x92\xE8\x82\xB5\x82\xBD\x91\xD2\x82\xBF\x8E\x9E\x8A\xD4\x82\xCC\x8C\xE3\x82\xC9\x8E"
    "\xA9\x93\xAE\x82\xC5\x93\xC7\x82\xDD\x90i\x82\xDF\x82\xDC\x82\xB7\x81"
    "B";
// 待ち時間は次の式で決まります。
constexpr char kFormulaIntro[] =
    "\x91\xD2\x82\xBF\x8E\x9E\x8A\xD4\x82\xCD\x8E\x9F\x82\xCC\x8E\xAE\x82\xC5\x8C\x88\x82\xDC\x82"
    "\xE8\x82\xDC\x82\xB7\x81"
    "B";
// 待ち時間 = ( 表示文字数 x 文字時間 ) + 最短時間
constexpr char kFormula[] =
    "\x91\xD2\x82\xBF\x8E\x9E\x8A\xD4 = ( \x95\\\x8E\xA6\x95\xB6\x8E\x9A\x90\x94 x \x95\xB6\x8E"
    "\x9A\x8E\x9E\x8A\xD4 ) + \x8D\xC5\x92Z\x8E\x9E\x8A\xD4";
// 文字時間, 最短時間, 10文字の場合の待ち時間 =
constexpr char kCharTimeLabel[] = "\x95\xB6\x8E\x9A\x8E\x9E\x8A\xD4";
constexpr char kMinTimeLabel[] = "\x8D\xC5\x92Z\x8E\x9E\x8A\xD4";
constexpr char kTenCharsLabel[] =
    "10\x95\xB6\x8E\x9A\x82\xCC\x8F\xEA\x8D\x87\x82\xCC\x91\xD2\x82\xBF\x8E\x9E\x8A\xD4 = ";
// ０．%!02d 秒, %!d．%!d 秒, %!d．%!02d 秒
constexpr char kCharTimeFormat[] =
    "\x82O\x81"
    "D%!02d \x95"
    "b";
// Takes two numbers, whole seconds and one digit of tenths, so the caller splits the value before
// formatting.
constexpr char kMinTimeFormat[] =
    "%!d\x81"
    "D%!d \x95"
    "b";
// The hundredths are padded to two digits; without the padding 1.05 seconds would read as 1.5.
constexpr char kTenCharsFormat[] =
    "%!d\x81"
    "D%!02d \x95"
    "b";
// ウェイトなし, ページ単位
constexpr char kNoWaitCaption[] =
    "\x83"
    "E\x83"
    "F\x83"
    "C\x83g\x82\xC8\x82\xB5";
constexpr char kByPageCaption[] = "\x83y\x81[\x83W\x92P\x88\xCA";
// Ｒ, Ｇ, Ｂ, 透明度, ０％, １００％, フィルタモード
constexpr const char* kWindowBackLabels[4] = {"\x82q",
                                              "\x82"
                                              "f",
                                              "\x82"
                                              "a",
                                              "\x93\xA7\x96\xBE\x93x"};
constexpr char kZeroPercent[] = "\x82O\x81\x93";
constexpr char kFullPercent[] = "\x82P\x82O\x82O\x81\x93";
constexpr char kFilterModeCaption[] =
    "\x83t\x83"
    "B\x83\x8B\x83\x5E\x83\x82\x81[\x83h";

constexpr char kSampleTag[] = "WINDOWBACK_STATUS_SAMPLE";
constexpr char kWorkTag[] = "VYK_WINDOWBACK_STATUS_TMP";
// 300 x 100 gives 30000 pixels; every work buffer and copy below uses this count times 4 bytes.
constexpr int kSamplePixels = kWindowBackSampleWidth * kWindowBackSampleHeight;

DialogControl Control(int id, DialogControlKind kind, const char* text, bool sameLine = false) {
  return SettingsControl(id, kind, text, sameLine);
}
DialogControl& Find(DialogSpec& dialog, int id) { return SettingsFind(dialog, id); }

// ---- Dialog 327: auto mode

struct AutoModeWork {
  int use = 0;
  int charTime = 0;  // tens of ms
  int minTime = 0;   // hundreds of ms
  // Working copy of SystemSave.voiceSpeedUp[1].
  int koeSpeed = 0;
};
// Holds the edited values while dialog 327 is open; MsgSettingsDlgShow loads it beforehand and
// writes it back only when the dialog was accepted.
AutoModeWork AutoWork;

// Rewrites the three read-outs from AutoWork, not from the sliders, so AutoWork has to be updated
// before the call.
void AutoModeTexts(DialogSpec& dialog) {
  char text[64];
  FormatString(text, kCharTimeFormat, AutoWork.charTime);
  Find(dialog, kAutoModeCharTextId).textSjis = text;
  FormatString(text, kMinTimeFormat, AutoWork.minTime / 10, AutoWork.minTime % 10);
  Find(dialog, kAutoModeMinTextId).textSjis = text;
  // Ten characters take charTime x 100 ms and the minimum adds minTime x 100 ms, so both share the
  // factor 10 in hundredths. With charTime 5 and minTime 12 the result is 170, shown as 1.70
  // seconds.
  const int tenChars = (AutoWork.charTime + AutoWork.minTime) * 10;  // hundredths of a second
  FormatString(text, kTenCharsFormat, tenChars / 100, tenChars % 100);
  Find(dialog, kAutoModeTenTextId).textSjis = text;
}

// Pushes AutoWork into the controls, both when the dialog opens and after the defaults button.
// Only the slider positions are clamped: a stored time beyond the slider range stays in AutoWork
// and is stored again unless the slider is moved.
void AutoModeShowWork(DialogSpec& dialog) {
  platform::SetDialogValue(dialog, AutoWork.use != 0 ? kAutoModeUseId : kAutoModeNotUseId, 1);
  DialogControl& charSlider = Find(dialog, kAutoModeCharSliderId);
  charSlider.value = std::clamp(AutoWork.charTime, charSlider.minimum, charSlider.maximum);
  DialogControl& minSlider = Find(dialog, kAutoModeMinSliderId);
  minSlider.value = std::clamp(AutoWork.minTime, minSlider.minimum, minSlider.maximum);
  Find(dialog, kAutoModeKoeId).value = AutoWork.koeSpeed != 0;
  AutoModeTexts(dialog);
}

// Copies the changed control into AutoWork and then refreshes the read-outs. Events from other
// controls return early and leave the texts alone.
void MsgSettingsDlgProc(DialogSpec& dialog, const DialogEvent& event) {
  // The control is looked up first because an event may carry an id that the dialog does not
  // contain; value is then 0.
  const int value =
      platform::FindDialogControl(dialog, event.id) != nullptr ? Find(dialog, event.id).value : 0;
  switch (event.id) {
    case kAutoModeUseId:
    case kAutoModeNotUseId:
      // Either radio button leads here, and the state of the "use" button alone decides, so it
      // does not matter which of the two sent the event.
      AutoWork.use = Find(dialog, kAutoModeUseId).value;
      break;
    case kAutoModeCharSliderId:
      AutoWork.charTime = value;
      break;
    case kAutoModeMinSliderId:
      AutoWork.minTime = value;
      break;
    case kAutoModeKoeId:
      AutoWork.koeSpeed = value;
      break;
    case kSettingsDefaultsId:
      if (event.kind != DialogEventKind::kPressed) return;
      AutoWork.use = 0;  // auto mode starts off
      // The start values are in milliseconds and are brought to the slider units, tens and
      // hundreds of ms. The voice option keeps its current setting.
      AutoWork.charTime = kStartAutoModeCharTime / 10;
      AutoWork.minTime = kStartAutoModeBaseTime / 100;
      AutoModeShowWork(dialog);
      return;
    default:
      return;
  }
  AutoModeTexts(dialog);
}

// Builds the controls with sliders at 0 and empty read-outs; AutoModeShowWork must run before the
// dialog is shown to give them their real values.
DialogSpec MsgSettingsDialog() {
  DialogSpec dialog = SettingsDialog(kSysComAutoModeSettings);
  auto& c = dialog.controls;
  c.push_back(Control(0, DialogControlKind::kStatic, kAutoModeExplanation));
  DialogControl use = Control(kAutoModeUseId, DialogControlKind::kRadio, kSettingsUseCaption);
  // Both radio buttons carry group 1, which ties them together as one choice.
  use.group = 1;
  c.push_back(use);
  DialogControl notUse =
      Control(kAutoModeNotUseId, DialogControlKind::kRadio, kSettingsNotUseCaption, true);
  notUse.group = 1;
  c.push_back(notUse);
  c.push_back(Control(0, DialogControlKind::kStatic, kFormulaIntro));
  c.push_back(Control(0, DialogControlKind::kStatic, kFormula));
  c.push_back(Control(0, DialogControlKind::kStatic, kCharTimeLabel));
  // 0 to 50 in tens of ms, so up to 500 ms per character.
  c.push_back(SettingsSlider(kAutoModeCharSliderId, 0, 50, 5, 0, true));
  c.push_back(Control(kAutoModeCharTextId, DialogControlKind::kStatic, "", true));
  c.push_back(Control(0, DialogControlKind::kStatic, kMinTimeLabel));
  // 0 to 100 in hundreds of ms, so up to 10 seconds.
  c.push_back(SettingsSlider(kAutoModeMinSliderId, 0, 100, 10, 0, true));
  c.push_back(Control(kAutoModeMinTextId, DialogControlKind::kStatic, "", true));
  c.push_back(Control(0, DialogControlKind::kStatic, kTenCharsLabel));
  c.push_back(Control(kAutoModeTenTextId, DialogControlKind::kStatic, "", true));
  // The time-shortened voices are offered where the system menu offers them.
  DialogControl koe = Control(kAutoModeKoeId, DialogControlKind::kCheck,
                              Gameexe.tables.sysComItem[kSysComTimeShort].caption);
  // When the check box is hidden its setting still travels through AutoWork and is stored back
  // unchanged.
  koe.visible = SysComGetState(kSysComTimeShort) != 0;
  c.push_back(koe);
  AddSettingsButtons(dialog);
  return dialog;
}

// ---- Dialog 335: text speed

constexpr std::uint32_t kDialogFace = 0xFFF0F0F0;
constexpr std::uint32_t kBarBlock = 0xFF000080;  // dark blue
constexpr int kBarWidth = 244;
constexpr int kBarHeight = 16;

// The bar's model for the block arithmetic, and what was painted last (-1: nothing yet).
DialogModel PreviewModel;
// Kept between paintings and passed to DrawProgressBar each time; it returns the area to clear and
// the blocks to fill.
ProgressBarDrawing PreviewDrawing;
int PreviewPainted = -1;

// Right and bottom are exclusive, and the rectangle is cut to the picture, so one that reaches
// outside it cannot write past the pixel array.
void FillPicture(DialogControl& picture, const WinRect& r, std::uint32_t colour) {
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, picture.imageHeight); ++y) {
    for (int x = std::max(r.left, 0); x < std::min(r.right, picture.imageWidth); ++x) {
      picture.image[static_cast<std::size_t>(y * picture.imageWidth + x)] = colour;
    }
  }
}

// Brings the bar picture to TextSpeedPreview.blocks. An unchanged count returns at once, which
// keeps most ticks from touching the picture; clearFirst forces a painting even then.
void PaintPreview(DialogControl& bar, bool clearFirst) {
  if (!clearFirst && PreviewPainted == TextSpeedPreview.blocks) return;
  // Clears columns 1 to 242 and rows 2 to 13 of the 244 x 16 picture, leaving the outer edge as it
  // is.
  if (clearFirst) FillPicture(bar, {1, 2, bar.imageWidth - 1, bar.imageHeight - 2}, kDialogFace);
  DrawProgressBar(&PreviewModel, kTextSpeedBarId, kTextSpeedPreviewBlocks,
                  static_cast<std::uint32_t>(TextSpeedPreview.blocks), &PreviewDrawing);
  if (PreviewDrawing.cleared != 0) FillPicture(bar, PreviewDrawing.clearArea, kDialogFace);
  for (const WinRect& block : PreviewDrawing.blocks) FillPicture(bar, block, kBarBlock);
  PreviewPainted = TextSpeedPreview.blocks;
  // The counter moves with each painting, marking the pixels as changed; the early return above
  // leaves it alone.
  ++bar.imageChanges;
}

// Ticks drive the preview, while changes and presses edit TextSpeedPreview. Nothing reaches the
// stored message speed here; that waits for TextSpeedPreviewStop.
void TextSpeedDlgProc(DialogSpec& dialog, const DialogEvent& event) {
  switch (event.kind) {
    case DialogEventKind::kTick:
      TextSpeedPreviewStep(dialog);
      return;
    case DialogEventKind::kChanged:
    case DialogEventKind::kPressed:
      break;
    default:
      return;
  }
  const int value = Find(dialog, event.id).value;
  switch (event.id) {
    case kTextSpeedSliderId:
      TextSpeedSetSpeed(value);
      break;
    case kTextSpeedNoWaitId:
      TextSpeedPreview.noWait = value;
      // By page only has meaning without waiting, so its box is usable only while no-wait is
      // ticked. Its tick is kept when disabled, and TextSpeedPreviewStop then ignores it.
      Find(dialog, kTextSpeedByPageId).enabled = value != 0;
      break;
    case kTextSpeedByPageId:
      TextSpeedPreview.byPage = value;
      break;
    case kSettingsDefaultsId: {
      const GameexeInitConfig& init = Gameexe.init;
      DialogControl& slider = Find(dialog, kTextSpeedSliderId);
      // The slider is limited to its own range, but the preview takes the configured speed as it
      // is, and that value is what gets stored if the slider is not moved afterwards.
      slider.value = std::clamp(init.initMessageSpeed, slider.minimum, slider.maximum);
      TextSpeedSetSpeed(init.initMessageSpeed);
      TextSpeedSetMode(dialog, init.initMessageSpeedMod);
      break;
    }
    default:
      break;
  }
}

DialogSpec TextSpeedDialog() {
  DialogSpec dialog = SettingsDialog(kSysComTextSpeed);
  auto& c = dialog.controls;
  c.push_back(Control(0, DialogControlKind::kStatic, kSettingsFastLabel));
  // The value is ms per character, 10 to 100, so the low end on the left is the fast one.
  c.push_back(SettingsSlider(kTextSpeedSliderId, 10, 100, 10, MessageSpeed, true));
  c.push_back(Control(0, DialogControlKind::kStatic, kSettingsSlowLabel, true));
  c.push_back(Control(kTextSpeedNoWaitId, DialogControlKind::kCheck, kNoWaitCaption));
  c.push_back(Control(kTextSpeedByPageId, DialogControlKind::kCheck, kByPageCaption, true));
  DialogControl bar = Control(kTextSpeedBarId, DialogControlKind::kImage, "");
  bar.imageWidth = kBarWidth;
  bar.imageHeight = kBarHeight;
  bar.image.assign(static_cast<std::size_t>(kBarWidth * kBarHeight), kDialogFace);
  c.push_back(bar);
  AddSettingsButtons(dialog);
  return dialog;
}

// ---- Dialog 343: the window background

struct WindowBackWork {
  // The picture without any window background, made once per opening and never drawn on
  // afterwards.
  MemBlock base;
  // Scratch copy of the base that receives the background on each redraw.
  MemBlock drawn;
};
WindowBackWork BackWork;

// Elements 0 to 2 are red, green and blue, 3 is the alpha and 4 selects the drawing mode.
std::int32_t* WindowAttr() { return SystemSave.windowAttr; }

// Draws the image centred on a sample-sized picture at constant alpha 255.
void BlitCentred(std::uint32_t* destination, const std::uint32_t* pixels, int width, int height) {
  FullBlitRecord r{};
  r.dstPixels = destination;
  r.dstWidth = kWindowBackSampleWidth;
  r.dstHeight = kWindowBackSampleHeight;
  r.srcPixels = pixels;
  r.srcWidth = width;
  r.srcHeight = height;
  // An image larger than the sample gets a negative position, so its middle lands in the sample:
  // for a height of 480 this is (100 - 480) / 2 = -190.
  r.destY = (kWindowBackSampleHeight - height) / 2;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = 255;
  FullBlit((kWindowBackSampleWidth - width) / 2, r);
}

// Describes a full-height strip in one grey level. x1 and x2 are both inclusive, so equal values
// give a single column; callers needing a real colour overwrite red, green and blue.
FillRectRecord SampleFill(std::uint32_t* pixels, int x1, int x2, int colour, int alpha) {
  FillRectRecord r{};
  r.pixels = pixels;
  r.width = kWindowBackSampleWidth;
  r.height = kWindowBackSampleHeight;
  r.x1 = x1;
  r.x2 = x2;
  r.y1 = 0;
  r.y2 = kWindowBackSampleHeight - 1;
  r.red = r.green = r.blue = colour;
  r.clipX1 = r.clipY1 = r.clipX2 = r.clipY2 = -1;
  r.alpha = alpha;
  return r;
}

// The sample's base: the scenario's sample, else the middle of the screen as it is, else a grey
// ramp from black to nearly white.
void WindowBackMakeBase(std::uint32_t* base) {
  if (WindowBackSample.width > 0 && WindowBackSample.block.data != nullptr) {
    BlitCentred(base, WindowBackSample.block.As<std::uint32_t>(), WindowBackSample.width,
                WindowBackSample.height);
    return;
  }
  MemBlock capture;
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  CaptureScreen(capture, &pixels, &width, &height, 0, 0);
  if (pixels != nullptr) {
    BlitCentred(base, pixels, width, height);
    // The captured pixels belong to this block, so it is freed only after they have been copied
    // into the base.
    MemFree(capture);
    return;
  }
  // Opaque black goes down first because the ramp is white laid over it with rising alpha.
  FillRectColor(SampleFill(base, 0, kWindowBackSampleWidth - 1, 0, 255));
  for (int x = 0; x < kWindowBackSampleWidth; ++x) {
    // The step is 65536 / 300 = 218 in 8-bit fixed point: column 0 gets alpha 0, column 150 gets
    // 127 and column 299 gets 254, so the result stays within 255.
    FillRectColor(SampleFill(base, x, x, 255, (x * (65536 / kWindowBackSampleWidth)) >> 8));
  }
}

// The base under the background as the message windows draw it, into the picture inside its
// border.
void WindowBackSampleRedraw(DialogSpec& dialog) {
  // Without both work buffers the sample is skipped, yet the dialog's sliders and check box still
  // work.
  if (BackWork.base.data == nullptr || BackWork.drawn.data == nullptr) return;
  std::uint32_t* drawn = BackWork.drawn.As<std::uint32_t>();
  // Starting again from the base on each call keeps successive slider moves from piling up on one
  // another.
  std::memcpy(drawn, BackWork.base.data, kSamplePixels * 4);
  const std::int32_t* attr = WindowAttr();
  const int alpha = std::clamp(attr[3], 0, 255);
  // Exactly 1 lays the colour over the sample as a plain fill; any other value sends it through
  // the tone filter.
  if (attr[4] == 1) {
    FillRectRecord fill = SampleFill(drawn, 0, kWindowBackSampleWidth - 1, 0, alpha);
    fill.red = attr[0];
    fill.green = attr[1];
    fill.blue = attr[2];
    FillRectColor(fill);
  } else {
    FilterRectRecord filter{};
    filter.pixels = drawn;
    filter.width = kWindowBackSampleWidth;
    filter.height = kWindowBackSampleHeight;
    filter.y2 = kWindowBackSampleHeight - 1;
    filter.clipX1 = filter.clipY1 = filter.clipX2 = filter.clipY2 = -1;
    // Moves a colour of 0 to 255 into the range -255 to 0: 255 gives a tone of 0, and 100 gives
    // -155.
    filter.toneR = attr[0] - 255;
    filter.toneG = attr[1] - 255;
    filter.toneB = attr[2] - 255;
    filter.alpha = alpha;
    FilterRectInPlace(kWindowBackSampleWidth - 1, filter);
  }
  DialogControl& picture = Find(dialog, kWindowBackSampleId);
  for (int y = 0; y < kWindowBackSampleHeight; ++y) {
    // Copied row by row because the picture is two pixels wider than the sample. The +1 offsets
    // step over the border: with a width of 302, sample row 0 starts at index 303.
    std::memcpy(&picture.image[static_cast<std::size_t>((y + 1) * picture.imageWidth + 1)],
                drawn + y * kWindowBackSampleWidth, kWindowBackSampleWidth * 4);
  }
  ++picture.imageChanges;
}

// Sets the controls from the stored attributes without altering them; a value outside 0 to 255 is
// limited only on its slider.
void WindowBackShowAttr(DialogSpec& dialog) {
  for (int i = 0; i < 4; ++i) {
    DialogControl& slider = Find(dialog, kWindowBackFirstSliderId + i);
    slider.value = std::clamp(WindowAttr()[i], 0, 255);
  }
  Find(dialog, kWindowBackFilterId).value = WindowAttr()[4] & 1;
}

// Every change reaches the message windows at once.
void WindowBackDlgProc(DialogSpec& dialog, const DialogEvent& event) {
  if (event.kind != DialogEventKind::kChanged && event.kind != DialogEventKind::kPressed) return;
  const int id = event.id;
  if (id >= kWindowBackFirstSliderId && id < kWindowBackFirstSliderId + 4) {
    // The slider ids are consecutive in the order red, green, blue, alpha, so the distance from
    // the first one is the attribute index.
    WindowAttr()[id - kWindowBackFirstSliderId] = Find(dialog, id).value;
  } else if (id == kWindowBackFilterId) {
    WindowAttr()[4] = Find(dialog, id).value & 1;
  } else if (id == kSettingsDefaultsId && event.kind == DialogEventKind::kPressed) {
    std::copy(Gameexe.choices.windowAttr.begin(), Gameexe.choices.windowAttr.end(), WindowAttr());
    WindowBackShowAttr(dialog);
  } else {
    return;
  }
  WindowBackSampleRedraw(dialog);
}

// The picture holds the sample inside a one-pixel border; the work pictures live while the
// dialog is open.
void WindowBackDlgInit(DialogSpec& dialog) {
  // Both buffers must exist and the base must be filled before the redraw at the end, which
  // composes the first sample the dialog shows.
  MemAlloc(BackWork.base, kSamplePixels * 4, kWorkTag);
  MemAlloc(BackWork.drawn, kSamplePixels * 4, kWorkTag);
  if (BackWork.base.data != nullptr) WindowBackMakeBase(BackWork.base.As<std::uint32_t>());
  WindowBackShowAttr(dialog);
  WindowBackSampleRedraw(dialog);
}

void WindowBackDlgClose() {
  // A buffer is released by its handle, so one whose allocation gave no handle is passed over.
  if (BackWork.base.handle != 0) MemFree(BackWork.base);
  if (BackWork.drawn.handle != 0) MemFree(BackWork.drawn);
}

DialogSpec WindowBackDialog() {
  DialogSpec dialog = SettingsDialog(kSysComWindowBack);
  auto& c = dialog.controls;
  DialogControl picture = Control(kWindowBackSampleId, DialogControlKind::kImage, "");
  picture.imageWidth = kWindowBackSampleWidth + 2;
  picture.imageHeight = kWindowBackSampleHeight + 2;
  // The whole picture starts opaque black; redraws only write inside it, so the outermost pixels
  // remain as the border.
  picture.image.assign(static_cast<std::size_t>(picture.imageWidth * picture.imageHeight),
                       0xFF000000);
  c.push_back(picture);
  for (int i = 0; i < 4; ++i) {
    c.push_back(Control(0, DialogControlKind::kStatic, kWindowBackLabels[i]));
    // The alpha slider alone gets end labels, 0% before it and 100% after it, all on the same
    // line.
    if (i == 3) c.push_back(Control(0, DialogControlKind::kStatic, kZeroPercent, true));
    c.push_back(SettingsSlider(kWindowBackFirstSliderId + i, 0, 255, 16, 0, true));
    if (i == 3) c.push_back(Control(0, DialogControlKind::kStatic, kFullPercent, true));
  }
  c.push_back(Control(kWindowBackFilterId, DialogControlKind::kCheck, kFilterModeCaption));
  AddSettingsButtons(dialog);
  return dialog;
}

}  // namespace

void MsgSettingsDlgShow() {
  AutoWork.use = SystemSave.autoMode;
  // Integer division drops what the sliders cannot express: a base time of 1234 ms becomes 12 and
  // is stored as 1200 once the dialog is accepted.
  AutoWork.charTime = SystemSave.autoModeCharTime / 10;
  AutoWork.minTime = SystemSave.autoModeBaseTime / 100;
  AutoWork.koeSpeed = SystemSave.voiceSpeedUp[1];
  DialogSpec dialog = MsgSettingsDialog();
  AutoModeShowWork(dialog);
  // On a false return the stored settings keep their old values, and the edits in AutoWork are
  // overwritten at the next opening.
  if (!RunSettingsDialog(dialog, MsgSettingsDlgProc)) return;
  SystemSave.autoMode = AutoWork.use;
  SystemSave.autoModeCharTime = AutoWork.charTime * 10;
  SystemSave.autoModeBaseTime = AutoWork.minTime * 100;
  SystemSave.voiceSpeedUp[1] = AutoWork.koeSpeed;
}

// Must run after the dialog is built, since it reads the bar picture's size and sets the check
// boxes, and before the first tick, since the step finds the bar in PreviewModel.
void TextSpeedPreviewStart(DialogSpec& dialog) {
  TextSpeedPreview = {};
  TextSpeedPreview.last = platform::TimeGetTime();
  PreviewModel = {};
  DialogControlModel bar;
  bar.id = kTextSpeedBarId;
  const DialogControl& picture = Find(dialog, kTextSpeedBarId);
  bar.rect = {0, 0, picture.imageWidth, picture.imageHeight};
  PreviewModel.controls.push_back(bar);
  // No block count equals -1, so the first step paints even when the bar is still at 0 blocks.
  PreviewPainted = -1;
  TextSpeedSetSpeed(MessageSpeed);
  TextSpeedSetMode(dialog, MessageSpeedMode);
}

// Turns elapsed time into a block count, paints it, and starts a hold once the bar is full. While
// holding it returns early, so edits made meanwhile show only after the pause.
void TextSpeedPreviewStep(DialogSpec& dialog) {
  TextSpeedPreviewState& p = TextSpeedPreview;
  const std::uint32_t now = platform::TimeGetTime();
  if (p.holding) {
    // Unsigned subtraction keeps the interval right even when the millisecond clock wraps round to
    // 0.
    if (now - p.holdStart < kTextSpeedPreviewHoldMs) return;
    p.holding = false;
    p.elapsed = 0;
    // Resetting both elapsed and last leaves the pause out of the next cycle, which begins at zero
    // elapsed time.
    p.last = now;
    p.newCycle = true;
  }
  p.elapsed += now - p.last;
  p.last = now;
  // At 50 ms per character, 430 ms give 8 blocks and 1000 ms fill all 20. A speed of 0 counts as
  // full at once, which also avoids dividing by zero.
  std::uint32_t blocks = p.speed != 0 ? p.elapsed / p.speed : kTextSpeedPreviewBlocks;
  blocks = std::min<std::uint32_t>(blocks, kTextSpeedPreviewBlocks);
  p.blocks = p.noWait != 0 ? kTextSpeedPreviewBlocks : static_cast<int>(blocks);
  // After a hold, a timed bar is back at 0 blocks and is repainted because the count differs. With
  // no wait it goes from 20 to 20, so the clear request is what makes the new cycle paint.
  PaintPreview(Find(dialog, kTextSpeedBarId), p.newCycle && p.blocks > 0);
  p.newCycle = false;
  if (p.blocks == kTextSpeedPreviewBlocks) {
    p.holding = true;
    p.holdStart = now;
  }
}

void TextSpeedSetMode(DialogSpec& dialog, int mode) {
  // By page is a choice only where the game offers it.
  const bool pageOffered = Gameexe.tables.sysComPage != 0;
  TextSpeedPreview.noWait = mode == 1 || mode == 2;
  // Mode 2 without the page option falls back to plain no wait, so accepting the dialog then
  // stores mode 1.
  TextSpeedPreview.byPage = mode == 2 && pageOffered;
  Find(dialog, kTextSpeedNoWaitId).value = TextSpeedPreview.noWait;
  DialogControl& byPage = Find(dialog, kTextSpeedByPageId);
  byPage.value = TextSpeedPreview.byPage;
  byPage.visible = pageOffered;
  byPage.enabled = TextSpeedPreview.noWait != 0;
}

void TextSpeedSetSpeed(int speed) {
  TextSpeedPreview.speed = static_cast<std::uint32_t>(speed);
  TextSpeedPreview.elapsed = 0;
}

void TextSpeedPreviewStop() {
  const TextSpeedPreviewState& p = TextSpeedPreview;
  // No wait off gives 0 whatever the by-page box holds; with it on, by page chooses between 2 and
  // 1.
  MessageSpeedMode = p.noWait == 0 ? 0 : (p.byPage != 0 ? 2 : 1);
  SkipInputsChanged = 1;
  MessageSpeed = static_cast<int>(p.speed);
}

void TextSpeedDlgShow() {
  DialogSpec dialog = TextSpeedDialog();
  TextSpeedPreviewStart(dialog);
  if (RunSettingsDialog(dialog, TextSpeedDlgProc)) TextSpeedPreviewStop();
}

void WindowBackDlgShow() {
  DialogSpec dialog = WindowBackDialog();
  WindowBackDlgInit(dialog);
  // The result is not needed, since each edit already went into SystemSave; the buffers are freed
  // whichever way the dialog ends.
  RunSettingsDialog(dialog, WindowBackDlgProc);
  WindowBackDlgClose();
}

// The old sample is freed before the new image is read, so pixels must not point into
// WindowBackSample itself. Calling it with null pixels just removes the sample.
void WindowBackSampleMake(const uint32_t* pixels, int width, int height) {
  WindowBackSampleFree();
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  MemAlloc(WindowBackSample.block, kSamplePixels * 4, kSampleTag);
  if (WindowBackSample.block.data == nullptr) return;
  // The size is set only after the allocation succeeded, and it is that of the sample, not of the
  // source; WindowBackMakeBase therefore copies it at offset 0.
  WindowBackSample.width = kWindowBackSampleWidth;
  WindowBackSample.height = kWindowBackSampleHeight;
  BlitCentred(WindowBackSample.block.As<std::uint32_t>(), pixels, width, height);
}

void WindowBackSampleFree() {
  if (WindowBackSample.block.handle != 0) MemFree(WindowBackSample.block);
  // A width of 0 is what tells WindowBackMakeBase that there is no sample, so it is reset even
  // when nothing was allocated.
  WindowBackSample.width = WindowBackSample.height = 0;
}

}  // namespace sf

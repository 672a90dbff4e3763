// The buttons of a button choice each frame: their look from the choice wait's hovered and
// pressed item, the choice cursor on the hovered button, redraw marking and drawing.
#include <algorithm>
#include <cstdint>

#include "base/str_block.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/full_blit.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_fs.h"
#include "text/msg_win_draw.h"
#include "text/msg_win_hooks.h"
#include "text/msg_windows.h"
#include "text/screen_overlays.h"
#include "text/sel_btn.h"
#include "text/text_images.h"

namespace sf {

namespace {

constexpr int kDimBrightness = -50;
constexpr int kDimColour = 254;
constexpr int kDimHighlight = 2;
constexpr char kRenderAgainTag[] = "BTNSELSTRTMP";
// The window attribute's fill mode, which an image cannot take, and the blend of its tone mode.
constexpr int kAttrFillMode = 1;
constexpr int kScreenBlend = 4;

// The look of a state: pattern, dx, dy, alpha, brightness.
enum StateValue : int { kPattern = 0, kDx = 1, kDy = 2, kAlpha = 3, kBrightness = 4 };

std::uint8_t Alpha(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// The table index is not checked here: callers pass kDimColour or a number they have already held
// to 0..255.
void Tint(DisplayParams& disp, int colour) {
  const std::uint8_t* c = Gameexe.tables.colorTable[colour].component;
  disp.colourR = c[0];
  disp.colourG = c[1];
  disp.colourB = c[2];
  disp.colourAmount = 255;
}

// The state of a button from the hovered and pressed numbers.
int StateOf(const SelBtnButton& button, bool selecting, int hovered, int pressed) {
  // A nonzero kind wins over hover and press, so such a button keeps this look even under the
  // pointer.
  if (button.kind != 0) return kSelBtnDontSel;
  if (!selecting || button.number != hovered) return kSelBtnNormal;
  if (pressed == -1) return kSelBtnSelect;
  // A press that belongs to another button leaves the hovered one normal: with hovered 3 and
  // pressed 5, button 3 is normal here, and button 5 was already normal for not being hovered.
  return pressed == button.number ? kSelBtnPush : kSelBtnNormal;
}

// The background takes the image's place and is tinted by the player's window colour.
void SetBackDisp(SelBtnButton& button, bool dim) {
  const int* attr = SystemSave.windowAttr;
  const int mode = attr[4] == kAttrFillMode ? 0 : attr[4];
  int colour[4];
  // The image's alpha goes in and colour[3] comes out as the background's alpha, so the background
  // follows the button's fades. UpdateButton must therefore have filled imageDisp for this frame
  // first.
  ComputeAttrColor(attr[0], attr[1], attr[2], attr[3], button.imageDisp.alpha, mode,
                   dim ? kDimHighlight : 0, colour);
  DisplayParams& back = button.backDisp;
  // The whole copy brings the position, pattern and show flag, and has to come before the lines
  // below, which replace the image's brightness, tone and alpha. Dimming reaches the background
  // through the highlight argument above, not through brightness.
  back = button.imageDisp;
  back.brightness = 0;
  back.toneR = colour[0];
  back.toneG = colour[1];
  back.toneB = colour[2];
  back.alpha = Alpha(colour[3]);
  back.blendMode = attr[4] == 0 ? kScreenBlend : 0;
}

// a1 is the button's animated alpha and a2 the same alpha scaled by the state's look. A dimmed
// caption takes a1 and the fixed dim colour, and skips the state's brightness.
void SetCaptionDisp(SelBtnButton& button, const SelBtnConfig& config, int state, bool shown,
                    bool dim, int a1, int a2) {
  const int* look = config.states[state].values;
  DisplayParams& disp = button.captionDisp;
  // Mode 2 mirrors the horizontal offset only: 10 becomes -10, while the vertical one is used as
  // it stands.
  const int repX = config.mojiPosMod == 2 ? -config.mojiPosRep[0] : config.mojiPosRep[0];
  disp.show = shown ? 1 : 0;
  disp.alpha = Alpha(a1);
  disp.x = button.x + button.dx + look[kDx] + repX + button.captionX;
  disp.y = button.y + button.dy + look[kDy] + config.mojiPosRep[1] + button.captionY;
  // The display lives on from frame to frame, so last frame's tint and darkening must be cleared
  // before this state's are applied.
  disp.brightness = 0;
  disp.colourAmount = 0;
  if (dim) {
    Tint(disp, kDimColour);
    return;
  }
  const bool hovered = state == kSelBtnSelect || state == kSelBtnPush;
  // A select colour outside 0..255 means no tint; the hovered caption is then neither tinted nor
  // darkened.
  if (hovered && config.mojiSelectCol >= 0 && config.mojiSelectCol <= 255) {
    Tint(disp, config.mojiSelectCol);
  } else if (!hovered) {
    disp.brightness = -config.mojiDark;
  }
  // Added to the darkening, not put in its place: mojiDark 40 with a look brightness of 10 gives
  // -30 for a button that is not hovered.
  disp.brightness += look[kBrightness];
  disp.alpha = Alpha(a2);
}

// The choice cursor beside the hovered button: the button's own, the record's, or none.
void PlaceSelCursorOnButton(SelBtnRecord& record, const SelBtnButton& button,
                            const SelBtnConfig& config, int state, int a2) {
  // Below -1 the button defers to the record, while -1 itself means no cursor: -2 with a record
  // cursor of 3 gives 3, and with a negative record cursor gives -1.
  int cursor = button.cursorNo;
  if (cursor < -1) cursor = record.cursorNo < 0 ? -1 : record.cursorNo;
  // Showing and hiding run only when the wanted number differs from the current one, not on each
  // frame of a hover.
  if (cursor != SelCursor.image) {
    if (cursor == -1) {
      HideSelCursor();
    } else {
      ShowSelCursor(cursor, -1);
    }
  }
  // Leaving here keeps cursorPlacement at 1, so DrawSelBtn draws no cursor.
  if (SelCursor.image < 0 || SelCursor.image >= kTextCursors) return;
  const int* look = config.states[state].values;
  SelCursor.shown = 1;
  SelCursor.disp.x = config.selectCursorNo[1] + button.dx + look[kDx] + button.x;
  SelCursor.disp.y = config.selectCursorNo[2] + button.dy + look[kDy] + button.y;
  SelCursor.alpha = a2;
  SelCursor.disp.alpha = Alpha(a2);
  // 2 makes DrawSelBtn draw the cursor, and stops a later slot from placing it again, since
  // UpdateButton asks for 1.
  record.cursorPlacement = 2;
}

void UpdateButton(SelBtnRecord& record, int slot, bool dim, bool selecting, int hovered,
                  int pressed) {
  const SelBtnConfig& config = Gameexe.choices.selBtn[record.set];
  SelBtnButton& button = record.buttons[slot];
  const int state = StateOf(button, selecting, hovered, pressed);
  const int* look = config.states[state].values;
  const bool shown = button.present != 0 && button.visible != 0;
  const int a1 = button.alpha;
  // The look scales the animated alpha: 128 with a look alpha of 200 gives 25600 / 255 = 100.
  const int a2 = a1 * look[kAlpha] / 255;
  // Filled even when there is only a background, because SetBackDisp copies this display and
  // DrawSelBtn tests its show flag and alpha for both.
  if (record.imageSlot >= 0 || record.backSlot >= 0) {
    DisplayParams& disp = button.imageDisp;
    disp.show = shown ? 1 : 0;
    disp.pattern = look[kPattern];
    disp.x = button.x + button.dx + look[kDx];
    disp.y = button.y + button.dy + look[kDy];
    disp.brightness = dim ? kDimBrightness : look[kBrightness];
    disp.alpha = Alpha(dim ? a1 : a2);
  }
  if (record.backSlot >= 0) SetBackDisp(button, dim);
  if (button.text.data != nullptr && button.image.data == nullptr) {
    // The caption was dropped: rendered again from a copy, since the slot frees its own text.
    MemBlock text;
    StrDupToBlock(text, button.text.As<const char>(), kRenderAgainTag);
    if (text.data != nullptr) {
      SetUpSelBtnSlot(slot, button.cursorNo, button.kind, text.As<const char>(), button.number,
                      button.colour);
      MemFree(text);
    }
  }
  // Tested afresh, since the setup above may have just made the caption image; without one the
  // caption stays hidden, as UpdateSelBtn left it.
  if (button.text.data != nullptr && button.image.data != nullptr) {
    SetCaptionDisp(button, config, state, shown, dim, a1, a2);
  }
  if (button.number == hovered && record.cursorPlacement == 1 && selecting) {
    PlaceSelCursorOnButton(record, button, config, state, a2);
  }
}

bool ButtonsHidden() {
  return MsgWinEngine.windowsPutAway() != 0 || MsgWinEngine.fullScreenBacklogShown() != 0 ||
         MsgWinHiddenFlag != 0 ||
         (MsgWinEngine.specialCallActive() != 0 && MsgWinEngine.choicesHiddenForCall() != 0);
}

// The corners are inclusive: x 100 with width 50 covers 100 to 149. All four stay -1 when nothing
// would be drawn.
void SetCaptionRect(const SelBtnButton& button, DisplayParams& disp) {
  disp.drawnX1 = disp.drawnY1 = disp.drawnX2 = disp.drawnY2 = -1;
  if (disp.show == 0 || disp.alpha == 0 || button.image.data == nullptr) return;
  disp.drawnX1 = disp.x;
  disp.drawnY1 = disp.y;
  disp.drawnX2 = disp.x + button.width - 1;
  disp.drawnY2 = disp.y + button.height - 1;
}

// Draws the shadow or the text; both share the button's caption size, position and tint. A null
// plane is skipped.
void DrawCaptionPlane(const MemBlock& plane, const SelBtnButton& button,
                      const DisplayParams& disp) {
  if (plane.data == nullptr) return;
  FullBlitRecord r{};
  r.dstPixels = DrawSurface.pixels;
  r.dstWidth = DrawSurface.width;
  r.dstHeight = DrawSurface.height;
  r.srcPixels = plane.As<const std::uint32_t>();
  r.srcWidth = button.width;
  r.srcHeight = button.height;
  r.useSrcAlpha = 1;
  r.destY = disp.y;
  r.clipX1 = DrawClip.x1;
  r.clipY1 = DrawClip.y1;
  r.clipX2 = DrawClip.x2;
  r.clipY2 = DrawClip.y2;
  r.colourR = disp.colourR;
  r.colourG = disp.colourG;
  r.colourB = disp.colourB;
  r.colourAmount = disp.colourAmount;
  r.brightness = disp.brightness;
  r.alpha = disp.alpha;
  FullBlit(disp.x, r);
}

}  // namespace

// Meaningful only after UpdateSelBtn has run for the frame, since that resets the placement.
int SelBtnPlacedSelCursor() { return SelBtnLive.cursorPlacement == 2 ? 1 : 0; }

// cursorPlacement starts each frame at 0, goes to 1 when no selection window is active and the
// buttons may claim the cursor, and to 2 once a hovered button has placed it.
void UpdateSelBtn() {
  SelBtnRecord& record = SelBtnLive;
  record.cursorPlacement = 0;
  if (MsgWinEngine.activeSelWindow() == -1) {
    SelCursor.shown = 0;
    record.cursorPlacement = 1;
  }
  // Cleared before the early returns below, so that buttons hidden this frame are neither drawn
  // nor left marked as shown.
  for (SelBtnButton& button : record.buttons) {
    button.imageDisp.show = 0;
    button.captionDisp.show = 0;
  }
  if (record.set < 0 || ButtonsHidden()) return;
  const bool dim = MsgWinEngine.inBacklog() != 0;
  if (dim && MsgWinEngine.backlogDistance() != 0) return;
  const int wait = MsgWinEngine.btnChoiceWait();
  int hovered = -1, pressed = -1;
  if (wait != 0) {
    // After a decision the chosen button stands in for the hovered one with nothing pressed, so it
    // keeps the select look while the wait is nonzero, wherever the pointer goes.
    if (record.decidedNumber != -1) {
      hovered = record.decidedNumber;
    } else {
      MsgWinEngine.selHoveredPressed(&hovered, &pressed);
    }
  }
  // With any other wait value and no decision, the hovered number is still read but changes
  // neither the looks nor the cursor.
  const bool selecting = wait == 1 || record.decidedNumber != -1;
  for (int slot = 0; slot < kSelBtnSlots; ++slot) {
    if (record.buttons[slot].number != -1) {
      UpdateButton(record, slot, dim, selecting, hovered, pressed);
    }
  }
}

void MarkSelBtnRedraw() {
  SelBtnRecord& record = SelBtnLive;
  // The image gives the button's extent; the background gives it only when there is no image.
  const int imageSlot = record.imageSlot >= 0 ? record.imageSlot : record.backSlot;
  for (SelBtnButton& button : record.buttons) {
    if (record.set >= 0 && button.number != -1) {
      DisplayParams& disp = button.imageDisp;
      disp.drawnX1 = disp.drawnY1 = disp.drawnX2 = disp.drawnY2 = -1;
      if (disp.show != 0 && disp.alpha != 0 && imageSlot >= 0) {
        G00FsCalcRect(imageSlot, &disp, nullptr);
      }
      SetCaptionRect(button, button.captionDisp);
    }
    // Done for empty slots too, so that a button removed since the last frame still has its
    // previous display taken into account.
    DisplayParamsInvalidate(&button.imageDisp, &button.imageDispPrevious, nullptr, nullptr);
    DisplayParamsInvalidate(&button.captionDisp, &button.captionDispPrevious, nullptr, nullptr);
  }
}

// Within a button the order is background, image, shadow, text, each over the one before. The
// cursor comes after the whole loop, so no button covers it.
void DrawSelBtn() {
  SelBtnRecord& record = SelBtnLive;
  if (record.set < 0) return;
  for (const SelBtnButton& button : record.buttons) {
    if (button.number == -1) continue;
    if (button.imageDisp.show != 0 && button.imageDisp.alpha != 0) {
      if (record.backSlot >= 0) G00FsDraw(record.backSlot, &button.backDisp);
      if (record.imageSlot >= 0) G00FsDraw(record.imageSlot, &button.imageDisp);
    }
    const DisplayParams& caption = button.captionDisp;
    if (caption.show != 0 && caption.alpha != 0 && button.image.data != nullptr) {
      DrawCaptionPlane(button.shadow, button, caption);
      DrawCaptionPlane(button.image, button, caption);
    }
  }
  if (record.cursorPlacement == 2 && IsTextCursorLoaded(SelCursor.image) != 0) {
    G00Draw(&TextCursorImage[SelCursor.image].image, &SelCursor.disp, 0, -1, 0, 0);
  }
}

// Belongs after MarkSelBtnRedraw, which still needs the displays of the frame before; these copies
// become the previous ones for the next frame.
void CommitSelBtnRedraw() {
  for (SelBtnButton& button : SelBtnLive.buttons) {
    DisplayParamsCopy(&button.imageDisp, &button.imageDispPrevious, nullptr, nullptr);
    DisplayParamsCopy(&button.captionDisp, &button.captionDispPrevious, nullptr, nullptr);
  }
}

}  // namespace sf

// Button choices: the items of a choice shown as up to 16 buttons placed on the screen, each a
// button image (its pattern chosen by the button's state), a tinted background image and a
// caption rendered from the item's text, as a "#SELBTN." set configures them. The live record is
// built from the choice's list, laid out, given its look every frame from the choice wait's
// hovered and pressed item, marked, drawn, opened and closed; a second record keeps the live one
// across a special call.
#pragma once

#include "base/anim_value.h"
#include "base/memory.h"
#include "graphics/display_params.h"

namespace sf {

constexpr int kSelBtnSlots = 16;

// The set's three animations, in the order of its keys.
enum SelBtnAnmCode : int { kSelBtnOpenAnm = 0, kSelBtnSelectAnm = 1, kSelBtnCloseAnm = 2 };

// The four looks of a button, in the order of the set's state keys.
enum SelBtnStateCode : int {
  kSelBtnNormal = 0,
  kSelBtnSelect = 1,  // hovered
  kSelBtnPush = 2,    // hovered and pressed
  kSelBtnDontSel = 3,
};

struct SelBtnButton {
  int number = -1;   // the item's number; -1 an empty slot
  int kind = 2;      // 0 selectable, 1 shown but not selectable, 2 an empty slot
  int cursorNo = 0;  // 0..31, -1 none, another negative value the record's
  MemBlock text;     // "BTNSELSTR"
  MemBlock image;    // width x height pixels, "BTNSELSTRMEM"
  MemBlock shadow;   // the same size, "BTNSELSTRSHADOWMEM"; only when a shadow is drawn
  int width = 0;
  int height = 0;
  int colour = 0;  // ColorTable entry of the caption
  int x = 0;       // the slot's position
  int y = 0;
  int captionX = 0;  // the caption's place inside the cell
  int captionY = 0;
  int rect[4] = {};  // x1, y1, x2, y2 on the screen, inclusive
  AnimValue alphaAnim = {};
  AnimValue angleX = {};  // 0 to 89, the horizontal and the vertical movement
  AnimValue angleY = {};
  int started = 0;
  int delay = 0;     // ms into the animation
  int duration = 0;  // ms
  int present = 0;
  int alpha = 255;
  int dx = 0;  // the displacement now, where it started and where it goes
  int dy = 0;
  int startX = 0;
  int startY = 0;
  int targetX = 0;
  int targetY = 0;
  int visible = 1;  // 0 hides a button that was not chosen once a decision animation ran
  DisplayParams imageDisp = {};
  DisplayParams imageDispPrevious = {};
  DisplayParams captionDisp = {};
  DisplayParams captionDispPrevious = {};
  DisplayParams backDisp = {};
};

struct SelBtnRecord {
  int set = -1;  // -1 empty; else the "#SELBTN." set 0..31
  int x = -1;    // the first slot's requested position; -1, -1 the set's
  int y = -1;
  int cursorNo = -2;  // the choice cursor of the whole choice; -2 none
  int openRequested = 0;
  int openShown = 0;
  int freeAfterClose = 0;
  int decidedNumber = -1;
  int decided = 0;
  int animType = -1;        // -1 none; 0..8 an open; 1000 + type a close; 1..3 a decision
  int cursorPlacement = 0;  // 0 no choice cursor this frame, 1 it may be placed, 2 it was
  int imageSlot = -1;       // G00 file-system slots, -1 none
  int backSlot = -1;
  int cellWidth = 0;  // of the button image, else the background image; 0 with neither
  int cellHeight = 0;
  int animStart = 0;  // AnimClock
  SelBtnButton buttons[kSelBtnSlots];
};

// The live record, and the one that keeps it across a special call.
extern SelBtnRecord SelBtnLive;
extern SelBtnRecord SelBtnKept;

// Empties the record (set -1, every slot empty; the display records keep their change counts).
void ResetSelBtnRecord(SelBtnRecord& record);
// Releases the record's image references and caption blocks, then empties it.
void FreeSelBtnRecord(SelBtnRecord& record);
// The live record freed: the first step of a special call's push, after it was kept.
void FreeSelBtn();
// dst (freed first) becomes a copy of src with its own caption texts and image references; its
// captions render again when next shown.
void CopySelBtnRecord(SelBtnRecord& dst, const SelBtnRecord& src);
// The live record kept across a special call, and put back from the kept one (which is freed).
void SetAsideSelBtnRecord();
void PutBackSelBtnRecord();

// The set's NAME and BACK images as g00 files: 2 none configured, 1 found, 0 missing (the name
// copied to nameOut when given).
int CheckSelBtnNameFile(int set, char* nameOut);
int CheckSelBtnBackFile(int set, char* nameOut);
// Loads the set's images into the live record; a missing one is reported once per set per run.
void LoadSelBtnImages(int set);

// Building the live record: configured for a set (outside 0..31: 0) and a position (-1, -1: the
// set's); a slot given its item (slots outside 0..15 are ignored); the slots laid out; the slot
// of an item number (-1 none).
void ConfigureSelBtn(int set, int x, int y);
void SetUpSelBtnSlot(int slot, int cursorNo, int kind, const char* text, int number, int colour);
void LayoutSelBtns();
int FindSelBtnSlot(int number);
// The rendered captions dropped; the next frame renders them again (a text setting changed).
void DiscardSelBtnTextImages();

// The live record holds a choice (it has a set).
int IsSelBtnLive();
// The choice cursor was placed by the buttons this frame.
int SelBtnPlacedSelCursor();

// The buttons' open and close: started by the frame's window update when the record's request
// changed (1 when it started one, with the set's OPEN_ANM or CLOSE_ANM, or at once while
// animations are made instant); started with a time, a direction and a type 1 to 8 (others, and
// any while skipping, end at the first step); stepped in MESSWIND_ANM (1 while it runs, finish
// ends it at once); whether one runs.
int UpdateSelBtnOpenClose();
void StartSelBtnOpenCloseAnime(int ms, int opening, int type);
int StepSelBtnOpenCloseAnime(int finish);
// Inline: the main loop asks through IsMsgWinAnimating at every command.
inline int IsSelBtnAnimating() {
  const SelBtnRecord& record = SelBtnLive;
  return record.set >= 0 && (record.openRequested != record.openShown || record.animType != -1) ? 1
                                                                                                : 0;
}
// The offset a slide of type 2 to 5 (from above, below, the left, the right) starts an opening
// button at, 0 on an axis where the button lies beyond that edge; an opening button starts at the
// offset and goes to 0, a closing one goes from where it is to the offset.
void GetSelBtnSlideOffset(const SelBtnButton& button, int type, int* dx, int* dy);
void SetSelBtnSlideOffset(SelBtnButton& button, int dx, int dy, int opening);
// The windows' close-all, saved close and reopen take the buttons with them over ms; 1 when
// something started.
int CloseSelBtnWithWindows(int ms, int kind);
int ReopenSelBtnWithWindows(int ms, int kind);

// The decision: whether the live record's set has a SELECT_ANM; its start (type 1 fades the other
// buttons, 2 fades them toward the decided one, 3 hides them at once; while skipping nothing runs)
// and its step in BTNSELDESIDE_ANM (1 while it runs; finish ends it at once), which leaves the
// other buttons hidden.
int SelBtnHasDecideAnime();
void StartSelBtnDecideAnime(int type, int ms);
int StepSelBtnDecideAnime(int finish);

}  // namespace sf

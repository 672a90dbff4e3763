// The system buttons: a panel of up to 16 image buttons over the game picture (move and erase
// the windows, the backlog and its paging, read skip, auto mode, voice replay and eight extra
// buttons) in the look of the set the player's window frame chooses. The panel fades with the
// message windows and with the scenario's SYSBTN_OPEN / SYSBTN_CLOSE, may slide away while the
// mouse is elsewhere, and answers the hit test of the wait-state input, which acts on the clicks.
#pragma once

#include "interpreter/saves/sys_menu_records.h"

namespace sf {

constexpr int kSysBtnButtonCount = 16;

// The boxes that told of a missing extra-button image outside debug mode this run; never reset,
// and no more boxes once there were kSysBtnExBoxLimit.
constexpr int kSysBtnExBoxLimit = 6;
extern int SysBtnExBoxCount;

// At each game start: the switches copied, no set, every image slot empty, the window fade open
// and the scenario's fade closed (the scenario opens the panel with SYSBTN_OPEN).
void SysBtnInit();
// Lets go of every image of the current set; then no set is current.
void SysBtnFreeSet();
// Makes set (0..7) current, loading its images and reporting missing files; nothing when it is
// current already. A set without a panel image is not loaded: nothing is drawn or hit.
void SysBtnLoadSet(int set);

// Per frame, from the render: the wanted set, both fades, the slide, visibility and clicks.
void SysBtnUpdate();
// From the composition: each button's image, place and look, with the changes marked for
// redrawing; the panel and buttons drawn; the frame's records committed.
void SysBtnUpdateButtons();
void SysBtnDraw();
void SysBtnCommit();

// 1 while the panel is shown (bank 0 is then not presented directly).
int IsSysBtnPanelShown();
// 1 while the panel is shown, for the input that searches its buttons.
int IsSysBtnShown();
// The current set (0 to 7), -1 none.
int SysBtnCurrentSet();
// 1 when the mouse is on button id's box (edges included) of a loaded, clickable set; the box
// stays at the panel's unmoved place while the panel slides.
int SysBtnHitTest(int id);

// The fade that follows the message windows (direction 0 when they close, 1 when they reopen;
// mode is their animation value, 0 and -1 immediate). 1 when a visible fade runs.
int SysBtnStartOpenClose(int direction, int mode);
// 1 while that fade runs.
int IsSysBtnFading();
// The scenario's fade (SYSBTN_OPEN 1, SYSBTN_CLOSE 0) over duration ms; a duration of 0 or less
// or mode -1 is immediate. The screen capture with system buttons calls (0, -1, 0).
void WindowExBtnStartOpenClose(int direction, int mode, int duration);

// The start-up check of set s's images: the panel ("NAME=", also as a pdt), the common button
// image ("BTN="), named image k (0..9) and extra button n's image m. 1 for a set above 7 and for
// a found file, 2 for an empty name, 0 when missing (the name copied to nameOut when given).
int SysBtnFileExists(int set, char* nameOut);
int SysBtnBtnFileExists(int set, char* nameOut);
int SysBtnNamedFileExists(int set, int image, char* nameOut);
int SysBtnExFileExists(int set, int extra, int image, char* nameOut);

}  // namespace sf

// The system command menu as the interpreter sees it. Not built yet: the switch is plain data,
// the functions are stand-ins.
#pragma once

#include <cstdint>

namespace sf {

// 1 while the player may open the system menu.
extern int SystemMenuSwitch;

// Opens the right-click system popup.
void SysComShowPopup(int argument);
// The slot list of the save (0) or load (1) menu: the chosen slot, or a number outside 0 to 256
// when the player chose none.
int SaveSlotPopup(int load);

// The system buttons: whether they are shown, the set shown (0 to 7), and whether the mouse is on
// button id of that set.
int IsSysBtnShown();
int SysBtnCurrentSet();
int SysBtnHitTest(int id);
// Starts the opening (open 1) or closing fade of the window extra buttons over time ms. Not built
// yet.
void WindowExBtnStartOpenClose(int open, int time);
// The system menu asked to hide the message windows.
extern int SysComHideWinRequest;

// The system command menu's 32 commands as the scenario reaches them. Not built yet.
// The state of command n: 0 off, 1 selectable, 2 greyed; 0 outside 0..31.
int SysComGetState(int n);
// The value of a valued command; -1 for the others and outside 0..31.
int SysComGetValue(int n);
// Runs command n with value inside the modal frame; with onlySelectable, only when its state is 1.
void SysComExecute(int n, int value, int onlySelectable);
// Command 12: the player's window frame 0..7, the frames of every window reloaded.
void SysComSetWindowFrame(int frame);
// Refill the menu bar's game popup and settings popup (greyed while the scenario's switch is off).
void SysComFillWindowMenu();
void SysComFillWindowSettingsMenu();
// The movie-method dialog (askMode 1 from the movie player; 1 when the player cancelled there)
// and the MMX setting dialog, both modal over the main window.
int MovieMethodDlgShow(int askMode);
// The failed-movie dialog, asked before a movie when the last one did not end: 1 for "do not
// play", 0 for "change the method". Not built yet: a stand-in.
int MovieFailedDlgShow();
int MmxDlgShow();

// The window-background sample of the settings dialog, made from an image at an EX call.
extern int WindowBackDialogFlag;
void WindowBackSampleMake(const uint32_t* pixels, int width, int height);
void WindowBackSampleFree();

}  // namespace sf

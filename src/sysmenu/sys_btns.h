// The system buttons: the panel of buttons over the game picture. Not built yet: the compositor's
// calls are stand-ins.
#pragma once

namespace sf {

// Per-frame update of the buttons.
void SysBtnUpdate();
// 1 while the panel is shown (bank 0 is then not presented directly).
int IsSysBtnPanelShown();
void MarkSysBtnRedraw();
void DrawSysBtns();
void CommitSysBtnRedraw();
// The panel's fade out (open 0) or in (open 1) that closing and reopening every message window
// starts, and whether it still runs.
void SysBtnStartOpenClose(int open);
int IsSysBtnFading();
// Over a game: the system-button state reset (no set, hidden, 16 button records, animations) at
// its start; its images released at its end.
void SysBtnInit();
void SysBtnFree();
// The files of system-button set s for the start-up report: its image, its button image, named
// button b (0 to 9) and extra button m of group k; 2 none configured, 1 found, 0 missing with the
// name copied to nameOut.
int CheckSysBtnFile(int set, char* nameOut);
int CheckSysBtnBtnFile(int set, char* nameOut);
int CheckSysBtnNamedBtnFile(int set, int button, char* nameOut);
int CheckSysBtnExBtnFile(int set, int group, int button, char* nameOut);

}  // namespace sf

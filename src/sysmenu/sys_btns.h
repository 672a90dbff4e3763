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

}  // namespace sf

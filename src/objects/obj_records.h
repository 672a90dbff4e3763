// The graphic objects' records over a game: the two sides' object records, their snapshot
// copies, the button-object groups, the ANM cache and the weather wind. Not built yet: every
// function here is a stand-in.
#pragma once

namespace sf {

// Every object record and work record of a side (0 front, 1 back) constructed at the game's
// start; cleared at its release (texts and child memory freed).
void InitObjSide(int side);
void ClearObjSide(int side);
// The object snapshot copies emptied, respectively released.
void InitObjSnapshot();
void FreeObjSnapshot();
// No current button-object group and all ten group records cleared.
void InitBtnObjGroups();
// The 256 ANM cache slots reset, respectively released (reference counts, frame blocks).
void AnmCacheInit();
void AnmCacheFreeAll();
// The two wind-sway generators of the weather effect restarted from their configuration.
void WeatherWindReset();
// Non-zero while any object animation or motion runs.
int IsAnyObjAnimating();
// The laid-out text images of every object freed, so that they are built again.
void ReleaseObjTextImages();

}  // namespace sf

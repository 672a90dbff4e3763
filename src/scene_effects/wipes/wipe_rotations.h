// The transitions 260 to 270, in which one picture turns and scales about a pivot over the
// other: it spins in or out while growing or shrinking (260 to 264; 262 zooms into the old
// picture and out of the new one in two phases), tips in or out about an axis (265 to 268) or
// swings about a corner (269, 270). The set-up runs once from WipeSetupByType; the drawers draw
// within the clip they are given.
#pragma once

namespace sf {

void WipeSetupRotation();
void WipeSetupRotationSecond();

// 260, 263, 265, 267, 269: the new picture turns over the old one; 261, 264, 266, 268, 270: the
// old one over the new one; 262: the old picture, then the new one, alone.
void WipeDrawRotationIn(int x1, int y1, int x2, int y2);
void WipeDrawRotationOut(int x1, int y1, int x2, int y2);
void WipeDrawRotationThrough(int x1, int y1, int x2, int y2);

}  // namespace sf

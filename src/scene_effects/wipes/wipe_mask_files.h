// The mask-file transitions: the new picture revealed through a mask the game's artists drew,
// named by an entry of the configuration's "#MASK." table. 900 to 903 tile the mask with the
// rising reveal offset (902 and 903 as a raw pattern while the picture fades in); 910 spins and
// zooms the mask every frame into a smaller zoom mask that the frame tiles as its alpha. The
// frames are WipeDrawBlend's.
#pragma once

namespace sf {

// 900 to 903: the mask of entry E3, inverted when E1 is 1, softness E2, tiled from the
// destination point (900, 902) or from (E4, E5) (901, 903). A missing entry is reported (debug
// mode) and the transition runs as the fade 50.
void WipeSetupMaskFile();
// 910: the mask of entry E2 turned E4 whole turns while it grows from 0 to E3 per cent (shrinks,
// when E1 is 1 and the mask is inverted), drawn into a zoom mask of the rectangle's size divided
// by E5 (1..64) that the frame repeats.
void WipeSetupMaskFileZoom();
// Before each frame of 910: the zoom mask cleared and the whole mask drawn into it, centre on
// centre, at the frame's angle and zoom. Nothing unless the mask and the zoom mask have pixels.
void WipePrepareMaskZoom();

}  // namespace sf

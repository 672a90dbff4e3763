// The transitions in which a picture is scaled: the rectangle zooms (160 to 166: a picture grows
// out of or shrinks into an anchor, or is magnified toward it), the perspective zooms (185 to
// 187: the zoom blit's mosaic curve) and the double zooms (300 to 303: both pictures scaled at
// once toward two anchors). Each set-up runs once from WipeSetupByType; 162 and 187 have a
// second phase; each drawer draws within the clip it is given.
#pragma once

namespace sf {

// The anchor rectangle of kind 0..11 in the transition rectangle; kind 11 is the point (E3, E4)
// clamped into it (written back into E3 and E4); any other kind is the whole rectangle with its
// corners exchanged.
void WipeZoomAnchor(int kind, int& x1, int& y1, int& x2, int& y2);

void WipeSetupRectZoom();
void WipeSetupRectZoomSecond();
void WipeSetupPerspectiveZoom();
void WipeSetupPerspectiveZoomSecond();
void WipeSetupDoubleZoom();

void WipeDrawRectZoom(int x1, int y1, int x2, int y2);
void WipeDrawPerspectiveZoom(int x1, int y1, int x2, int y2);
void WipeDrawDoubleZoom(int x1, int y1, int x2, int y2);

}  // namespace sf

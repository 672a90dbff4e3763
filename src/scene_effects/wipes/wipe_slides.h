// The transitions in which whole pictures or halves of them move: the slides (15 to 18, 20, 21:
// the new picture enters from an edge while the old one leaves, stays or is squeezed), the strip
// slides (34 to 39: interleaved strips of one picture enter or leave from opposite sides) and
// the splits (112 to 119: both pictures cut in two halves that open or close like doors). Each
// set-up runs once from WipeSetupByType; each drawer draws within the clip it is given.
#pragma once

namespace sf {

// The quartic slowing-down value from start to end at progress t of time: end once t reaches
// the time, or when start and end are equal or the time is 0 or less; rounded half away from 0.
int WipeQuarticSlowDown(int start, int end, int t, int time);

void WipeSetupSlide();
void WipeSetupStripSlide();
void WipeSetupSplit();

void WipeDrawSlide(int x1, int y1, int x2, int y2);
// 34, 36 and 38: the new picture's strips enter; 35, 37 and 39: the old picture's leave.
void WipeDrawStripsIn(int x1, int y1, int x2, int y2);
void WipeDrawStripsOut(int x1, int y1, int x2, int y2);
void WipeDrawSplit(int x1, int y1, int x2, int y2);

}  // namespace sf

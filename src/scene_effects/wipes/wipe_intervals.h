// The interval transitions (200 to 204, 220 to 224, 230 to 234, 240 to 244): the picture is cut
// into strips, each swept by its own front that starts after a strip's delay (random, a ramp or
// an interleaved ramp), so the new picture arrives along a ragged edge. The tens choose what
// happens behind the front (revealed, sliding in, sliding back out, pushing the old picture),
// the last digit the sweep (one way, alternating strips, two halves toward or away from the
// middle). The set-up runs once from WipeSetupByType; the drawer draws within its clip.
#pragma once

namespace sf {

void WipeSetupStrips();
void WipeDrawIntervals(int x1, int y1, int x2, int y2);

}  // namespace sf

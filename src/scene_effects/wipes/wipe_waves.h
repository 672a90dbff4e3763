// The transitions that break a picture into bands or blocks: the waves (170, 171, 194 to 197:
// rows or columns displaced along a running sine wave whose strength rises or falls while the
// picture fades; 170 and 171 in two phases over black) and the block spreads (190, 191: blocks
// that come together or fly apart from the middle). The set-ups run once from WipeSetupByType;
// the drawers draw within the clip they are given.
#pragma once

namespace sf {

// The divisor of the wave's strength for slot 5's value: its staircase, at least 100.
int WipeWaveDivisor(int value);
// The spread of the blocks at step s: the gap between neighbouring blocks.
int WipeBlockGap(int step);

void WipeSetupWave();
void WipeSetupWaveSecond();
void WipeSetupBlocks();

void WipeDrawWave(int x1, int y1, int x2, int y2);
void WipeDrawBlocks(int x1, int y1, int x2, int y2);

}  // namespace sf

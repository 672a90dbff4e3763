#include "graphics/tone_curve.h"

namespace sf {

// Stand-in: the tone-curve file fills the entries.
void ToneCurveGetTables(int, const uint8_t** red, const uint8_t** green, const uint8_t** blue,
                        int* saturation) {
  *red = nullptr;
  *green = nullptr;
  *blue = nullptr;
  *saturation = 0;
}

// Stand-in: the tone pixel operations fill it.
void ApplyTonePixels(uint8_t*, int, int, const uint8_t*, const uint8_t*, const uint8_t*, int, int,
                     int) {}

}  // namespace sf

/*
 * Works out the size of a save thumbnail from the screen size and the configured thumbnail type.
 */
#include "interpreter/thumbnails.h"

#include <algorithm>

#include "config/gameexe_config.h"

namespace sf {

void LoadThumbnailTable() {}
void FreeThumbnailTable() {}

int ThumbnailRequest = 0;

void CaptureThumbnail() {}        // Stand-in: save thumbnails
void ForgetThumbnailCapture() {}  // Stand-in: save thumbnails

bool GetThumbnailSize(int* width, int* height) {
  const int screenWidth = Gameexe.early.screenWidth;
  const int screenHeight = Gameexe.early.screenHeight;
  const auto& [type, wanted, wantedHeight] = Gameexe.program.saveThumbnail;
  int w = 0;
  int h = 0;
  switch (type) {
    case 1:
    case 2:
    case 3:
      // Types 1, 2 and 3 shift by 3, 2 and 1, giving an eighth, a quarter and a half of each side:
      // type 2 on a 1280x720 screen gives 320x180.
      w = screenWidth >> (4 - type);
      h = screenHeight >> (4 - type);
      break;
    case 4:
      w = screenWidth;
      h = screenHeight;
      break;
    case 5:
      if (wanted <= 0 || wantedHeight <= 0) return false;
      // The sides are clamped separately, so the aspect ratio can change: 1000x300 wanted on an
      // 800x600 screen gives 800x300.
      w = std::min(wanted, screenWidth);
      h = std::min(wantedHeight, screenHeight);
      break;
    default:
      return false;
  }
  // Either pointer may be null; a false return has written neither.
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return true;
}

SaveThumbnail PrepareSaveThumbnail() { return {}; }  // Stand-in: save thumbnails

void FinishSaveThumbnail(int) {}  // Stand-in: save thumbnails

}  // namespace sf

/*
 * Keeps a table of text cursor images, loaded from the names in the settings and cut into cells.
 * LoadTextCursors fills each entry and hands it to CutTextCursorImage, which settles the final
 * cell size and count. An entry whose block has no handle counts as not loaded, so readers ask
 * IsTextCursorLoaded first.
 */
#include "text/text_images.h"

#include <algorithm>

#include "base/debug_mode.h"
#include "base/file_error_box.h"
#include "base/format.h"
#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/g00_draw.h"
#include "graphics/g00_image.h"

namespace sf {

TextCursorImageRecord TextCursorImage[kTextCursors];

namespace {

// "カーソルのファイルが見つかりません。\n<Gameexe.ini>\n#CURSOR.%03d.NAME=\"%s\""
constexpr char kCursorMissing[] =
    "\x83J\x81[\x83\\\x83\x8B\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B\n<Gameexe.ini>\n#CURSOR.%03d.NAME=\"%s\"";

bool ValidCursor(int n) { return n >= 0 && n < kTextCursors; }

}  // namespace

int CheckTextCursorFile(int n, char* nameOut) {
  if (!ValidCursor(n)) return 2;
  return ImageFileCheck(Gameexe.program.textCursors[n].name, nameOut);
}

void LoadTextCursors() {
  for (int n = 0; n < kTextCursors; ++n) {
    TextCursorImageRecord& entry = TextCursorImage[n];
    // Freed before the entry is cleared, which would lose the block; this also lets the load be
    // run again.
    MemFree(entry.image.block);
    entry = {};
    const TextCursorSetting& setting = Gameexe.program.textCursors[n];
    if (setting.name[0] == '\0') continue;
    if (CheckTextCursorFile(n, nullptr) == 0) {
      if (DebugModeFlag == 0) {
        FormatString(SharedTextBuffer, kCursorMissing, n, setting.name);
        ShowFileErrorBox();
      }
      continue;
    }
    ImageLoadByName(setting.name, &entry.image, nullptr, -1, false, true, false, false, false);
    // A failed load leaves the size, count and speed at zero.
    if (entry.image.block.handle == 0) continue;
    entry.count = setting.frameCount;
    entry.width = setting.width;
    entry.height = setting.height;
    entry.speed = setting.speed;
    CutTextCursorImage(entry);
  }
}

void FreeTextCursors() {
  for (TextCursorImageRecord& entry : TextCursorImage) {
    MemFree(entry.image.block);
    entry = {};
  }
}

void CutTextCursorImage(TextCursorImageRecord& entry) {
  G00Image& image = entry.image;
  if (image.block.handle == 0) {
    entry.count = entry.width = entry.height = 0;
    return;
  }
  // At least 1, so that a zero size in the settings cannot divide by zero.
  const int cellWidth = std::max(entry.width, 1), cellHeight = std::max(entry.height, 1);
  const int across = image.width / cellWidth, down = image.height / cellHeight;
  // Cells run along the direction that holds more of them: a 320x32 image with 32x32 cells has 10
  // across and 1 down, so it is cut rightward and a count of 16 becomes 10.
  const bool rightward = across >= down;
  // No more cells than the image holds in the chosen direction.
  const int fits = std::max(rightward ? across : down, 1);
  const int count = std::clamp(entry.count, 1, fits);
  G00CutIntoCells(&image, 0, count, 0, 0, cellWidth, cellHeight, 0, 0, rightward ? 1 : 0);
  // The entry takes the size and count the cut really produced; an image that is not in parts
  // becomes a single frame of its full size.
  if (image.type == kG00ImageParts) {
    G00ImageGetCellSize(&image, 0, &entry.width, &entry.height);
    entry.count = G00ImageGetPatternCount(&image);
  } else {
    entry.width = image.width;
    entry.height = image.height;
    entry.count = 1;
  }
}

int IsTextCursorLoaded(int n) {
  return ValidCursor(n) && TextCursorImage[n].image.block.handle != 0 ? 1 : 0;
}

void ResetCursorDisplay(DisplayParams& display) { DisplayParamsReset(&display, 0, nullptr); }

}  // namespace sf

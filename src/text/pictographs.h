// Pictographs: the small pictures a text names by the reference "＃" "Ａ"/"Ｂ" d1 d2 and that stand
// in a line like a character. Up to eight configured images, each a strip of square cells of one
// size; a pictograph comes from the image whose cell size fits the text size best, scaled to it,
// with the same shadow or outline as text.
#pragma once

#include <cstdint>

#include "config/gameexe_program.h"
#include "graphics/g00_image.h"

namespace sf {

constexpr int kEmojiCount = kPictographFiles;

// An image of "#E_MOJI." n, cut at load into cells of height x height pixels.
struct EmojiImage {
  char name[kDataFileNameSize] = {};
  G00Image image;
};
extern EmojiImage EmojiImages[kEmojiCount];
// 1 + the highest entry holding an image of positive size; 0 when none does.
extern int EmojiSlotCount;

// Loads the configured images (start-up, after the configuration). A missing file, or an image
// too small to hold a single cell, is reported once outside debug mode and left empty.
void LoadEmojiImages();
void FreeEmojiImages();
// 2 when entry n has no name, 1 when its file exists, 0 when missing with the name copied to
// nameOut (kPathSize bytes) when given.
int CheckEmojiFile(int n, char* nameOut);

// The entry drawn at a text size: one whose cells are that size, else the largest below it, else
// the smallest above it; -1 when no entry holds an image.
int FindEmojiBySize(int size);

// One pictograph into the planes text is drawn into (32-bit BGRA, either may be null). Colours are
// three bytes R, G, B, null for none: a tint replaces the picture's own colours. The drawn
// rectangle (inclusive) comes back in x1..y2.
struct EmojiDrawRecord {
  std::uint32_t* plane1 = nullptr;
  std::uint32_t* plane2 = nullptr;
  int planeWidth = 0;
  int planeHeight = 0;
  int number = 0;  // the pictograph, a cell of the image
  int size = 0;
  const std::uint8_t* tintColour1 = nullptr;
  const std::uint8_t* shadowColour1 = nullptr;
  const std::uint8_t* tintColour2 = nullptr;
  const std::uint8_t* shadowColour2 = nullptr;
  int split = 0;        // plane1 takes only the picture, plane2 only its shadow or outline
  int shadowMode = -1;  // 0 none, 1 shadow, 2 outline; -1 the player's setting
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// image: an entry, or -1 to choose by the record's size.
void DrawEmoji(int image, int x, int y, EmojiDrawRecord& record);
// The record for the planes text is drawn into: one tint and one shadow colour for both planes.
EmojiDrawRecord EmojiRecordForPlanes(std::uint32_t* plane1, std::uint32_t* plane2, int planeWidth,
                                     int planeHeight, int number, int size,
                                     const std::uint8_t* tint, const std::uint8_t* shadow,
                                     int split, int shadowMode);

}  // namespace sf

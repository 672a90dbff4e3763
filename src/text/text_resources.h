// What the text subsystem keeps for the whole run: the font settings and the fonts with their
// glyph cache, the message speeds, the lip-sync file and the pictograph images.
#pragma once

namespace sf {

constexpr int kFontFaceSize = 64;
constexpr int kFontDialogTitleSize = 64;

// The player's font settings: the face, quality 0 to 2, weight 0 or 1, shadow 0 to 2, and how
// the shadow setting is offered (-1 to 2).
struct FontSettingsRecord {
  char face[kFontFaceSize] = {};
  int quality = 0;
  int weight = 0;
  int shadow = 0;
  int shadowSettingMode = 0;
  char dialogTitle[kFontDialogTitleSize] = {};  // the caption of the font dialog
};
extern FontSettingsRecord FontSettings;

// The message speed and its mode.
extern int MessageSpeed;
extern int MessageSpeedMode;

// Not built yet: these keep their callers correct until the fonts, lip sync and pictographs land.
// Empties the glyph cache (window creation).
void ResetGlyphCache();
// Releases the fonts and the glyph cache (shutdown).
void FreeFonts();
// Runs the font dialog until a font of the current size can be made.
void ChangeFontByDialog();

void LoadKoeSyncFile();
void FreeKoeSyncFile();
// Empties the eight pictograph slots and loads the configured images into them.
void LoadEmojiImages();
void FreeEmojiImages();

}  // namespace sf

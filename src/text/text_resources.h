// What the text subsystem keeps for the whole run: the font settings and the fonts with their
// glyph cache, and the message speeds.
#pragma once

#include <cstdint>

#include "graphics/grp_bank_ops.h"

namespace sf {

constexpr int kFontFaceSize = 64;
constexpr int kFontDialogTitleSize = 64;

// The Japanese faces that games and the font settings name, and the installed fonts that draw
// them here.
constexpr char kGothicFace[] = "\x82l\x82r \x83S\x83V\x83\x62\x83N";  // ＭＳ ゴシック
constexpr char kMinchoFace[] = "\x82l\x82r \x96\xBE\x92\xA9";         // ＭＳ 明朝
struct FontFaceAlias {
  const char* face;             // Shift-JIS, as the settings keep it
  const char* installedFamily;  // the family the font lookup asks for
};
constexpr FontFaceAlias kFontFaceAliases[] = {
    {kGothicFace, "IPAGothic"},
    {kMinchoFace, "IPAMincho"},
};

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

}  // namespace sf

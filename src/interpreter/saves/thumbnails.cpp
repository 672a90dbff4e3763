/*
 * Chooses and builds the small picture that goes with a saved game. Two sources compete: a copy of
 * the rendered frame, scaled on demand, and an image named by a table that maps image names to
 * thumbnail names. Both are held in ThumbnailCapture, where level tells whether a capture is held
 * and how strongly it resists replacement. A save calls PrepareSaveThumbnail, uses the returned
 * pixels, then calls FinishSaveThumbnail. The table must be loaded before a name can be picked,
 * and picking must follow a new capture, because starting one clears the name.
 */
#include "interpreter/saves/thumbnails.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "base/dat_files.h"
#include "base/lzss.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "graphics/display_params.h"
#include "graphics/g00_draw.h"
#include "graphics/image_scale.h"
#include "interpreter/flow/far_call.h"
#include "interpreter/flow/shell_hooks.h"
#include "interpreter/saves/save_files.h"
#include "objects/obj_debug_overlay.h"
#include "platform/text_encoding.h"
#include "scene_effects/backgrounds/backgrounds.h"
#include "scene_effects/frame_anims/frame_anims.h"

namespace sf {

ThumbnailCaptureState ThumbnailCapture;
int ThumbnailRequest = 0;
namespace {

MemBlock thumbnailTableList;  // tag "THUMBNAILTABLE_LIST"

// サムネイルテーブルのファイルが見つかりません。\n<Gameexe.ini>\n#THUMBNAILTABLE_FILENAME="%s"
constexpr char kTableMissing[] =
    "\x83\x54\x83\x80\x83\x6C\x83\x43\x83\x8B\x83\x65\x81\x5B\x83\x75\x83\x8B\x82\xCC\x83\x74\x83"
    "\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42"
    "\n<Gameexe.ini>\n#THUMBNAILTABLE_FILENAME=\"%s\"";

// Tests only the type value 0; other types without a size are caught when GetThumbnailSize returns
// false.
bool ThumbnailsOff() { return Gameexe.program.saveThumbnail[0] == 0; }

// Copies the rendered frame into the screen capture.
void CaptureFrame() {
  ThumbnailCaptureState& state = ThumbnailCapture;
  // Each early return leaves state.screen unfilled, and PrepareSaveThumbnail tests its handle
  // before scaling.
  if (InterpreterShell.frameBuffer == nullptr) return;
  int width = 0;
  int height = 0;
  const uint32_t* frame = InterpreterShell.frameBuffer(&width, &height);
  if (frame == nullptr || width <= 0 || height <= 0) return;
  MemAlloc(state.screen, width * height * 4, "disp_memory");
  if (state.screen.handle == 0) return;
  std::memcpy(state.screen.data, frame, static_cast<size_t>(width) * height * 4);
  state.screenWidth = width;
  state.screenHeight = height;
}

// Releases what is held and keeps the thumbnail size for the next picture; false when
// thumbnails have no size.
bool StartCapture() {
  int width = 0;
  int height = 0;
  // The size is asked for first, so a failure here leaves the held pictures allocated.
  if (!GetThumbnailSize(&width, &height)) return false;
  ReleaseThumbnailCapture();
  // Must follow the release, which resets width, height, level and the exclusive name; the caller
  // sets level afterwards.
  ThumbnailCapture.width = width;
  ThumbnailCapture.height = height;
  return true;
}

// The next NUL-terminated UTF-16LE string of the table text from pos, in Shift-JIS, upper case
// and at most 63 bytes; false when the text ends before its terminator.
bool NextTableName(std::span<const uint8_t> text, size_t& pos, char (&out)[kThumbnailNameSize]) {
  std::u16string wide;
  for (;; pos += 2) {
    // Stops before a lone last byte would be read as half a unit; out is left untouched then.
    if (pos + 2 > text.size()) return false;
    // Low byte first: the bytes 41 00 give the unit 0x0041.
    const char16_t unit = static_cast<char16_t>(text[pos] | text[pos + 1] << 8);
    if (unit == 0) break;
    wide += unit;
  }
  pos += 2;
  const std::string sjis = platform::Utf8ToSjis(platform::Utf16ToUtf8(wide));
  StrCopy(out, sjis.c_str(), kThumbnailNameSize);
  StrChangeCase(out, true);
  return true;
}

}  // namespace

bool GetThumbnailSize(int* width, int* height) {
  const int screenWidth = Gameexe.early.screenWidth;
  const int screenHeight = Gameexe.early.screenHeight;
  const auto& [type, wantedWidth, wantedHeight] = Gameexe.program.saveThumbnail;
  int w = 0;
  int h = 0;
  switch (type) {
    case 1:
    case 2:
    case 3:  // an eighth, a quarter, a half
      // Type 1 shifts by 3, type 2 by 2 and type 3 by 1, so a screen width of 1280 gives 160, 320
      // or 640.
      w = screenWidth >> (4 - type);
      h = screenHeight >> (4 - type);
      break;
    case 4:
      w = screenWidth;
      h = screenHeight;
      break;
    case 5:
      if (wantedWidth <= 0 || wantedHeight <= 0) return false;
      // Each side is limited on its own: 2000x300 wanted on a 1280x720 screen gives 1280x300, so
      // the proportions may change.
      w = std::min(wantedWidth, screenWidth);
      h = std::min(wantedHeight, screenHeight);
      break;
    default:
      return false;
  }
  // Either pointer may be null, and nothing is written when the function returns false.
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return true;
}

void ReleaseThumbnailCapture() {
  ThumbnailCaptureState& state = ThumbnailCapture;
  // The blocks are freed before the state is overwritten, since the reset would lose their
  // handles.
  MemFree(state.screen);
  MemFree(state.thumbnail);
  MemFree(state.exclusive);
  state = ThumbnailCaptureState{};
  ThumbnailRequest = 0;
}

void CaptureThumbnail(const char* name, int level) {
  ThumbnailCaptureState& state = ThumbnailCapture;
  if (ThumbnailsOff()) {
    state.level = -1;
    return;
  }
  // With level 0 held, another request at 0 returns here and one at 1 replaces the capture; with
  // -1 held, level 0 is enough.
  if (level <= state.level) return;
  if (!StartCapture()) {
    state.level = -1;
    return;
  }
  if (name != nullptr && name[0] != '\0') {
    // Fills the thumbnail directly and leaves screen empty, so PrepareSaveThumbnail has nothing to
    // scale.
    LoadExclusiveThumbnail(name, &state.thumbnail, nullptr, nullptr);
  } else {
    CaptureFrame();
  }
  // Set last, because StartCapture has put the level back to -1.
  state.level = level;
}

void CaptureThumbnailAtSpecialCall() {
  ThumbnailCaptureState& state = ThumbnailCapture;
  if (ThumbnailsOff()) {
    state.level = -1;
  } else if (state.level < 0) {
    if (StartCapture()) {
      CaptureFrame();
      state.level = 0;
    } else {
      state.level = -1;
    }
  }
  // Runs after the capture, whose StartCapture would wipe a name picked earlier.
  if (ThumbnailTable.count > 0) PickExclusiveThumbnailName();
}

void ResetThumbnailCapture() {
  ThumbnailCaptureState& state = ThumbnailCapture;
  // A capture at a higher level survives and stays available to the next save.
  if (state.level == 0) state.level = -1;
  ThumbnailRequest = 0;
  state.exclusiveName[0] = '\0';
}

void ForgetThumbnailCapture() {
  ThumbnailCapture.level = -1;
  ThumbnailRequest = 0;
  ThumbnailCapture.exclusiveName[0] = '\0';
}

void LoadExclusiveThumbnail(const char* name, MemBlock* out, int* width, int* height) {
  int w = 0;
  int h = 0;
  // On success *out is overwritten without being freed, so callers release its old block first; on
  // failure it keeps its value.
  if (out == nullptr || !GetThumbnailSize(&w, &h)) return;
  MemBlock block;
  MemAlloc(block, w * h * 4, "SaveExclusiveThumbnail");
  if (block.handle == 0) return;
  G00Image image;
  if (ImageLoadByName(name, &image, nullptr, -1, false, true, false, false, false) != 0) {
    DisplayParams params{};
    DisplayParamsReset(&params, 1, nullptr);
    G00DrawToBuffer(&image, &params, block.As<uint32_t>(), w, h, 0, 0);
    *out = block;
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
  } else {
    MemFree(block);
  }
  // The source image is released on both paths; only the drawn block goes to the caller.
  MemFree(image.block);
}

void LoadThumbnailTable() {
  FreeThumbnailTable();
  const char* fileName = Gameexe.program.thumbnailTableFileName;
  if (fileName[0] == '\0') return;
  MemBlock file;
  const int size = DatFileLoad(fileName, kTableMissing, file);
  // The 12 header bytes must be present before the count at offset 8 is read and 12 is subtracted
  // from the size.
  if (size >= 12) {
    int32_t count = 0;
    std::memcpy(&count, file.As<uint8_t>() + 8, sizeof count);
    MemBlock text;
    const int textSize = DecodeLzssBytes({file.As<const uint8_t>() + 12, size - 12u}, text);
    // Each pair takes at least two terminators of two bytes.
    count = std::clamp(count, 0, textSize / 8);
    if (count > 0) {
      MemAlloc(thumbnailTableList, count * kThumbnailEntrySize, "THUMBNAILTABLE_LIST");
    }
    if (thumbnailTableList.handle != 0) {
      auto* entries = thumbnailTableList.As<ThumbnailTableEntry>();
      const std::span<const uint8_t> names(text.As<const uint8_t>(), static_cast<size_t>(textSize));
      size_t pos = 0;
      int read = 0;
      // Name and thumbnail alternate in the text. A pair cut off by the end of the text is not
      // counted, and the table publishes only the complete pairs in read.
      while (read < count && NextTableName(names, pos, entries[read].name) &&
             NextTableName(names, pos, entries[read].thumbnail)) {
        ++read;
      }
      ThumbnailTable = {thumbnailTableList.As<const uint8_t>(), read};
    }
    MemFreeUntracked(text);
  }
  MemFree(file);
}

void FreeThumbnailTable() {
  MemFree(thumbnailTableList);
  ThumbnailTable = {nullptr, 0};
}

int CheckThumbnailTableFile(char* nameOut) {
  return DatFileCheck(Gameexe.program.thumbnailTableFileName, nameOut);
}

const char* LookupThumbnailName(const char* name, bool upperCaseFirst) {
  if (ThumbnailTable.count <= 0 || name == nullptr || name[0] == '\0') return nullptr;
  char key[kThumbnailNameSize];
  // The key is cut to the same length as the table's names, so an overlong name can still match
  // its equally shortened entry.
  StrCopy(key, name, kThumbnailNameSize);
  if (upperCaseFirst) StrChangeCase(key, true);
  const auto* entries = reinterpret_cast<const ThumbnailTableEntry*>(ThumbnailTable.entries);
  for (int i = 0; i < ThumbnailTable.count; ++i) {
    // The first of several equal names wins. The result points into the table's block and is valid
    // only until the table is freed or reloaded.
    if (StrCompare(entries[i].name, key) == 0) return entries[i].thumbnail;
  }
  return nullptr;
}

// The shown background first, then the first object image, the graphics stack and the frame
// animations.
void PickExclusiveThumbnailName() {
  if (ThumbnailTable.count <= 0) return;
  const char* found = HaikeiFindThumbnailName(0);
  if (!found) found = GetFirstObjImageName();
  if (!found) found = GrpStackFindThumbnail();
  if (!found) found = SerialPdtFindThumbnailName();
  // The name is copied, so it does not depend on the table staying loaded; when nothing is found,
  // the earlier name stays.
  if (found) StrCopy(ThumbnailCapture.exclusiveName, found, kThumbnailNameSize);
}

SaveThumbnail PrepareSaveThumbnail() {
  ThumbnailCaptureState& state = ThumbnailCapture;
  // During a special call the screen may show the menu, so the name picked at its start is used
  // instead.
  if (SpecialCallActive == 0) PickExclusiveThumbnailName();
  if (state.exclusiveName[0] != '\0') {
    MemFree(state.exclusive);
    int width = 0;
    int height = 0;
    LoadExclusiveThumbnail(state.exclusiveName, &state.exclusive, &width, &height);
    if (state.exclusive.handle != 0) {
      return {kExclusiveThumbnail, state.exclusive.As<const uint32_t>(), width, height};
    }
    // A picked name whose image does not load gives no picture; the screen capture is not tried.
    return {};
  }
  if (SpecialCallActive == 0) CaptureThumbnail(nullptr, 0);
  // Scales at most once per capture: a second save finds the thumbnail filled and reuses it, as
  // does a capture loaded by name.
  if (state.level >= 0 && state.screen.handle != 0 && state.thumbnail.handle == 0) {
    ScaleImageToSize(state.screen.As<uint32_t>(), state.screenWidth, state.screenHeight,
                     state.width, state.height, state.thumbnail, "VykSaveThumbnail", true, false);
  }
  if (state.level < 0 || state.thumbnail.handle == 0) return {};
  return {kCapturedThumbnail, state.thumbnail.As<const uint32_t>(), state.width, state.height};
}

void FinishSaveThumbnail(int kind) {
  if (kind == kExclusiveThumbnail) {
    // The name is kept, so another save within the same special call can load the picture again.
    MemFree(ThumbnailCapture.exclusive);
  } else if (SpecialCallActive == 0) {
    ResetThumbnailCapture();
  }
}

bool LoadSaveThumbnailImage(platform::LocalTime* time, int slot, G00Image* out, int* bytes) {
  if (bytes != nullptr) *bytes = 0;
  if (out == nullptr) return false;
  int width = 0;
  int height = 0;
  if (!LoadSaveThumbnail(slot, &width, &height, &out->block, time)) return false;
  out->width = width;
  out->height = height;
  out->type = kG00ImageOpaque;
  // Four bytes per pixel: 320x180 gives 230400.
  out->size = width * height * 4;
  if (bytes != nullptr) *bytes = out->size;
  return true;
}

}  // namespace sf

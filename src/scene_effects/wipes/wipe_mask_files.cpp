/*
 * Sets up the transitions that reveal the new picture through a mask from the table, and redraws
 * the zooming one's mask for each frame. Both set-ups look the entry up first and hand over to the
 * fade when there is none. Otherwise they fill WipeWork with the mask, its mode and its inversion
 * and load the animation slots. WipePrepareMaskZoom later reads the zoom and angle slots and turns
 * the loaded mask into the zoom mask.
 */
#include "scene_effects/wipes/wipe_mask_files.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/debug_log.h"
#include "config/gameexe_config.h"
#include "graphics/rotate_bytes.h"
#include "render/render_hooks.h"
#include "scene_effects/wipes/mask_shapes.h"
#include "scene_effects/wipes/masks.h"
#include "scene_effects/wipes/wipe.h"
#include "scene_effects/wipes/wipe_fades.h"

namespace sf {
namespace {

// Taken from the table's own array, so the range check in MaskEntryName follows when the table
// changes size.
constexpr int kMaskEntryCount = static_cast<int>(std::size(GameexeTableConfig{}.maskFileNames));
constexpr int kZoomDivisorMax = 64;
constexpr int kTenthsPerTurn = 3600;

int E(int i) { return WipeParams.effect[i - 1]; }

// An effect value times a unit, held to the int range: a scenario may pass any value.
int Scaled(int e, int unit) {
  // The product is formed in 64 bits and clamped before narrowing: 1,000,000 whole turns times
  // 3600 is held at INT_MAX instead of overflowing.
  return static_cast<int>(
      std::clamp<std::int64_t>(static_cast<std::int64_t>(e) * unit, INT_MIN, INT_MAX));
}

// The file name of "#MASK." entry n; null for an entry outside the table or an empty one.
const char* MaskEntryName(int n) {
  // n is a raw effect value, so both ends are checked before it indexes the table.
  if (n < 0 || n >= kMaskEntryCount) return nullptr;
  const char* name = Gameexe.tables.maskFileNames[n];
  return name[0] != '\0' ? name : nullptr;
}

// Without its mask entry the transition is reported and runs as the fade.
void FadeForMissingEntry() {
  char text[64];
  // "■ＥＲＲ：表示番号%03d マスクワイプ"
  std::snprintf(text, sizeof text,
                "\x81\xa1\x82\x64\x82\x71\x82\x71\x81\x46\x95\x5c\x8e\xa6\x94\xd4\x8d\x86%03d "
                "\x83\x7d\x83\x58\x83\x4e\x83\x8f\x83\x43\x83\x76",
                WipeParams.type);
  // "マスクデータがありません。"
  DebugMsgReport(text,
                 "\x83\x7d\x83\x58\x83\x4e\x83\x66\x81\x5b\x83\x5e\x82\xaa\x82\xa0\x82\xe8\x82\xdc"
                 "\x82\xb9\x82\xf1\x81\x42",
                 kDebugMsgError, kDebugMsgNoCategory);
  WipeFallBackToFade();
}

}  // namespace

void WipeSetupMaskFile() {
  const WipeParamsRecord& p = WipeParams;
  const char* name = MaskEntryName(E(3));
  if (name == nullptr) {
    FadeForMissingEntry();
    return;
  }
  WipeWork.maskInvert = E(1) == 1 ? 1 : 0;
  WipeSetMaskReveal(E(2), p.time);
  const bool fromDestination = p.type == 900 || p.type == 902;
  if (p.type >= 902) {
    WipeWork.maskMode = kWipeMaskPattern;
    WipeSetupFade();
  }
  MaskLoadForWipe(WipeWork, name, fromDestination ? p.dstX : E(4), fromDestination ? p.dstY : E(5));
}

void WipeSetupMaskFileZoom() {
  const WipeParamsRecord& p = WipeParams;
  const char* name = MaskEntryName(E(2));
  if (name == nullptr) {
    FadeForMissingEntry();
    return;
  }
  WipeWork.maskInvert = E(1) == 1 ? 1 : 0;
  WipeWork.maskMode = kWipeMaskZoom;
  MaskLoadForWipe(WipeWork, name, p.dstX, p.dstY);
  // Anything below 2, zero and negatives included, means full size, so the divisions below cannot
  // meet a zero. With E5 = 4 an 800 pixel wide rectangle gets a zoom mask 200 wide.
  const int divisor = E(5) < 2 ? 1 : std::min(E(5), kZoomDivisorMax);
  WipeMaskZoomAlloc(WipeWork.zoomMask, p.width / divisor, p.height / divisor);
  const int zoom = Scaled(E(3), 10);  // E3 per cent of the mask's own size, in per mille
  // The inverted mask shrinks to nothing and the plain one grows from nothing, each with the
  // opposite easing of the other.
  if (WipeWork.maskInvert != 0) {
    WipeWork.zoomMaskEasing = kAnimQuarticDecelerate;
    WipeAnimSetSlot(kWipeAnimMaskZoom, zoom, 0, p.time);
  } else {
    WipeWork.zoomMaskEasing = kAnimQuarticAccelerate;
    WipeAnimSetSlot(kWipeAnimMaskZoom, 0, zoom, p.time);
  }
  WipeAnimSetSlot(kWipeAnimAngle, 0, Scaled(E(4), kTenthsPerTurn), p.time);
}

void WipePrepareMaskZoom() {
  const MaskImage& mask = WipeWork.mask;
  MaskImage& zoom = WipeWork.zoomMask;
  // The mode is tested besides the two blocks because the tiled types load a mask too and must not
  // be zoomed.
  if (mask.block.data == nullptr || WipeWork.maskMode != kWipeMaskZoom ||
      zoom.block.data == nullptr) {
    return;
  }
  auto* levels = zoom.block.As<std::uint8_t>();
  // A turned or shrunken mask need not cover the pixels it covered a frame ago, so without this
  // the last frame's levels would stay behind.
  std::memset(levels, 0, static_cast<size_t>(zoom.width) * static_cast<size_t>(zoom.height));
  const int scale = WipeAnim[kWipeAnimMaskZoom].anim.current;
  RotateBlitBytes(levels, zoom.height, mask.block.As<const std::uint8_t>(), mask.width, mask.height,
                  mask.width / 2, mask.height / 2, zoom.width, zoom.width / 2, zoom.height / 2,
                  WipeAnim[kWipeAnimAngle].anim.current, scale, scale);
}

}  // namespace sf

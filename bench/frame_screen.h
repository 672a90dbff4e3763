// The screen a frame benchmark renders into: the frame buffer, the redraw map and the image banks
// at the given size, the blend tables built; stopped with everything released.
#pragma once

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "graphics/draw_surface.h"
#include "graphics/image_banks.h"
#include "graphics/redraw_map.h"
#include "kernels/blend_tables.h"
#include "render/render_frame.h"
#include "render/render_hooks.h"

namespace bench {

inline void StartFrameScreen(int width, int height) {
  sf::MemStartUp();
  sf::BuildBlendTables();
  sf::Gameexe.early.screenWidth = width;
  sf::Gameexe.early.screenHeight = height;
  sf::MemAlloc(sf::FrameBuffer.block, width * height * 4, "MEMWIN");
  sf::FrameBuffer.width = width;
  sf::FrameBuffer.height = height;
  sf::RedrawMapCreate(width, height);
  sf::BankInit(1);
}

inline void StopFrameScreen() {
  sf::ResetRenderHooks();
  sf::BankFreeAll(1);
  sf::RedrawMapFree();
  if (sf::RedrawRectList.block.handle != 0) sf::MemFree(sf::RedrawRectList.block);
  sf::RedrawRectList = {};
  sf::MemFree(sf::FrameBuffer.block);
  sf::FrameBuffer = {};
}

}  // namespace bench

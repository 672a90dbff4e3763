// The windows of the engine's own state: system information (slot 0), the system command menu
// information (slot 18), the tone curves (slot 27) and the mouse position (slot 19). Each keeps
// shown copies of its values and rewrites only the cells whose values changed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sf {

// A memory row: MB and KB of the bytes, each a truncating division with 1 added, and the blocks.
void FormatMemoryUse(char* out, std::size_t capacity, std::int64_t bytes, int blocks);

void InitSystemInfo(int slot);
void InitSysComMenuInfo(int slot);
void InitToneCurveInfo(int slot);
void InitMousePosWindow(int slot);
void RefreshSystemInfo(int full);
void RefreshSysComMenuInfo(int full);
void RefreshToneCurveInfo(int full);
void RefreshMousePosWindow(int full);

}  // namespace sf

#include "scene_effects/hik.h"

namespace sf {

void HikParse(const std::uint8_t*, int, HikData* hik) { hik->usable = 0; }  // Stand-in: hik files
void HikPrepareSteps(HikData*) {}                                     // Stand-in: hik animation
void HikStart(HikData*, int) {}                                       // Stand-in: hik animation
void HikLoadCells(HikData*, int, int) {}                              // Stand-in: hik files
void HikAnimStep(HikData*, int) {}                                    // Stand-in: hik animation
void HikResetLayerRects(HikData*) {}                                  // Stand-in: hik layer layout
void HikLayoutLayers(HikData*, int, int, int, int) {}                 // Stand-in: hik layer layout
void HikReleasePassedCells(HikData*) {}                               // Stand-in: hik animation
void HikRestampClock(HikData*, int) {}                                // Stand-in: hik animation
void HikReleaseAllCells(HikData*) {}                                  // Stand-in: hik files
void HikFreeLayers(HikData*) {}                                       // Stand-in: hik files
void HikCopyLayers(const HikData*, HikData*) {}                       // Stand-in: hik files
void HikAddCellRefs(HikData*) {}                                      // Stand-in: hik files
void HikInvalidate(HikData*) {}                                       // Stand-in: hik layer drawing
void HikDrawLayers(HikData*) {}                                       // Stand-in: hik layer drawing
const char* HikFindThumbnailCell(const HikData*) { return nullptr; }  // Stand-in: hik files

}  // namespace sf

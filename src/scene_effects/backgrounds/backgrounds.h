// The two background slots (0 the background on screen, 1 the one the next transition brings):
// loading a g00 image or a hik animation into a slot, showing it through a transition and
// committing it at the transition's end, position and timed scroll, the per-frame update and
// drawing, and the copies kept over an EX call. The slots' settings live in the save state block.
// The 32 hik preload buffers keep hiks parsed with their images decoded, so that a background of
// the same hik finds them ready; they never animate or draw.
#pragma once

#include <cstdint>

#include "config/gameexe_choices.h"
#include "graphics/display_params.h"
#include "graphics/g00_image.h"
#include "graphics/haikei_settings.h"
#include "scene_effects/hik/hik.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

// The handler of module 1:40 in the dispatch table: shows, hik steps, positions, scrolls and the
// preload buffers.
void ExecHaikeiCommand(InterpContext& ctx, SceneRecord& rec, int side);

// What a slot holds now (not saved): the image, the file set it came from, and how it was drawn
// this frame and the frame before.
enum HaikeiKind : std::int32_t { kHaikeiEmpty = 0, kHaikeiG00 = 1, kHaikeiHik = 2 };
struct HaikeiSlotWork {
  std::int32_t kind;      // HaikeiKind
  std::int32_t g00;       // G00 file-system slot, -1 none
  std::int32_t fileSet;   // -1 when not from a file set
  std::int32_t selector;  // the set's selector value at load time, -1
  HikData hik;            // its width and height serve a g00 image too
  DisplayParams display;
  DisplayParams previous;
};
// Written by this module only; the tests read them.
extern HaikeiSlotWork HaikeiWork[kHaikeiSlotCount];
// The background on screen as the repeat check of a show sees it (not saved).
extern char HaikeiShownName[kHaikeiNameSize];
extern std::int32_t HaikeiShownTone;

// The two background slots reset, and their copies kept across special calls emptied; at the
// release their images freed, and the copies freed (withImages also releases the copies' images).
void HaikeiInitSlots();
void HaikeiInitExcallCopies();
void HaikeiFreeSlots();
void HaikeiFreeExcallCopies(int withImages);
// The same for the 32 hik preload buffers (withData also frees the copies' data).
void HaikeiBufInitAll();
void HaikeiBufInitExcallCopies();
void HaikeiBufFreeAll();
void HaikeiBufFreeExcallCopies(int withData);
// A buffer (0..31) loaded with the hik of the name: parsed and its cells decoded now; a missing
// or unreadable hik leaves it empty. Other buffer numbers do nothing.
void HaikeiBufLoad(int buf, const char* name, int tone);
// Empties a buffer, releasing its images; 0 for a buffer number outside 0..31.
int HaikeiBufClear(int buf);
// The buffers that hold a name.
int HaikeiBufCount();
// At an EX call the buffers go to copies and stay empty in the called scene; at its return they
// come back with their images.
void HaikeiBufSaveForExcall();
void HaikeiBufRestoreAfterExcall();
// Advanced for a buffer at each change in debug mode (the preloaded-backgrounds debug window).
extern std::int32_t HaikeiBufChanges[kHaikeiBufCount];
// The distinct images a buffer's hik loaded and their bytes, as counted in debug mode; 0 and 0
// for an empty buffer or a number outside 0..31.
void HaikeiBufImageTotals(int buf, int* count, int* bytes);
// 1 while the background slot (0, 1) runs its animation or effect.
int HaikeiSlotRunning(int slot);
// The slot's hik target step raised by one, in its settings and in the running hik: the layers
// move on.
void HaikeiRaiseTargetStep(int slot);
// 1 while the slot holds a hik whose play-once or chained pattern has not reached its hold.
int HaikeiIsAnimWaiting(int slot);

// Empties the settings (tone, target step and the scroll's ends, easing and timing are kept) and
// forgets the file set.
void HaikeiClearSettings(HaikeiSlotSettings* settings, HaikeiSlotWork* work);
// Releases the slot's images; the head of the work record becomes empty, screen-sized.
void HaikeiReleaseWork(HaikeiSlotWork* work);
// Loads a background into a slot (0, 1): through the file set of fileSetName (or of the name),
// hik before g00; a null name leaves the slot in use and empty. Positions are clamped.
void HaikeiSetSlot(const char* name, const char* fileSetName, int slot, int tone, int targetStep,
                   int x, int y, int baseX, int baseY);
// The hik of the name when there is one (the CG marked seen), else its g00.
void HaikeiLoadFile(HaikeiSlotWork* work, const char* name, HaikeiSlotSettings* settings, int tone,
                    int targetStep);
// Shows a background through a transition from slot 1 (positions -1 keep slot 0's). With
// checkSame, the background on screen with the same tone is flagged as the same; unless
// forceShow, a show that would change nothing is skipped.
void HaikeiShow(const char* name, const WipeEffectEntry& effect, int x, int y, int baseX, int baseY,
                int checkSame, int forceShow);
// The same with transition entry effectNo (outside 0..999: entry 0), its time replaced by a time
// of 0 or more.
void HaikeiShowByEffectNo(int effectNo, int time, const char* name, int x, int y, int baseX,
                          int baseY, int checkSame, int forceShow);
// At a transition's finish the next background slot (1) becomes the shown one (0).
void HaikeiCommitNext();
// The g00 image of the background slot (0, 1) when it holds a loaded one (not a hik), else null.
const G00Image* HaikeiSlotG00Image(int slot);
// After a load: both background slots reloaded from their restored settings.
void HaikeiRestoreAfterLoad();
// The g00 image of the background slot (0, 1) when it holds a loaded one (not a hik), else null.
const G00Image* HaikeiSlotG00Image(int slot);
// After a load: every hik preload buffer reloaded by its restored name.
void HaikeiBufReloadAll();
// An EX call keeps both slots aside (their images referenced once more) and its return puts them
// back; the slots' clocks restart at the AnimClock.
void HaikeiSaveForExcall();
void HaikeiRestoreAfterExcall();
void RebaseHaikeiAnimClocks();
// The save thumbnail's name for the slot's image; null when the table has none.
const char* HaikeiFindThumbnailName(int slot);
// 1 when a background of the name exists (a bust-shot set, a hik or a g00).
int HaikeiFileExists(const char* name);

// Position: the base clamped into the image, then the scroll relative to it.
void HaikeiClampPos(HaikeiSlotSettings* settings, const HaikeiSlotWork* work);
void HaikeiGetPos(int slot, int* x, int* y);
void HaikeiGetBase(int slot, int* x, int* y);
void HaikeiGetOrigin(int slot, int* x, int* y);
void HaikeiGetOriginBase(int slot, int* x, int* y);
void HaikeiGetSize(int slot, int* width, int* height);
void HaikeiSetPos(int slot, int x, int y);
void HaikeiSetPosX(int slot, int x);
void HaikeiSetPosY(int slot, int y);
void HaikeiAddPos(int slot, int dx, int dy);
void HaikeiAddPosX(int slot, int dx);
void HaikeiAddPosY(int slot, int dy);
// Timed scroll: type 1 decelerates, 2 accelerates, any other is linear; a duration of 0 or less
// jumps. wait holds the scenario in HIK_SCROLL until it ends.
void HaikeiStartScroll(int slot, int duration, int toX, int toY, int xGiven, int yGiven, int type,
                       int wait);
// The same set up for the background the next show brings into slot 1.
void HaikeiPrepareScroll(int slot, int duration, int toX, int toY, int xGiven, int yGiven,
                         int type);
// Slot 0's running scroll continues in the next background of slot 1.
void HaikeiCarryScroll();
void HaikeiStepScroll(int slot);
int HaikeiIsScrolling(int slot);
void HaikeiStopScroll(int slot);

// The frame render's calls: whether a slot draws the base layer, the update before the frame,
// marking what changed, drawing, and the commit after the frame.
int HaikeiSlotInUse(int slot);
void HaikeiUpdate(int slot, int step);
void HaikeiRecheckFileSet(HaikeiSlotWork* work, HaikeiSlotSettings* settings);
void HaikeiInvalidateChanged(int slot);
void HaikeiDraw(int slot);
void HaikeiCommitFrame(int slot);

}  // namespace sf

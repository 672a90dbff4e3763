/*
 * Intercepts selected engine functions at link time so that tests can log the calls and override
 * some results while the real code still runs. It relies on the linker's symbol wrapping: a call
 * to a wrapped symbol lands in its __wrap_ function, and the __real_ name reaches the original.
 * The wrappers fall into two groups: some write a line of text through Note and then forward,
 * others change or replace a result according to fields of SceneEffectsFakes. All of them share
 * that one global record, which a test fills before running the code under test and reads
 * afterwards.
 */
#include "scene_effects/recording_fakes.h"

#include <string>
#include <utility>

#include "interpreter/saves/save_state_block.h"
#include "scene_effects/frame_anims/frame_anims.h"
#include "scene_effects/grp/grp_commands.h"

namespace {

// Drops the text unless recording is on, so tests that don't ask for a log gather no entries.
// Callers build the string either way.
void Note(std::string call) {
  sf::test::SceneEffectsFakeRecord& fakes = sf::test::SceneEffectsFakes;
  if (fakes.recording) fakes.calls.push_back(std::move(call));
}

}  // namespace

extern "C" {
// These names are the mangled C++ symbols with a __real_ prefix, and extern "C" keeps the compiler
// from mangling them again. The parameter list is part of the mangled name, so a changed signature
// needs its declaration and its wrapper renamed too.
void __real__ZN2sf8BankFreeEi(int bank);
void __real__ZN2sf7GrpCopyEiiiiiiiiiiiiiiiiiiii(int, int, int, int, int, int, int, int, int, int,
                                                int, int, int, int, int, int, int, int, int, int);
void __real__ZN2sf16HaikeiCommitNextEv();
void __real__ZN2sf12FlipObjSidesEv();
void __real__ZN2sf24SerialPdtCommitAfterWipeEv();
void __real__ZN2sf26LayerQuakeCommitTransitionEv();
void __real__ZN2sf25SerialPdtNoteScreenChangeEi(int covers);
void __real__ZN2sf17RequestFullRedrawEv();
int __real__ZN2sf22ScreenSavePointBlockedEv();
int __real__ZN2sf20ScreenWindowHideFlagEv();
int __real__ZN2sf16SerialPdtAnyLiveEv();
void __real__ZN2sf17SerialPdtDrawSideEiiii(int channel, int side, int finalFlag, int bank);
void __real__ZN2sf21SerialPdtPushGrpStackEii(int channel, int side);
int __real__ZN2sf18CheckObjWipeChangeEi(int level);
// Return types are not encoded in these names, so a return type that differs from the real
// function's still links; keep them in step by hand.
const sf::G00Image* __real__ZN2sf18HaikeiSlotG00ImageEi(int slot);

// Only slot 1 can be replaced, and only while a fake image is set; other slots, and slot 1 with a
// null fake, get the real image.
const sf::G00Image* __wrap__ZN2sf18HaikeiSlotG00ImageEi(int slot) {
  const sf::G00Image* fake = sf::test::SceneEffectsFakes.nextBackground;
  return slot == 1 && fake != nullptr ? fake : __real__ZN2sf18HaikeiSlotG00ImageEi(slot);
}
void __real__ZN2sf17LayerQuakeOffsetsEiiPiS0_(int side, int target, int* x, int* y);

// Logging before forwarding puts a caller's entry ahead of entries from wrapped functions that the
// real one may call in turn.
void __wrap__ZN2sf8BankFreeEi(int bank) {
  Note("BankFree " + std::to_string(bank));
  __real__ZN2sf8BankFreeEi(bank);
}

void __wrap__ZN2sf7GrpCopyEiiiiiiiiiiiiiiiiiiii(int sx1, int sy1, int sx2, int sy2, int sourceBank,
                                                int dx, int dy, int destinationBank, int maskSlot,
                                                int maskInvert, int maskShift, int maskOriginX,
                                                int maskOriginY, int maskOffset, int copyType,
                                                int colourR, int colourG, int colourB,
                                                int colourAmount, int alpha) {
  // Only the banks are logged, so a copy from bank 2 to bank 0 reads "GrpCopy 2->0".
  Note("GrpCopy " + std::to_string(sourceBank) + "->" + std::to_string(destinationBank));
  __real__ZN2sf7GrpCopyEiiiiiiiiiiiiiiiiiiii(sx1, sy1, sx2, sy2, sourceBank, dx, dy,
                                             destinationBank, maskSlot, maskInvert, maskShift,
                                             maskOriginX, maskOriginY, maskOffset, copyType,
                                             colourR, colourG, colourB, colourAmount, alpha);
}

void __wrap__ZN2sf16HaikeiCommitNextEv() {
  Note("HaikeiCommitNext");
  __real__ZN2sf16HaikeiCommitNextEv();
}

void __wrap__ZN2sf12FlipObjSidesEv() {
  Note("FlipObjSides");
  __real__ZN2sf12FlipObjSidesEv();
}

void __wrap__ZN2sf24SerialPdtCommitAfterWipeEv() {
  Note("SerialPdtCommitAfterWipe");
  __real__ZN2sf24SerialPdtCommitAfterWipeEv();
}

void __wrap__ZN2sf17SerialPdtDrawSideEiiii(int channel, int side, int finalFlag, int bank) {
  // The range check guards the lookups below; an out-of-range call is still forwarded, just not
  // logged.
  if (channel >= 0 && channel < sf::kSerialPdtChannelCount && side >= 0 &&
      side < sf::kSerialPdtSideCount) {
    const sf::SerialPdtSide& s = sf::SerialPdtSideOf(channel, side);
    // Calls on an empty side, without a pending redraw, or final with no frame drawn yet
    // (lastDrawn of -1) leave no entry. The state is read before the real call, so the entry shows
    // what the draw started from.
    if (s.mode != sf::kSerialPdtEmpty && sf::SerialPdtWork[channel][side].redraw != 0 &&
        !(finalFlag != 0 && s.lastDrawn == -1)) {
      Note("SerialPdtDrawSide " + std::to_string(channel) + " " + std::to_string(side) + " " +
           std::to_string(finalFlag) + " " + std::to_string(bank) +
           " frame=" + std::to_string(finalFlag != 0 ? s.lastDrawn : s.current));
    }
  }
  __real__ZN2sf17SerialPdtDrawSideEiiii(channel, side, finalFlag, bank);
}

void __wrap__ZN2sf21SerialPdtPushGrpStackEii(int channel, int side) {
  if (channel >= 0 && channel < sf::kSerialPdtChannelCount && side >= 0 &&
      side < sf::kSerialPdtSideCount) {
    const sf::SerialPdtSide& s = sf::SerialPdtSideOf(channel, side);
    if (s.mode != sf::kSerialPdtEmpty) {
      // Relies on the numeric order of the modes: kSerialPdtScrollOnce and above also log their
      // scroll position.
      const bool scroll = s.mode >= sf::kSerialPdtScrollOnce;
      Note("SerialPdtPushGrpStack " + std::to_string(channel) + " " + std::to_string(side) +
           " mode=" + std::to_string(s.mode) + " drawn=" + std::to_string(s.lastDrawn) +
           (scroll ? " at=" + std::to_string(s.scrollPos[0]) : std::string()));
    }
  }
  __real__ZN2sf21SerialPdtPushGrpStackEii(channel, side);
}

void __wrap__ZN2sf25SerialPdtNoteScreenChangeEi(int covers) {
  Note("SerialPdtNoteScreenChange " + std::to_string(covers));
  __real__ZN2sf25SerialPdtNoteScreenChangeEi(covers);
}

void __wrap__ZN2sf26LayerQuakeCommitTransitionEv() {
  Note("LayerQuakeCommitTransition");
  __real__ZN2sf26LayerQuakeCommitTransitionEv();
}

// The redraw comes last: by then the clock is held and the skip request dropped.
void __wrap__ZN2sf17RequestFullRedrawEv() {
  // The quake record tests count redraws by the prefix "RequestFullRedraw", so the entry must keep
  // starting with it.
  Note(
      "RequestFullRedraw clock=" + std::to_string(sf::LiveStateBlock.clockState.clockAdvanceValid) +
      " skip=" + std::to_string(sf::GrpTransitionSkipFlag));
  __real__ZN2sf17RequestFullRedrawEv();
}

int __wrap__ZN2sf22ScreenSavePointBlockedEv() {
  // The override works one way: a nonzero field forces 1 without calling the real function, while
  // 0 means the real answer, not a forced 0. The three wrappers below follow the same rule.
  return sf::test::SceneEffectsFakes.savePointBlocked != 0
             ? 1
             : __real__ZN2sf22ScreenSavePointBlockedEv();
}
int __wrap__ZN2sf20ScreenWindowHideFlagEv() {
  return sf::test::SceneEffectsFakes.windowHide != 0 ? 1 : __real__ZN2sf20ScreenWindowHideFlagEv();
}
int __wrap__ZN2sf16SerialPdtAnyLiveEv() {
  return sf::test::SceneEffectsFakes.serialLive != 0 ? 1 : __real__ZN2sf16SerialPdtAnyLiveEv();
}
int __wrap__ZN2sf18CheckObjWipeChangeEi(int level) {
  return sf::test::SceneEffectsFakes.objWipeChange != 0
             ? 1
             : __real__ZN2sf18CheckObjWipeChangeEi(level);
}

void __wrap__ZN2sf17LayerQuakeOffsetsEiiPiS0_(int side, int target, int* x, int* y) {
  // The real call comes first so that the shake adds to the offsets it leaves: 3 with a shake of 5
  // gives 8. Only target 2 is shifted.
  __real__ZN2sf17LayerQuakeOffsetsEiiPiS0_(side, target, x, y);
  if (target != 2) return;
  *x += sf::test::SceneEffectsFakes.backgroundShakeX;
  *y += sf::test::SceneEffectsFakes.backgroundShakeY;
}
}

namespace sf::test {

// Outlives each test, so a fixture has to reset it. Assigning {} replaces the whole record, log
// included, so recording is switched on after the reset.
SceneEffectsFakeRecord SceneEffectsFakes;

}  // namespace sf::test

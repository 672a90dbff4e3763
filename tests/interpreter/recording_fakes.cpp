/*
 * Stands in for calls into the window, sound, quake, movie and text input code by means of the
 * linker's wrap option. With it, a call to a wrapped symbol lands in the function named __wrap_
 * plus that symbol, and __real_ plus the symbol reaches the original. The fakes share one global
 * record: tests put answers into it beforehand and read the noted calls afterwards, in the order
 * they were made. Some fakes note a call and pass it on, others replace it altogether.
 */
#include "interpreter/recording_fakes.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "sysmenu/name_entry_dialog.h"

namespace {

// Adds one line to the shared list: the function's name, then its arguments separated by spaces.
// Tests compare this text, so its form must stay stable.
void Note(std::string call) { sf::test::InterpreterFakes.calls.push_back(std::move(call)); }

}  // namespace

extern "C" {
// The part after __real_ is the mangled C++ name, which encodes the parameters: Ev takes none,
// Eiii three ints. The linker matches names only, so a changed signature needs a new name here and
// in the wrap options. C linkage keeps these names from being mangled again.
int __real__ZN2sf17IsMsgWinAnimatingEv();
int __real__ZN2sf14BtnObjSelInputEiii(int group, int decisionAllowed, int cancelAllowed);
void __real__ZN2sf7StopKoeEii(int forget, int force);
void __real__ZN2sf9ReplayKoeEiii(int voiceNo, int layout, int context);

int __wrap__ZN2sf17IsMsgWinAnimatingEv() {
  sf::test::InterpreterFakeRecord& fakes = sf::test::InterpreterFakes;
  ++fakes.msgWinAnimatingCalls;
  // The call is counted whoever answers. Zero is a valid answer, so only a negative value passes
  // the question on.
  return fakes.msgWinAnimating >= 0 ? fakes.msgWinAnimating : __real__ZN2sf17IsMsgWinAnimatingEv();
}

int __wrap__ZN2sf14BtnObjSelInputEiii(int group, int decisionAllowed, int cancelAllowed) {
  const sf::test::InterpreterFakeRecord& fakes = sf::test::InterpreterFakes;
  if (fakes.btnObjSelInput >= 0) return fakes.btnObjSelInput;
  return __real__ZN2sf14BtnObjSelInputEiii(group, decisionAllowed, cancelAllowed);
}

// The quake questions answer from the record; the stops and the movie's clean-up are noted.
int __wrap__ZN2sf17LayerQuakeIsTimedEi(int channel) {
  Note("LayerQuakeIsTimed " + std::to_string(channel));
  return sf::test::InterpreterFakes.quakeTimed;
}
int __wrap__ZN2sf18LayerQuakeAnyTimedEv() {
  Note("LayerQuakeAnyTimed");
  return sf::test::InterpreterFakes.quakeTimed;
}
// Only noted: quakeTimed keeps its value, so a quake goes on counting as timed until the test
// changes the record.
void __wrap__ZN2sf18LayerQuakeEndTimedEi(int channel) {
  Note("LayerQuakeEndTimed " + std::to_string(channel));
}
// Unlike the two layer questions, this one leaves no line in the list.
int __wrap__ZN2sf16FullQuakeIsTimedEv() { return sf::test::InterpreterFakes.quakeTimed; }
void __wrap__ZN2sf17FullQuakeEndTimedEv() { Note("FullQuakeEndTimed"); }
void __wrap__ZN2sf23ClearMoviePlayCheckFileEv() { Note("ClearMoviePlayCheckFile"); }
void __wrap__ZN2sf10CloseMovieEv() { Note("CloseMovie"); }
void __wrap__ZN2sf19SoundSetGroupVolumeEii(int group, int volume) {
  Note("SoundSetGroupVolume " + std::to_string(group) + " " + std::to_string(volume));
}
void __wrap__ZN2sf14BgmApplySwitchEv() { Note("BgmApplySwitch"); }
void __wrap__ZN2sf16PcmApplySwitchesEv() { Note("PcmApplySwitches"); }
void __wrap__ZN2sf7StopKoeEii(int forget, int force) {
  Note("StopKoe " + std::to_string(forget) + " " + std::to_string(force));
  // Noted first, so that anything noted during the real stop comes after it.
  __real__ZN2sf7StopKoeEii(forget, force);
}
void __wrap__ZN2sf9ReplayKoeEiii(int voiceNo, int layout, int context) {
  Note("ReplayKoe " + std::to_string(voiceNo) + " " + std::to_string(layout) + " " +
       std::to_string(context));
  __real__ZN2sf9ReplayKoeEiii(voiceNo, layout, context);
}

// The name-entry dialog is noted with its counts; the player "types" each row's number.
void __wrap__ZN2sf16NameEntryDlgShowEii(int count, int maxChars) {
  Note("NameEntryDlgShow " + std::to_string(count) + " " + std::to_string(maxChars));
  // A count of 2 enters typed0 and typed1, each with two empty strings as the remaining arguments.
  for (int row = 0; row < count; ++row) {
    const std::string typed = "typed" + std::to_string(row);
    sf::NameEntryDlgSetEntry(row, typed.c_str(), "", "");
  }
}

// The text input boxes: calls noted; a box's text is the record's text, cut to the size asked.
void __wrap__ZN2sf13EditBoxCreateEiiiiiiiiiiii(int box, int x, int y, int width, int height,
                                               int fontSize, int textRed, int textGreen,
                                               int textBlue, int backRed, int backGreen,
                                               int backBlue) {
  std::string call = "EditBoxCreate";
  // Keeps the order of the parameters, so a line holds the box, its place and size, the font size,
  // then the text and back colours.
  for (int v : {box, x, y, width, height, fontSize, textRed, textGreen, textBlue, backRed,
                backGreen, backBlue}) {
    call += " " + std::to_string(v);
  }
  Note(call);
}
void __wrap__ZN2sf14EditBoxDestroyEii(int box, int imeOff) {
  Note("EditBoxDestroy " + std::to_string(box) + " " + std::to_string(imeOff));
}
void __wrap__ZN2sf15EditBoxSetFocusEi(int box) { Note("EditBoxSetFocus " + std::to_string(box)); }
void __wrap__ZN2sf14EditBoxSetTextEiPKc(int box, const char* text) {
  Note("EditBoxSetText " + std::to_string(box) + " " + text);
}
void __wrap__ZN2sf14EditBoxGetTextEiPci(int box, char* buffer, int size) {
  Note("EditBoxGetText " + std::to_string(box) + " " + std::to_string(size));
  const std::string& text = sf::test::InterpreterFakes.editBoxText;
  // One byte is kept back for the terminator, so size must be at least 1. With size 4, hello
  // becomes hel. The cut counts bytes and may split a two-byte character.
  const size_t kept = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), kept);
  buffer[kept] = '\0';
}
}

namespace sf::test {

// One record for the whole test program: answers and noted calls stay until a test resets them.
InterpreterFakeRecord InterpreterFakes;

}  // namespace sf::test

/*
 * Records calls to the text output functions while still letting the real ones run. The linker's
 * wrap option sends a call for a symbol to its __wrap_ version, which logs the arguments in
 * PrinterFakes and passes them on to __real_. The log is global and nothing here empties it, so a
 * test that runs several cases has to reset it between them.
 */
#include "printer_fakes.h"

#include <cstring>

extern "C" {
// These are mangled C++ names: 13 is the length of PutMsgWinChar and each i is an int parameter. A
// changed signature changes the symbol, so the declaration, the wrapper and the linker option must
// change together. extern "C" keeps the names from being mangled again.
void __real__ZN2sf13PutMsgWinCharEiiiiiiii(int, int, int, int, int, int, int, int);
void __real__ZN2sf14PutMsgWinPictoEiiiiiiii(int, int, int, int, int, int, int, int);
void __real__ZN2sf15BreakMsgWinLineEiii(int, int, int);
void __real__ZN2sf18PlaceKeyWaitCursorEii(int, int);
void __real__ZN2sf15PrintMsgWinNameEiPKc(int, const char*);
void __real__ZN2sf17RestartMessageKoeEv();
void __real__ZN2sf7StopKoeEii(int, int);
void __real__ZN2sf13MsgBkStoreAllEi(int);
void __real__ZN2sf22FsMsgBkAppendCharOfWinEiiiii(int, int, int, int, int);
void __real__ZN2sf19FsMsgBkSetNameOfWinEiPKc(int, const char*);
}

namespace sf::test {

PrinterFakeRecord PrinterFakes;

// Keeps the call order but takes only "char" entries, so pictographs and line breaks do not
// appear.
std::vector<int> PrintedCodes() {
  std::vector<int> codes;
  for (const PrinterCall& call : PrinterFakes.calls) {
    if (call.what == "char") codes.push_back(call.value);
  }
  return codes;
}

int CountCalls(const char* what) {
  int n = 0;
  for (const PrinterCall& call : PrinterFakes.calls) n += call.what == what ? 1 : 0;
  return n;
}

}  // namespace sf::test

using sf::test::PrinterFakes;

extern "C" {

// The entry is logged before the real call, so wrapped calls made inside it come later in the log.
void __wrap__ZN2sf13PutMsgWinCharEiiiiiiii(int window, int code, int half, int toBackPage,
                                           int group, int dim, int draw, int store) {
  PrinterFakes.calls.push_back({"char", window, code, half, {}});
  __real__ZN2sf13PutMsgWinCharEiiiiiiii(window, code, half, toBackPage, group, dim, draw, store);
}

void __wrap__ZN2sf14PutMsgWinPictoEiiiiiiii(int window, int number, int coloured, int toBackPage,
                                            int group, int dim, int draw, int store) {
  PrinterFakes.calls.push_back({"picto", window, number, coloured, {}});
  __real__ZN2sf14PutMsgWinPictoEiiiiiiii(window, number, coloured, toBackPage, group, dim, draw,
                                         store);
}

void __wrap__ZN2sf15BreakMsgWinLineEiii(int window, int toBackPage, int record) {
  PrinterFakes.calls.push_back({"break", window, 0, toBackPage, {}});
  __real__ZN2sf15BreakMsgWinLineEiii(window, toBackPage, record);
}

// The page comes first here, but the log puts the window first and keeps the page as the value.
void __wrap__ZN2sf18PlaceKeyWaitCursorEii(int page, int window) {
  PrinterFakes.calls.push_back({"cursor", window, page, 0, {}});
  __real__ZN2sf18PlaceKeyWaitCursorEii(page, window);
}

// A null name is logged as empty text, while the real function still receives the null.
void __wrap__ZN2sf15PrintMsgWinNameEiPKc(int window, const char* name) {
  PrinterFakes.calls.push_back({"name", window, 0, 0, name != nullptr ? name : ""});
  __real__ZN2sf15PrintMsgWinNameEiPKc(window, name);
}

// Counted apart from the call list, so CountCalls does not see replays.
void __wrap__ZN2sf17RestartMessageKoeEv() {
  ++PrinterFakes.koeReplays;
  __real__ZN2sf17RestartMessageKoeEv();
}

void __wrap__ZN2sf7StopKoeEii(int forget, int force) {
  PrinterFakes.calls.push_back({"stopkoe", 0, forget, force, {}});
  __real__ZN2sf7StopKoeEii(forget, force);
}

void __wrap__ZN2sf13MsgBkStoreAllEi(int force) {
  PrinterFakes.calls.push_back({"bkstore", 0, force, 0, {}});
  __real__ZN2sf13MsgBkStoreAllEi(force);
}

// The size and picto arguments are passed on but not logged.
void __wrap__ZN2sf22FsMsgBkAppendCharOfWinEiiiii(int window, int size, int code, int kind,
                                                 int picto) {
  PrinterFakes.calls.push_back({"bkpage-char", window, code, kind, {}});
  __real__ZN2sf22FsMsgBkAppendCharOfWinEiiiii(window, size, code, kind, picto);
}

void __wrap__ZN2sf19FsMsgBkSetNameOfWinEiPKc(int window, const char* name) {
  PrinterFakes.calls.push_back({"bkpage-name", window, 0, 0, name != nullptr ? name : ""});
  __real__ZN2sf19FsMsgBkSetNameOfWinEiPKc(window, name);
}

}  // extern "C"

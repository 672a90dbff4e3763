// Recording fakes of the window operations the printer calls: the test program is linked so that
// these calls come here first; each is recorded and handed on to the real one. The read-flag
// window's calls go through the debugger's entries; the read-marker tests record them here too.
#pragma once

#include <string>
#include <vector>

namespace sf::test {

struct PrinterCall {
  // "char", "picto", "break", "cursor", "name", "stopkoe", "bkstore", "readflag-show",
  // "readflag-set", "bkpage-char", "bkpage-name" (the full-screen backlog's page)
  std::string what;
  int window = 0;  // the scene of the read-flag window's calls
  int value = 0;   // the code, the pictograph number, the page flag, the read flag
  int extra = 0;   // half, coloured, toBackPage, keepSelection
  std::string text;
};
struct PrinterFakeRecord {
  std::vector<PrinterCall> calls;
  int koeReplays = 0;
};
extern PrinterFakeRecord PrinterFakes;

// The codes put into windows, in order.
std::vector<int> PrintedCodes();
int CountCalls(const char* what);

}  // namespace sf::test

// A run that showed a message box ends with status 0 under the leak check: the close button's
// question answered Yes, with debug mode off and with the debug window host open.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "real_window/demo_window.h"
#include "real_window/x_session.h"

namespace sf::test {
namespace {

TEST_F(DemoWindow, AQuitAnsweredInTheDesktopsBoxEndsCleanUnderTheLeakCheck) {
  for (const std::string debugSwitch : {"/DEBUGOFF", "/DEBUGON"}) {
    SCOPED_TRACE(debugSwitch);
    StartDemo({"ASAN_OPTIONS=detect_leaks=1"}, debugSwitch);
    ASSERT_TRUE(Settle());
    if (debugSwitch == "/DEBUGON") {
      x_.Key(XK_F8, {}, 300);
      XWindowInfo host;
      ASSERT_TRUE(XSession::WaitFor([&] { return FindWindow(" - debug", &host); }, 30000))
          << "no debug window host";
      ASSERT_TRUE(FindWindow("Sunfable demo", &window_, " - debug"));
    }
    x_.Close(window_);
    XWindowInfo box;
    ASSERT_TRUE(XSession::WaitFor(
        [&] {
          for (const XWindowInfo& window : x_.Windows()) {
            if (window.title.find("Sunfable demo") == std::string::npos &&
                window.title.find(" - debug") == std::string::npos) {
              box = window;
              return true;
            }
          }
          return false;
        },
        30000))
        << "no question box";
    x_.Focus(box);
    x_.Key(XK_Return);
    EXPECT_EQ(x_.WaitForExit(60000), 0) << x_.ProgramOutput();
  }
}

}  // namespace
}  // namespace sf::test

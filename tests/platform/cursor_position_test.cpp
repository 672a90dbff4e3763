#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "support/headless_session.h"
#include "support/x_client.h"

namespace sf::platform {
namespace {

// The headless back end answers the positions its script moved the pointer to.
TEST(CursorPosition, TheHeadlessPointerIsWhereTheScriptPutIt) {
  test::HeadlessSession session;
  session.Script("1 move 123 45\n2 click left 7 8\n");
  session.NextPoll();
  EXPECT_EQ(GetCursorPosition().x, 123);
  EXPECT_EQ(GetCursorPosition().y, 45);
  session.NextPoll();
  EXPECT_EQ(GetCursorPosition().x, 7);
  EXPECT_EQ(GetCursorPosition().y, 8);
}

// Another X client moves the pointer, as a warp, a tablet or a remote desktop does.
class PointerMover {
 public:
  bool Ready() const { return x_.Ready() && warp_ != nullptr && sync_ != nullptr; }
  void MoveTo(int x, int y) {
    warp_(x_.Display(), 0, x_.RootWindow(), 0, 0, 0, 0, x, y);
    sync_(x_.Display(), 0);
  }

 private:
  using WarpPointer = int (*)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned,
                              int, int);
  using Sync = int (*)(void*, int);
  test::XClient x_;
  WarpPointer warp_ = x_.Function<WarpPointer>("XWarpPointer");
  Sync sync_ = x_.Function<Sync>("XSync");
};

void DrainEvents() {
  PumpEvents();
  Event event;
  while (PollEvent(&event)) {
  }
}

// Runs on the real back end under Xvfb only (the xvfb-run test of CMakeLists.txt sets
// SUNFABLE_XVFB_TEST). The pointer's position after a move by another client is the new one at
// the first poll, not one move late.
TEST(CursorPositionXvfb, APointerMovedByAnotherClientIsSeenAtTheNextPoll) {
  if (std::getenv("SUNFABLE_XVFB_TEST") == nullptr) GTEST_SKIP() << "runs under xvfb-run";
  PointerMover mover;
  ASSERT_TRUE(mover.Ready()) << "no X display to move the pointer on";
  ForceBackend(Backend::kSdl);
  ASSERT_TRUE(CreateMainWindow(640, 480, "cursor test"));
  ShowMainWindow(true);
  DrainEvents();
  const Point window = GetMainWindowPosition();
  mover.MoveTo(window.x + 50, window.y + 60);
  DrainEvents();
  GetCursorPosition();
  const Point moves[] = {{100, 80}, {300, 200}, {20, 400}};
  for (const Point& to : moves) {
    mover.MoveTo(window.x + to.x, window.y + to.y);
    DrainEvents();
    const Point seen = GetCursorPosition();
    EXPECT_EQ(seen.x, to.x);
    EXPECT_EQ(seen.y, to.y);
  }
  DestroyMainWindow();
  ForceBackend(Backend::kHeadless);
}

}  // namespace
}  // namespace sf::platform

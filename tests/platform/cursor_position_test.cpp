#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/events.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "support/headless_session.h"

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

// Another X client moves the pointer, as a warp, a tablet or a remote desktop does: libX11 is
// taken at run time, so that the tests need none of its headers.
class PointerMover {
 public:
  PointerMover() {
    library_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) return;
    open_ = reinterpret_cast<OpenDisplay>(dlsym(library_, "XOpenDisplay"));
    close_ = reinterpret_cast<CloseDisplay>(dlsym(library_, "XCloseDisplay"));
    root_ = reinterpret_cast<RootWindow>(dlsym(library_, "XDefaultRootWindow"));
    warp_ = reinterpret_cast<WarpPointer>(dlsym(library_, "XWarpPointer"));
    sync_ = reinterpret_cast<Sync>(dlsym(library_, "XSync"));
    if (open_ && close_ && root_ && warp_ && sync_) display_ = open_(nullptr);
  }
  ~PointerMover() {
    if (display_ != nullptr) close_(display_);
    if (library_ != nullptr) dlclose(library_);
  }
  bool Ready() const { return display_ != nullptr; }
  void MoveTo(int x, int y) {
    warp_(display_, 0, root_(display_), 0, 0, 0, 0, x, y);
    sync_(display_, 0);
  }

 private:
  using OpenDisplay = void* (*)(const char*);
  using CloseDisplay = int (*)(void*);
  using RootWindow = unsigned long (*)(void*);
  using WarpPointer = int (*)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned,
                              int, int);
  using Sync = int (*)(void*, int);
  void* library_ = nullptr;
  void* display_ = nullptr;
  OpenDisplay open_ = nullptr;
  CloseDisplay close_ = nullptr;
  RootWindow root_ = nullptr;
  WarpPointer warp_ = nullptr;
  Sync sync_ = nullptr;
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

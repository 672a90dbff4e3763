// The start of a debug window benchmark: the headless back end on the virtual clock with a main
// window and the engine's hooks, in debug mode, no debug window placed yet; and its end.
#pragma once

#include "base/debug_mode.h"
#include "base/memory.h"
#include "debugger/host/debug_window.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/window.h"
#include "shell/engine_hooks.h"

namespace bench {

inline void StartBenchDebugger() {
  sf::MemStartUp();
  sf::platform::ForceBackend(sf::platform::Backend::kHeadless);
  sf::platform::SetClockSource(sf::platform::ClockSource::kVirtual);
  sf::platform::headless::Reset();
  sf::platform::CreateMainWindow(640, 480, "bench");
  sf::InstallEngineHooks();
  sf::DebugModeFlag = 1;
  sf::ResetDebugWindowPlacements();
}

inline void EndBenchDebugger() {
  sf::CloseAllDebugWindows();
  sf::DebugModeFlag = 0;
  sf::platform::DestroyMainWindow();
  sf::platform::headless::Reset();
  sf::platform::SetClockSource(sf::platform::ClockSource::kFollowBackend);
}

}  // namespace bench

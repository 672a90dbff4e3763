/*
 * Drives the headless back end for a test: the constructor resets it and opens a shown window,
 * scripts and dialog steps are queued in it, and NextPoll runs a poll and drains its events. The
 * back end's state lies outside the session object, which is why both the constructor and the
 * destructor reset it.
 */
#include "support/headless_session.h"

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/dialog_steps.h"
#include "platform/headless/headless.h"
#include "platform/window.h"

namespace sf::platform {

void PrintTo(const Event& event, std::ostream* out) {
  *out << "{type " << static_cast<int>(event.type) << " key " << event.key << " sided "
       << event.sidedKey << (event.repeat ? " repeat" : "") << " button "
       << static_cast<int>(event.button) << " at " << event.x << "," << event.y << " wheel "
       << event.wheelDelta << "}";
}

}  // namespace sf::platform

namespace sf::test {

HeadlessSession::HeadlessSession(int width, int height, std::string_view titleSjis) {
  // Chosen before CreateMainWindow, so that the window is made by the headless back end.
  platform::ForceBackend(platform::Backend::kHeadless);
  platform::headless::Reset();
  if (!platform::CreateMainWindow(width, height, titleSjis)) {
    ADD_FAILURE() << "the headless main window could not be created";
  }
  platform::ShowMainWindow(true);
}

HeadlessSession::~HeadlessSession() {
  platform::DestroyMainWindow();
  platform::headless::Reset();
}

void ScheduleInputScript(std::string_view text) {
  std::vector<platform::headless::ScriptedEvent> events;
  std::string error;
  // ASSERT_TRUE leaves just this function, so the caller goes on with nothing scheduled.
  ASSERT_TRUE(platform::headless::ParseInputScript(text, &events, &error)) << error;
  for (const auto& e : events) platform::headless::ScheduleScripted(e);
}

void HeadlessSession::Script(std::string_view text) { ScheduleInputScript(text); }

std::vector<platform::Event> HeadlessSession::NextPoll() {
  std::vector<platform::Event> events;
  platform::PumpEvents();
  platform::Event event;
  while (platform::PollEvent(&event)) events.push_back(event);
  return events;
}

bool HeadlessSession::WindowSteps(int windowId, std::string_view steps) {
  std::vector<platform::headless::DialogStep> parsed;
  EXPECT_TRUE(platform::headless::ParseDialogSteps(steps, &parsed)) << steps;
  for (const auto& step : parsed) {
    platform::headless::ToolAction action;
    // The poll that NextPoll runs below: after 4 polls so far, the steps are set for poll 5.
    action.poll = platform::headless::PollCount() + 1;
    action.windowId = windowId;
    action.step = step;
    platform::headless::ScheduleToolAction(action);
  }
  NextPoll();
  // The whole queue has to be empty, not just the steps queued here.
  return platform::headless::PendingToolActions().empty();
}

}  // namespace sf::test

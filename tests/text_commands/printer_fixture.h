// The fixture of the printer's tests: window 0 current on an empty game state, a scene image to
// read from, the virtual clock, and the recording fakes emptied; everything put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/virtual_clock.h"

namespace sf {

struct InterpContext;
struct SceneRecord;

namespace test {

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static InterpContext& Ctx();
  static SceneRecord& Rec();
  // The reader's position from the start of the bytecode.
  static int Offset();
  // The scene's bytecode, read from its start.
  static void Install(const std::string& bytecode);
  // Runs the scene as the main loop would, the windows opened, closed and cleared by the frame
  // step whenever the text waits for them.
  static void Run();
  // Runs the command at the position as the main loop would: one that waits at its "#" while a
  // window opens or clears its page runs again after the frame's window work.
  static void Dispatch();
  // Window 0 with exactly cols x rows cells (no allowance at the line's end), used and open.
  static void OpenWindow(int cols, int rows);
  // Text goes out without the open wait and the text speed, as in the no-wait mode.
  static void NoWait();
  // A #NAMAE entry: the name, the name shown, the colour mode and its two colour values.
  static void AddNamae(const char* name, const char* shown, int mode, int c1, int c2);
  // The newest debug log entry's message, or its comment.
  static std::string NewestMessage(bool comment = false);

  VirtualClock clock_;
};

}  // namespace test
}  // namespace sf

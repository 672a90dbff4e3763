/*
 * Drives the call stack on the live state block's interpreter context and checks what pushes,
 * pops, truncation and a reset leave in it, then how a saved scene offset is repaired from its
 * marker bytes. Set-up clears the block, the headless platform and the message ring before the
 * context is initialised, so depth, messages and boxes count from nothing in each test. The
 * results are read from the context, from the message ring and from the recorded message boxes.
 */
#include "interpreter/flow/call_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "platform/headless/headless.h"
#include "platform/text_encoding.h"
#include "support/engine_text.h"

namespace sf {
namespace {

using platform::Utf8ToSjis;

using test::EngineText;

class CallStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSaveStateBlock(LiveStateBlock);
    platform::headless::Reset();
    DebugMsgRingInit();
    InitInterpContext();
  }
  void TearDown() override {
    // The flag lies outside the state block, so clearing the block would leave it on for the next
    // test.
    DebugModeFlag = 0;
    DebugMsgRingFree();
    ClearSaveStateBlock(LiveStateBlock);
  }

  int Push(int scene) {
    const uint8_t marker[kPosMarkerSize] = {static_cast<uint8_t>(scene)};
    return PushCallFrame(ctx_, {scene, 1, 100 + scene, kCallGosub, 0}, marker, 7,
                         {scene + 1, 0, 0, kCallFar, 3});
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (int i = 0; i < DebugMsgRing.count; ++i) {
      texts.push_back(DebugMsgRing.entries[i].message.Text());
    }
    return texts;
  }
  static int CountMessagesStartingWith(const std::string& prefix) {
    int count = 0;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    for (const std::string& text : Messages()) count += text.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }

  InterpContext& ctx_ = LiveStateBlock.interpContext;
};

TEST_F(CallStackTest, PushClearsAndPopRestoresTheCallersLocals) {
  LiveStateBlock.bankL[0] = 5;
  std::strcpy(LiveStateBlock.bankK[1], "caller");
  ASSERT_EQ(Push(10), 1);
  EXPECT_EQ(ctx_.depth, 1);
  EXPECT_EQ(LiveStateBlock.bankL[0], 0);
  EXPECT_STREQ(LiveStateBlock.bankK[1], "");
  // The callee's own values must be lost at the pop: 99 gives way to the saved 5, "callee" to
  // "caller".
  LiveStateBlock.bankL[0] = 99;
  std::strcpy(LiveStateBlock.bankK[1], "callee");

  CallPosition caller;
  uint8_t marker[kPosMarkerSize] = {};
  int line = 0;
  ASSERT_EQ(PopCallFrame(ctx_, &caller, marker, &line), 1);
  EXPECT_EQ(ctx_.depth, 0);
  EXPECT_EQ(LiveStateBlock.bankL[0], 5);
  EXPECT_STREQ(LiveStateBlock.bankK[1], "caller");
  EXPECT_EQ(caller.scene, 10);
  EXPECT_EQ(caller.offset, 110);
  EXPECT_EQ(marker[0], 10);
  EXPECT_EQ(line, 7);
  // The stack is empty again by now, which a pop answers with 0.
  EXPECT_EQ(PopCallFrame(ctx_, &caller, marker, &line), 0);
}

TEST_F(CallStackTest, The64thPushSucceedsAndThe65thIsRefused) {
  DebugModeFlag = 1;
  for (int i = 0; i < 64; ++i) ASSERT_EQ(Push(i), 1);
  EXPECT_EQ(ctx_.depth, 64);
  // A refused push must not touch the caller's locals; clearing them before the depth check would
  // turn this 3 into 0.
  LiveStateBlock.bankL[2] = 3;
  EXPECT_EQ(Push(64), 0);
  EXPECT_EQ(ctx_.depth, 64);
  EXPECT_EQ(LiveStateBlock.bankL[2], 3);
  EXPECT_EQ(Messages().back(), EngineText("■ＥＲＲ：ＣＡＬＬスタックが%!d回を超えました。", 64));
}

TEST_F(CallStackTest, DepthWarningsAt8And16And32ComeAgainAfterAClear) {
  DebugModeFlag = 1;
  const std::string warning = Utf8ToSjis("★警告：コール数が");
  // Forty pushes pass 8, 16 and 32, which gives three warnings in the ring. Just one box is shown,
  // the one for 32.
  for (int i = 0; i < 40; ++i) Push(i);
  EXPECT_EQ(CountMessagesStartingWith(warning), 3);
  EXPECT_EQ(CountMessagesStartingWith(EngineText("★警告：コール数が%!d回を超えました。", 32)), 1);
  ASSERT_EQ(platform::headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(platform::headless::MessageBoxes()[0].textSjis,
            EngineText("コール数が%!d回を超えました。現在のコール数は%!d回です。", 32, 32));

  ClearCallStack(ctx_);
  EXPECT_EQ(ctx_.depth, 0);
  // Eight pushes from depth 0 cross only the first threshold, so the count goes from 3 to 4.
  for (int i = 0; i < 8; ++i) Push(i);
  EXPECT_EQ(CountMessagesStartingWith(warning), 4);
}

TEST_F(CallStackTest, CallStackCommands) {
  ctx_.callKind = kCallFar;
  ctx_.farCallType = 4;
  ctx_.scene = 12;
  // The first dummy frame keeps the real caller, a far call of type 4. The context is a dummy call
  // from then on, so the second frame has the dummy kind on both sides.
  EXPECT_EQ(PushDummyFrames(ctx_, 2), 1);
  EXPECT_EQ(ctx_.depth, 2);
  EXPECT_EQ(ctx_.frames[0].callerKind, kCallFar);
  EXPECT_EQ(ctx_.frames[0].callerType, 4);
  EXPECT_EQ(ctx_.frames[1].callerKind, kCallDummy);
  EXPECT_EQ(ctx_.frames[1].calleeKind, kCallDummy);
  EXPECT_EQ(ctx_.callKind, kCallDummy);
  EXPECT_EQ(ctx_.frames[2].callerScene, 12);  // the current position above the top

  // Truncating to the depth the stack already has changes nothing.
  TruncateCallStack(ctx_, 2);
  EXPECT_EQ(ctx_.depth, 2);
  // Asking for more frames than there are pops those present and still answers 1; only an empty
  // stack gives 0.
  EXPECT_EQ(PopFrames(ctx_, 5), 1);
  EXPECT_EQ(ctx_.depth, 0);
  EXPECT_EQ(ctx_.callKind, kCallFar);
  EXPECT_EQ(ctx_.farCallType, 4);
  EXPECT_EQ(PopFrames(ctx_, 1), 0);

  for (int i = 0; i < 3; ++i) Push(i);
  // Push names a gosub as the caller's kind and a far call as the callee's, so the kind expected
  // here is the caller side of a dropped frame.
  TruncateCallStack(ctx_, 1);
  EXPECT_EQ(ctx_.depth, 1);
  EXPECT_EQ(ctx_.callKind, kCallGosub);
}

TEST_F(CallStackTest, InitEmptiesThePositionTheStackAndTheSceneRecord) {
  Push(1);
  ctx_.scene = 5;
  ctx_.line = 9;
  LiveSceneRecord.stop = 1;
  // Any non-null address will do; the reset has to drop it.
  const uint8_t byte = 0;
  LiveSceneRecord.cur = &byte;
  SceneCache[3].block.handle = 1234;  // not a real block: it must be forgotten, not freed
  InitInterpContext();
  EXPECT_EQ(ctx_.scene, -1);
  EXPECT_EQ(ctx_.loadedScene, -1);
  EXPECT_EQ(ctx_.depth, 0);
  EXPECT_EQ(ctx_.line, 0);
  EXPECT_EQ(LiveSceneRecord.stop, 0);
  EXPECT_EQ(LiveSceneRecord.cur, nullptr);
  EXPECT_EQ(SceneCache[3].block.handle, 0u);
}

class SavedPositionTest : public CallStackTest {
 protected:
  // Bytecode of distinct bytes with a line marker at 40 and a read marker at 46.
  static std::vector<uint8_t> Scene(int shift) {
    std::vector<uint8_t> code(600);
    // The filler cycles through 0x20 to 0x79, so the newline at 40 + shift is the only one.
    for (size_t i = 0; i < code.size(); ++i) code[i] = static_cast<uint8_t>(0x20 + i % 90);
    std::vector<uint8_t> body = {'\n', 1, 0, 'A', 'B', 'C', '@', 5, 0, 'D'};
    std::copy(body.begin(), body.end(), code.begin() + 40 + shift);
    return code;
  }
};

TEST_F(SavedPositionTest, FindsAMovedMarkerAndIgnoresRenumberedLines) {
  DebugModeFlag = 1;
  const std::vector<uint8_t> old = Scene(0);
  uint8_t marker[kPosMarkerSize];
  std::memcpy(marker, old.data() + 30, kPosMarkerSize);

  std::vector<uint8_t> renumbered = old;
  // Only the numbers behind the two markers differ, so the offset stays at 30 and nothing is
  // logged.
  renumbered[41] = 9;  // another line number
  renumbered[47] = 6;  // another read marker
  int32_t offset = 30;
  EXPECT_EQ(CorrectSavedPosition(&offset, 600, renumbered.data(), marker), 1);
  EXPECT_EQ(offset, 30);
  EXPECT_EQ(DebugMsgRing.count, 0);

  // Ten bytes go in front and the last ten are cut, so the size stays 600 and what stood at 30 is
  // found at 40.
  std::vector<uint8_t> moved(10, 0x7F);
  moved.insert(moved.end(), old.begin(), old.end() - 10);
  offset = 30;
  EXPECT_EQ(CorrectSavedPosition(&offset, 600, moved.data(), marker), 1);
  EXPECT_EQ(offset, 40);
  EXPECT_EQ(Messages().back(), Utf8ToSjis("★警告：シーンアドレス修正(10 byte)"));

  // Bytes that are all 0x33 match nowhere; the failure leaves the offset as it was.
  std::vector<uint8_t> other(600, 0x33);
  offset = 30;
  EXPECT_EQ(CorrectSavedPosition(&offset, 600, other.data(), marker), 0);
  EXPECT_EQ(offset, 30);
  EXPECT_EQ(Messages().back(), Utf8ToSjis("■ＥＲＲ：シーンアドレス"));

  offset = 5000;  // far outside: both directions are spent without a read past the end
  EXPECT_EQ(CorrectSavedPosition(&offset, 600, other.data(), marker), 0);
  // A size of 0 and a null bytecode pointer are refused with messages of their own, again without
  // changing the offset.
  EXPECT_EQ(CorrectSavedPosition(&offset, 0, other.data(), marker), 0);
  EXPECT_EQ(Messages().back(), Utf8ToSjis("■ＥＲＲ：シーンアドレス(Size)"));
  EXPECT_EQ(CorrectSavedPosition(&offset, 600, nullptr, marker), 0);
  EXPECT_EQ(Messages().back(), Utf8ToSjis("■ＥＲＲ：シーンアドレス(NULL)"));
  EXPECT_EQ(offset, 5000);
}

}  // namespace
}  // namespace sf

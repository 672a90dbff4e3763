/*
 * Builds a header and bytecode in one memory block and points the live scene record and the
 * interpreter context at it. Record and context are shared by everything that runs, so there is
 * one image at a time: installing a new one frees the one before.
 */
#include "support/scene_image.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "base/memory.h"
#include "interpreter/flow/call_stack.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"

namespace sf::test {
void InstallSceneImage(int scene, std::string_view bytecode, int headerForm) {
  ReleaseSceneImage();
  SceneRecord& rec = LiveSceneRecord;
  const int headerSize = static_cast<int>(sizeof(SeenHeader));
  // One byte more than the bytecode, counted in both the header's size and the record's.
  const int size = static_cast<int>(bytecode.size()) + 1;
  MemAlloc(rec.block, headerSize + size, "TEST_SCENE");
  auto* image = rec.block.As<uint8_t>();
  auto* header = reinterpret_cast<SeenHeader*>(image);
  header->compileVersion = headerForm == 1 ? 20002 : 10002;
  header->bodyOffset = headerSize;
  header->bytecodeSize = size;
  std::memcpy(image + headerSize, bytecode.data(), bytecode.size());
  rec.header = header;
  rec.headerForm = headerForm;
  rec.bytecode = image + headerSize;
  rec.size = size;
  rec.cur = nullptr;
  rec.stop = 0;
  rec.inQuote = 0;
  InterpContext& ctx = LiveStateBlock.interpContext;
  ctx.scene = scene;
  ctx.loadedScene = scene;
  ctx.offset = 0;
}

void ReleaseSceneImage() {
  SceneRecord& rec = LiveSceneRecord;
  if (rec.block.handle != 0) MemFree(rec.block);
  // Clearing the record also clears the handle, so a second release frees nothing.
  rec = SceneRecord{};
}

void DispatchCommandImage(std::string_view bytes, bool readsAll) {
  InstallSceneImage(1, bytes);
  // Installing leaves cur null, so the read position is set to the first byte before the dispatch.
  LiveSceneRecord.cur = LiveSceneRecord.bytecode;
  DispatchCommand(LiveStateBlock.interpContext, LiveSceneRecord);
  FreeCommandParams(kCommandParamCount, CommandParams);
  if (!readsAll) return;
  // Measured against the bytes given, not the record's size, which is one larger.
  EXPECT_EQ(LiveSceneRecord.cur - LiveSceneRecord.bytecode,
            static_cast<std::ptrdiff_t>(bytes.size()))
      << "the command left its parameters unread";
}

}  // namespace sf::test

// A process killed at any moment while it saves over and over leaves the slot whole: the last
// completed save or the one before, never a missing or half-written file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <vector>

#include "base/file_access.h"
#include "base/folders.h"
#include "config/gameexe_config.h"
#include "interpreter/save_files.h"
#include "support/game_folder.h"

namespace sf {
namespace {

// Marks the image so that each save differs from the one before.
void MarkImage(uint32_t mark) {
  auto* bytes = reinterpret_cast<uint8_t*>(&SavePointImage);
  for (size_t i = 0; i < sizeof SavePointImage; i += 1021) {
    bytes[i] = static_cast<uint8_t>(mark + i);
  }
}

// Holds the saving process between its write and the replacement of the slot, the moment in
// which a save that wrote or removed the slot's file first would leave it broken.
void PauseAfterWrite(const char*) { usleep(30'000); }

TEST(SaveCrash, AKillAtAnyMomentOfASaveLeavesAWholeSlot) {
  test::GameFolder game;
  std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
  game.UseAsSaveFolder();
  GameexeRebuild(Gameexe.program);
  ClearSaveHeaderCache();
  ClearSaveStateBlock(SavePointImage);
  SavePointExists = 1;
  MarkImage(0);
  ASSERT_EQ(SaveToSlot(0, false, false), 1);

  std::mt19937 rng(std::random_device{}());
  std::vector<uint8_t> body(sizeof(SaveStateBlock));
  for (int round = 0; round < 6; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SetSafetySaveWrittenHook(PauseAfterWrite);
      for (uint32_t mark = 1;; ++mark) {
        MarkImage(mark);
        SaveToSlot(0, false, false);
      }
    }
    usleep(std::uniform_int_distribution<useconds_t>(20'000, 600'000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    MemBlock file;
    const int size = ReadWholeFile("save000.sav", file, kBaseSlotSave, kKindSlotSaveData, "TEST");
    ASSERT_GT(size, 0) << "round " << round;
    EXPECT_EQ(CheckSaveHeader(size, file.data), 1) << "round " << round;
    MemFree(file);
    EXPECT_TRUE(LoadSaveBody(body.data(), 0)) << "round " << round;
  }
  SavePointExists = 0;
  ClearSaveHeaderCache();
  std::memset(BaseFolderTable, 0, sizeof BaseFolderTable);
}

}  // namespace
}  // namespace sf

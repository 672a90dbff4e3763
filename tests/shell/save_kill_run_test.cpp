// A run of the program killed at any moment while its scenario saves over and over leaves the slot
// whole: the last completed save, never a missing, cut or half-replaced file.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "support/game_folder.h"
#include "support/program_run.h"
#include "support/save_file_reader.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using test::Lit;

// The file events of a folder (creating, opening, writing, closing, renaming, removing), one at
// a time as they happen.
class FolderEvents {
 public:
  explicit FolderEvents(const std::string& folder) : fd_(inotify_init1(IN_CLOEXEC)) {
    inotify_add_watch(fd_, folder.c_str(),
                      IN_CREATE | IN_OPEN | IN_MODIFY | IN_CLOSE | IN_MOVE | IN_DELETE);
  }
  ~FolderEvents() { close(fd_); }
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  // Waits for the next event and gives the name of the file it concerns ("" for the folder
  // itself); false when none came within 20 s.
  bool Next(std::string* name) {
    if (at_ >= size_) {
      pollfd wait{fd_, POLLIN, 0};
      if (poll(&wait, 1, 20'000) != 1) return false;
      const ssize_t got = read(fd_, buffer_, sizeof buffer_);
      if (got <= 0) return false;
      size_ = static_cast<size_t>(got);
      at_ = 0;
    }
    const auto* event = reinterpret_cast<const inotify_event*>(buffer_ + at_);
    at_ += sizeof(inotify_event) + event->len;
    *name = event->len > 0 ? event->name : "";
    return true;
  }

 private:
  int fd_;
  alignas(inotify_event) char buffer_[16384];
  size_t size_ = 0;
  size_t at_ = 0;
};

TEST(SaveKillRun, AKillDuringALoopOfSavesLeavesAWholeSlot) {
  // A0 counts the saves and A1 = A0 * 7 + 3 goes with it, so a body that mixed two saves shows.
  const std::string a0 = test::Var(test::kBankA, Lit(0));
  const std::string loop =
      test::Assign(a0, test::op::kAdd + 20, Lit(1)) +
      test::Assign(test::Var(test::kBankA, Lit(1)), test::op::kSet,
                   a0 + test::Op(test::op::kMul) + Lit(7) + test::Op(test::op::kAdd) + Lit(3)) +
      test::Cmd8(1, 4, 3104, 1, 0) + test::ParamList({Lit(0)}) + test::Cmd8(0, 6, 1, 0, 0) +
      test::Target(0);
  test::GameFolder game({"#CAPTION=\"KILL\"", "#SEEN_START=1"});
  game.AddFile(
      "SEEN.TXT",
      test::SeenPackWriter().Add(1, test::SeenFileBuilder().Bytecode(loop).Build()).Build());
  game.AddFolder("SAVEDATA");
  const std::string slot = game.PathOf("SAVEDATA/save000.sav");

  // Each round kills the program at a random event of the slot's files (the slot and its
  // temporary file being created, written, read back or renamed) once the slot holds a save: a
  // save that wrote or removed the slot before its new bytes were whole would be caught with a
  // missing or cut slot.
  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < 3; ++round) {
    FolderEvents events(game.PathOf("SAVEDATA"));
    test::ProgramRun run(game, 1'000'000);
    ASSERT_TRUE(run.Started());
    std::string name;
    for (int k = std::uniform_int_distribution<int>(1, 10)(random); k > 0;) {
      ASSERT_TRUE(events.Next(&name)) << run.Output();
      if (name.starts_with("save000") && fs::exists(slot)) --k;
    }
    run.Kill();

    test::SaveFileContents save;
    ASSERT_EQ(test::ReadSaveFile(slot, "KILL", &save), "") << "round " << round;
    EXPECT_GE(save.IntVar(0, 0), 1) << "round " << round;
    EXPECT_EQ(save.IntVar(0, 1), save.IntVar(0, 0) * 7 + 3) << "round " << round;
  }

  // The reader refuses a slot that lost its last byte, so a cut file could not pass above.
  std::error_code error;
  fs::resize_file(slot, fs::file_size(slot) - 1, error);
  test::SaveFileContents cut;
  EXPECT_NE(test::ReadSaveFile(slot, "KILL", &cut), "");
}

}  // namespace
}  // namespace sf

// The program plays media through its media module, which it loads at the first media open: a
// movie's sound reaches the mix when the module is beside the program or in lib/sunfable of an
// installation, and without the module the program says so once and plays on without the movie.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/media_module.h"
#include "support/game_folder.h"
#include "support/media_writers.h"
#include "support/program_run.h"
#include "support/scene_builder.h"
#include "support/seen_files.h"

namespace sf {
namespace {

namespace fs = std::filesystem;
using test::Lit;

// The loudest sample of a WAV file the headless device wrote; -1 when it has no data chunk.
int LoudestSample(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t data = bytes.find("data");
  if (data == std::string::npos) return -1;
  int loudest = 0;
  for (size_t at = data + 8; at + 1 < bytes.size(); at += 2) {
    std::int16_t sample;
    std::memcpy(&sample, bytes.data() + at, 2);
    loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
  }
  return loudest;
}

// A place for the program file: a hard link where the file system allows, else a copy (the
// module is looked for beside the program file the process runs, so a symbolic link would not do).
void PlaceProgram(const fs::path& to) {
  fs::create_directories(to.parent_path());
  std::error_code error;
  fs::create_hard_link(test::ProgramRun::ThisProgram(), to, error);
  if (error) fs::copy_file(test::ProgramRun::ThisProgram(), to);
}

class MediaModuleRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // A looping movie over the whole picture, then a key wait that holds the scene.
    const std::string scene =
        test::Cmd8(1, 26, 2, 5, 3) +
        test::ParamList({test::Quoted("op"), Lit(-1), Lit(-1), Lit(-1), Lit(-1)}) +
        test::Cmd8(1, 4, 106, 0, 0);
    game_.AddFile(
        "SEEN.TXT",
        test::SeenPackWriter().Add(1, test::SeenFileBuilder().Bytecode(scene).Build()).Build());
    game_.AddFolder("MOV");
    ASSERT_TRUE(test::WriteMediaFile(game_.PathOf("MOV/op.mpg"),
                                     {.kind = test::MediaKind::kMpeg, .seconds = 1.0}));
  }

  // Runs `program` on the game for 40 frames: the loudest sample it mixed, and its output.
  int Run(const std::string& program, std::string* output) {
    const std::string wav = game_.PathOf("sound.wav");
    setenv("SUNFABLE_AUDIO_CAPTURE", wav.c_str(), 1);
    test::ProgramRun run(game_, 40, 0, program);
    unsetenv("SUNFABLE_AUDIO_CAPTURE");
    EXPECT_EQ(run.Wait(), 0) << run.Output();
    *output = run.Output();
    return LoudestSample(wav);
  }

  test::GameFolder game_{"#CAPTION=\"MOVIE\"", "#SEEN_START=1"};
};

constexpr const char* kNoModule = "movies and mp3 files cannot be played";

TEST_F(MediaModuleRun, AMoviePlaysThroughTheModuleBesideTheProgramOrInAnInstallation) {
  std::string output;
  EXPECT_GT(Run(test::ProgramRun::ThisProgram(), &output), 1000) << output;
  EXPECT_EQ(output.find(kNoModule), std::string::npos) << output;

  const fs::path built = fs::path(test::ProgramRun::ThisProgram()).parent_path();
  const fs::path installed = game_.PathOf("installed");
  PlaceProgram(installed / "bin" / "sunfable");
  fs::create_directories(installed / "lib" / "sunfable");
  fs::copy_file(built / platform::kMediaModuleFile,
                installed / "lib" / "sunfable" / platform::kMediaModuleFile);
  EXPECT_GT(Run(installed / "bin" / "sunfable", &output), 1000) << output;
  EXPECT_EQ(output.find(kNoModule), std::string::npos) << output;
}

TEST_F(MediaModuleRun, WithoutTheModuleTheMovieIsSkippedWithOneMessage) {
  const fs::path alone = game_.PathOf("alone/sunfable");
  PlaceProgram(alone);
  std::string output;
  EXPECT_EQ(Run(alone, &output), 0) << output;
  const size_t said = output.find(kNoModule);
  ASSERT_NE(said, std::string::npos) << output;
  EXPECT_EQ(output.find(kNoModule, said + 1), std::string::npos) << "said once\n" << output;
}

}  // namespace
}  // namespace sf

// Reading a large "gameexe.ini": cleaning 500 KB of text and walking it through every key family,
// beside a memcpy of the same bytes. The target is under 3 ms for the whole read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory.h"
#include "config/gameexe_config.h"
#include "config/gameexe_reader.h"

namespace {

// Builds a synthetic settings text and times cleaning and parsing it, with a plain copy of the
// same text as the yardstick. LargeGameexe joins numbered groups from KeyGroup until the size is
// reached, and both benchmarks build their input this way before timing starts. In the timed read,
// GameexeCleanText produces the block that GameexeParseLines then walks.
constexpr size_t kFileSize = 500 * 1024;

// One group of keys of every family. "{m}" stands for the group number modulo m, so that the
// repeated groups fill different entries of the tables.
constexpr char kKeyGroup[] =
    "; group {1000000} \x83\x65\x83\x58\x83\x67\r\n"
    "#CAPTION = \"\x83\x51\x81\x5B\x83\x80 ; // title\"\r\n"
    "#SEEN_START = 1\r\n#SAVE_CNT = 32\r\n#CANCELCALL = 9000, 1\r\n"
    "#MOUSEACTIONCALL.{8}.AREA = 0, 0, 100, 100\r\n"
    "FOLDNAME.G00 = \"G00\" = 0 : \"G00.PAK\"\r\n"
    "#KOEONOFF.{64}.(1,2,3).ON = \"name\"\r\n"
    "#CURSOR.{32}.NAME = \"cursor\"\r\n"
    "#SELBTN.{32}.NORMAL = 0, 0, 0, 255, 0\r\n"
    "#MSGBK_WINDOW.POS = 10, 20\r\n"
    "#COLOR_TABLE.{256} = 255, 128, 0\r\n"
    "#SYSCOM.{32}=U:\"\x83\x5A\x81\x5B\x83\x75\"\r\n"
    "#SEL.{1000} = 0, 0, 639, 479, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 255, 0\r\n"
    "#SELR.{1000} = 0, 0, 640, 480, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 255, 0\r\n"
    "#OBJECT.{512} = 3, 0, 0, 0, 0, 1, 0, 1\r\n"
    "#DSTRACK = 0 - 99999999 - 0 = \"BGM01\" = \"BGM01\"\r\n"
    "#SE.{32} = \"se\" = 1\r\n"
    "#SHAKE.{32} = (1,2,30)(3,4,30)(0,0,30)\r\n"
    "#NAMAE = \"a\" = \"b\" = (0, -1, -1)\r\n"
    "#INIT_MESSAGE_SPEED = 30\r\n#SYSTEM_ANIME_STR = \"\x83\x65\x83\x58\x83\x67\"\r\n"
    "#NAME.A = \"\x83\x65\"\r\n#HINT.AUTOMODE.POS = 8, 8\r\n"
    "#BTNOBJ.ACTION.{256}.HIT = 0, 1, 0, 0, 255, 0, 0\r\n"
    "#SEL_WAIT = 100\r\n#WINDOW_MOVE_USE = 1\r\n#FULLSCREEN_MSGBK_PAT_NO = 0\r\n"
    "#A[{2000}] = 5\r\n#S[{2000}] = \"text\"\r\n"
    "#WINDOW.{64}.MOJI_SIZE = 24\r\n#WINDOW.{64}.POS = 0 : 8, 8\r\n"
    "#WAKU.{64}.{8}.NAME = \"waku\"\r\n"
    "#SYSBTN.{8}.POS = 1 : 600, 8\r\n"
    "/* a block comment\r\n   over two lines */\r\n";

// Copies the template and replaces each number in braces by n modulo that number: for n = 70,
// "{64}" becomes 6 and "{256}" becomes 70. The number must not be zero, as it is used as a
// divisor.
std::string KeyGroup(int n) {
  std::string group;
  for (const char* p = kKeyGroup; *p != '\0'; ++p) {
    if (*p != '{') {
      group += *p;
      continue;
    }
    char* close = nullptr;
    const long modulus = std::strtol(p + 1, &close, 10);
    group += std::to_string(n % modulus);
    // strtol stopped at the closing brace, and the loop's own increment then steps past it.
    p = close;
  }
  return group;
}

std::string LargeGameexe() {
  std::string text;
  // Only whole groups are added, so the text ends at the first group that brings it to 512,000
  // bytes or more.
  for (int n = 0; text.size() < kFileSize; ++n) text += KeyGroup(n);
  return text;
}

void BM_GameexeRead(benchmark::State& state) {
  const std::string file = LargeGameexe();
  for (auto _ : state) {
    sf::MemBlock text;
    int size = 0;
    sf::GameexeCleanText(file.data(), static_cast<int>(file.size()), &text, &size);
    benchmark::DoNotOptimize(
        sf::GameexeParseLines(text.As<char>(), sf::platform::MessageBoxOwner::kNone));
    // The cleaned text is a new block in each pass; without this the loop would pile up blocks.
    sf::MemFree(text);
  }
  // Counts the raw input bytes, not the cleaned ones, so the rate compares directly with the
  // memcpy below.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_GameexeRead)->Unit(benchmark::kMillisecond);

void BM_GameexeMemcpyReference(benchmark::State& state) {
  const std::string file = LargeGameexe();
  std::vector<char> copy(file.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), file.data(), file.size());
    // Together with ClobberMemory this keeps the compiler from dropping a copy whose result is
    // never read.
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_GameexeMemcpyReference)->Unit(benchmark::kMillisecond);

}  // namespace

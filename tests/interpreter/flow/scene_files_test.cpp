/*
 * Checks how scenes are found, verified, unkeyed, cached and given a start position, with scene
 * files and packs that the tests write themselves. Load builds the location table and the pack
 * index before it loads, so a test sets the mode and writes its files first. LoadAgain keeps those
 * tables and hands the scene held in rec_ to the cache before it loads the next. Results are read
 * from the returned text, from rec_ and ctx_, and from the global message ring and beep list. Much
 * of this state outlives a test object, so TearDown has to release it.
 */
#include "interpreter/flow/scene_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/memory.h"
#include "base/pack_archive.h"
#include "base/scramble_tables.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "interpreter/flow/call_stack.h"
#include "support/game_folder.h"
#include "support/pack_archive_writer.h"
#include "support/seen_files.h"

namespace sf {
namespace {

using test::SeenFileBuilder;
using test::SeenPackWriter;

// Beep numbers in the order they were asked for. A plain function is hooked in as the beep, so the
// list has to live outside the fixture, and SetUp empties it.
std::vector<int> beeps;
int RecordBeep(int number) {
  beeps.push_back(number);
  return 0;
}

// A pattern long enough to cover the keyed window and to tell every byte from its neighbours.
std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  // The step of 7 is odd, so 256 bytes in a row all differ; i / 256 shifts the next run, so bytes
  // 256 apart differ too. Byte 0 is 1, byte 1 is 8 and byte 256 is 2.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256 + 1);
  return bytes;
}

class SceneFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemStartUp();
    DebugMsgRingInit();
    beeps.clear();
    DebugMsgEngine.beep = RecordBeep;
    // No scene that the tests load has the number -1, so the first load cannot be taken for the
    // current scene.
    ctx_->loadedScene = -1;
  }
  // The order matters at the end: scenes, index, names, archives and the message ring are given
  // back before MemReportLeaks looks for blocks still held.
  void TearDown() override {
    GameexeRebuild(Gameexe.program);
    ReleaseSceneData(*ctx_, rec_);
    FreeSeenPackIndex();
    MemFree(NamaeControl);
    PackCloseAll();
    ResetDebugMsgHooks();
    DebugMsgRingFree();
    DebugModeFlag = 0;
    MemReportLeaks();
  }

  // As the first test shows, mode 0 reads the txt folder but no pack, mode 1 the pack but not the
  // txt folder, and mode 2 both.
  static void SetMode(int mode) { Gameexe.program.foldNameTable[0].mode = mode; }

  void WriteTxt(int n, const std::vector<uint8_t>& file) { scenes_.WriteTxt(n, file); }
  void WriteData(int n, const std::vector<uint8_t>& file) { scenes_.WriteData(n, file); }
  void WritePack(const std::vector<uint8_t>& pack) { scenes_.WritePack(pack); }

  // Builds the tables the start-up builds, then loads scene n; the bytecode, or "(failed)".
  std::string Load(int n) {
    BuildSeenLocationTable();
    // The result is dropped on purpose: with mode 1 and no pack it is 0, and the tests want to see
    // LoadSeen itself fail afterwards.
    LoadSeenPackIndex();
    return LoadAgain(n);
  }
  std::string LoadAgain(int n, int headerOnly = 0) {
    // Must come before LoadSeen, which fills the same rec_ with the next scene.
    CacheCurrentSeen(*ctx_, rec_);
    if (LoadSeen(*ctx_, rec_, n, headerOnly) == 0) return "(failed)";
    if (headerOnly != 0) return "(header)";
    // The size is passed because bytecode may hold zero bytes, at which a plain C string would
    // end.
    return std::string(reinterpret_cast<const char*>(rec_.bytecode), rec_.size);
  }

  static std::string NewestMessage() {
    // writePosition is the slot to be filled next, so the newest entry lies one before it. Adding
    // the ring size first keeps the index from going negative: position 0 gives the last slot.
    const DebugMsgEntry& e =
        DebugMsgRing
            .entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize];
    return e.message.Text();
  }

  test::SceneFolder scenes_;
  test::GameFolder& game_ = scenes_.Game();
  std::unique_ptr<InterpContext> ctx_ = std::make_unique<InterpContext>();
  SceneRecord rec_;
};

// Each source holds scene 12 with its own name as bytecode, so the loaded text tells which source
// won.
TEST_F(SceneFilesTest, LooseFilesInTheDataFolderWinThenTheTxtFolderThenThePack) {
  struct Case {
    int mode;
    bool txt, data, pack;
    const char* expected;
  } cases[] = {
      {2, true, false, false, "txt"},      {2, false, true, false, "data"},
      {2, true, true, true, "data"},       {2, true, false, true, "txt"},
      {2, false, false, true, "pack"},     {1, true, false, false, "(failed)"},
      {1, true, false, true, "pack"},      {1, false, true, true, "data"},
      {0, false, false, true, "(failed)"}, {0, true, false, false, "txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " txt " << c.txt << " data " << c.data
                                    << " pack " << c.pack);
    scenes_.Clear();
    SetMode(c.mode);
    if (c.txt) WriteTxt(12, SeenFileBuilder().Bytecode("txt").Build());
    if (c.data) WriteData(12, SeenFileBuilder().Bytecode("data").Build());
    if (c.pack)
      WritePack(SeenPackWriter().Add(12, SeenFileBuilder().Bytecode("pack").Build()).Build());
    EXPECT_EQ(Load(12), c.expected);
    // All cases use scene 12, so the scene and the index of one case must be gone before the next,
    // or old data could answer for the new files.
    ReleaseSceneData(*ctx_, rec_);
    FreeSeenPackIndex();
  }
}

TEST_F(SceneFilesTest, PackRecordsOfSizeZeroOrPastThePackAreNotFound) {
  // The tests that look at messages switch debug mode on first; TearDown switches it off again.
  DebugModeFlag = 1;
  const std::vector<uint8_t> scene = SeenFileBuilder().Bytecode("pack").Build();
  SeenPackWriter writer;
  writer.Add(3, scene).Add(4, scene).Add(5, scene).Add(6, scene);
  // Scene data begins at 80000, and the equally long files of 3, 4 and 5 come before that of 6.
  // Scene 6 is the last, so its size plus one reaches a single byte past the end of the pack.
  const int32_t offsetOf6 = 80000 + 3 * static_cast<int32_t>(scene.size());
  // Overwrites good records: 4 gets size zero, 5 gets offset zero, which lies before the scene
  // data, and 6 runs past the end.
  writer.Record(4, 80000, 0).Record(5, 0, 10).Record(6, offsetOf6, scene.size() + 1);
  WritePack(writer.Build());
  // Shows that the pack itself is readable, and builds the tables that LocateSeen and LoadAgain
  // use below.
  EXPECT_EQ(Load(3), "pack");
  for (int n : {4, 5, 6}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(LocateSeen(n, nullptr), 0);
    EXPECT_EQ(LoadAgain(n), "(failed)");
    char expected[128];
    std::snprintf(expected, sizeof expected,
                  "\x81\xA1\x82"
                  "d\x82q\x82q\x81"
                  "F\x83V\x81[\x83\x93\x82\xAA\x8C\xA9\x82\xC2\x82"
                  "\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81"
                  "B(Seen%04d)",
                  n);
    EXPECT_EQ(NewestMessage(), expected);
  }
  // One beep for each failed load; the direct LocateSeen calls add none.
  EXPECT_EQ(beeps.size(), 3u);
}

TEST_F(SceneFilesTest, VersionSelectsTheHeaderFormAndWhetherTheKeyApplies) {
  // 1000 bytes leave unkeyed bytes on both sides of the window, so a key applied too early or too
  // late shows.
  const std::vector<uint8_t> bytecode = Pattern(1000);
  struct Case {
    // Adding 1000000 to 10002 or 20002 turns the key on and leaves the header form as it was;
    // 3000002 shows that other millions do so too.
    int version;
    int headerForm;
    bool keyed;
  } cases[] = {{10002, 2, false},  {20002, 1, false}, {1010002, 2, true},
               {1020002, 1, true}, {102, 2, false},   {3000002, 2, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // Built unkeyed, then given the version: a keyed version must make the loader apply the key
    // over bytes 384 to 640 of the bytecode and nowhere else.
    std::vector<uint8_t> file = SeenFileBuilder().Bytecode(bytecode).Build();
    test::SetSeenHeaderInt(file, 1, c.version);
    // A new number for each case keeps the cache from answering with the scene of the case before.
    WriteData(++n, file);
    const std::string loaded = Load(n);
    ASSERT_EQ(loaded.size(), bytecode.size());
    EXPECT_EQ(rec_.headerForm, c.headerForm);
    for (size_t i = 0; i < bytecode.size(); ++i) {
      // Both ends belong to the window, which makes 257 bytes: byte 640 is 256 past the start and
      // so takes key byte 0 again.
      const bool inWindow = c.keyed && i >= 384 && i <= 640;
      const uint8_t expected = inWindow ? bytecode[i] ^ SceneKey[(i - 384) % 16] : bytecode[i];
      ASSERT_EQ(static_cast<uint8_t>(loaded[i]), expected) << "byte " << i;
    }
  }
  // A keyed scene shorter than the window is keyed up to its end; the builder keys what it writes.
  WriteData(77, SeenFileBuilder().Version(1010002).Bytecode(Pattern(500)).Build());
  const std::string loaded = Load(77);
  EXPECT_EQ(std::vector<uint8_t>(loaded.begin(), loaded.end()), Pattern(500));
}

TEST_F(SceneFilesTest, AnotherCompileVersionIsRefusedWithBothVersions) {
  DebugModeFlag = 1;
  WriteData(7, SeenFileBuilder().Version(10003).Bytecode("x").Build());
  EXPECT_EQ(Load(7), "(failed)");
  // A refused scene must leave no memory block behind in the record.
  EXPECT_EQ(rec_.block.handle, 0u);
  EXPECT_NE(NewestMessage().find("(Seen0007)"), std::string::npos);
  const DebugMsgEntry& e =
      DebugMsgRing
          .entries[(DebugMsgRing.writePosition + kDebugMsgRingSize - 1) % kDebugMsgRingSize];
  // The running program's number, 002, stands first and the scene's, 003, second. The literal is
  // broken before EXE because a hex escape swallows every hex digit after it, and E is one.
  EXPECT_STREQ(e.comment.Text(),
               "\xB9\xDE\xB0\xD1"
               "EXE\xCA\xDE\xB0\xBC\xDE\xAE\xDD:002  \xBA\xDD\xCA\xDF\xB2\xD9\xCA"
               "\xDE\xB0\xBC\xDE\xAE\xDD:003");
  EXPECT_EQ(beeps, std::vector<int>{3});
}

// Scene n is n copies of one letter. Letters repeat after 26 scenes, but the length still tells
// them apart: 1 and 27 both use b.
TEST_F(SceneFilesTest, ScenesLeftByAFarCallComeBackFromTheCacheWithoutTheFile) {
  for (int n = 1; n <= 34; ++n)
    WriteData(n, SeenFileBuilder().Bytecode(std::string(n, 'a' + n % 26)).Build());
  ASSERT_EQ(Load(1), std::string(1, 'b'));
  // LoadAgain leaves the location table alone and caches the scene before. After 34, the scenes 2
  // to 33 fill the cache's 32 places.
  for (int n = 2; n <= 34; ++n) ASSERT_EQ(LoadAgain(n), std::string(n, 'a' + n % 26));
  // Scene 34 is current; 33 down to 2 are cached, and 1, the oldest, was freed.
  std::filesystem::remove_all(game_.PathOf("data"));
  // A second record, so that these questions leave scene 34 in rec_ for the next LoadAgain to
  // cache.
  SceneRecord other;
  EXPECT_EQ(LoadSeen(*ctx_, other, 1, 1), 0);
  EXPECT_EQ(LoadSeen(*ctx_, other, 2, 1), 1);
  EXPECT_EQ(other.block.handle, 0u);  // a header-only hit loads nothing
  // Caching 34 frees 2; 33 comes back with its own size.
  EXPECT_EQ(LoadAgain(33), std::string(33, 'a' + 33 % 26));
  EXPECT_EQ(ctx_->loadedScene, 33);
  // Scene 34 was still current when the files were removed; it comes back because the load of 33
  // cached it.
  EXPECT_EQ(LoadAgain(34), std::string(34, 'a' + 34 % 26));
  EXPECT_EQ(LoadAgain(2), "(failed)");
}

TEST_F(SceneFilesTest, SceneNumbersOutsideTheTableAreReportedAsBad) {
  DebugModeFlag = 1;
  WriteData(0, SeenFileBuilder().Bytecode("zero").Build());
  // The table ends at 9999, so 10000 is the first number past it.
  EXPECT_EQ(Load(10000), "(failed)");
  // The question marks are escaped because two of them followed by a closing parenthesis form a
  // trigraph in older C++ standards.
  EXPECT_NE(NewestMessage().find("(Seen\?\?\?\?)"),
            std::string::npos);                                            // wider than its field
  EXPECT_NE(NewestMessage().find("\x94\xD4\x8D\x86"), std::string::npos);  // 番号
  // A number outside the table gives -1, whereas a valid number without a scene gives 0.
  EXPECT_EQ(LocateSeen(-1, nullptr), -1);
  // Scene 0 loads but has no position to run from.
  EXPECT_EQ(LoadAgain(0), "zero");
  ctx_->scene = 0;
  ctx_->offset = 0;
  EXPECT_EQ(SetScenePosition(rec_, *ctx_), 0);
  EXPECT_EQ(rec_.cur, nullptr);
}

TEST_F(SceneFilesTest, MalformedHeadersAreRefusedWithoutReadingOutside) {
  const std::vector<uint8_t> good =
      SeenFileBuilder().Bytecode(Pattern(300)).ReadFlags(2, {1, 2}).Build();
  // Header integer 8 is the body's offset, 10 its packed size and 9 its expanded size. In the good
  // file the body ends where the file ends, so one more in either 8 or 10 runs past it.
  const int bodyOffset = test::SeenHeaderInt(good, 8);
  const int packed = test::SeenHeaderInt(good, 10);
  struct Case {
    const char* what;
    int index;
    int32_t value;
  } cases[] = {
      {"body inside the header", 8, 100},
      {"body past the file", 10, packed + 1},
      {"body offset past the file", 8, bodyOffset + 1},
      {"body too short for its header", 10, 7},
      {"expanded size differs from the block's", 9, 299},
      {"expanded size larger than the block's", 9, 301},
      {"negative expanded size", 9, -1},
      {"read-flag information past the header area", 4, bodyOffset},
      {"negative read-flag offset", 2, -4},
      {"negative read-flag count", 3, -1},
      {"body cut short", 10, packed - 2},
  };
  int n = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts from the good file each time, so that only the one changed value can cause the
    // refusal.
    std::vector<uint8_t> file = good;
    test::SetSeenHeaderInt(file, c.index, c.value);
    WriteData(++n, file);
    EXPECT_EQ(Load(n), "(failed)");
    EXPECT_EQ(rec_.block.handle, 0u);
  }
  WriteData(++n, std::vector<uint8_t>(good.begin(), good.begin() + 463));
  EXPECT_EQ(Load(n), "(failed)");
  // The untouched file loads, which shows that the refusals above come from the changes and not
  // from the builder's output.
  WriteData(++n, good);
  EXPECT_EQ(Load(n).size(), 300u);
}

TEST_F(SceneFilesTest, ThePackMayBeAnEntryOfTheDataArchive) {
  const std::vector<uint8_t> pack =
      SeenPackWriter().Add(9, SeenFileBuilder().Bytecode("archived").Build()).Build();
  // An entry is put in front so that SEEN.TXT does not start the archive's contents, and its place
  // has to come from the lookup.
  game_.AddFile("data/TARVOSKDATA.PAK",
                test::PackArchiveWriter().Add("A.G00", "in front").Add("SEEN.TXT", pack).Build());
  PackOpen(kScenePackKind, "TARVOSKDATA.PAK");
  uint32_t offset = 0;
  ASSERT_EQ(PackLocateEntry("SEEN.TXT", kScenePackKind, 0, nullptr, nullptr, &offset), 1);
  // Must be set before Load, which reads the pack index; scene offsets count from the start of the
  // pack, not of the archive.
  SeenPackBaseOffset = static_cast<int>(offset);
  EXPECT_EQ(Load(9), "archived");
  char path[kPathSize];
  // 2 means found in a pack; the path then names the archive that holds it.
  EXPECT_EQ(LocateSeen(9, path), 2);
  EXPECT_EQ(std::string(path), std::string(BaseFolderTable[0]) + "\\TARVOSKDATA.PAK");
}

// A pack name with a parent element is a missing pack: nothing outside the folders is read.
TEST_F(SceneFilesTest, APackNameThatLeavesItsFolderIsAMissingPack) {
  const std::vector<uint8_t> pack =
      SeenPackWriter().Add(9, SeenFileBuilder().Bytecode("outside").Build()).Build();
  game_.AddFile("outside/Seen.txt", pack);
  // A second copy inside the data folder, which only the name without the parent element reaches.
  game_.AddFile("data/outside/Seen.txt", pack);
  std::strcpy(Gameexe.program.foldNameTable[0].pack, "..\\outside\\Seen.txt");
  SetMode(1);
  EXPECT_EQ(Load(9), "(failed)");
  std::strcpy(Gameexe.program.foldNameTable[0].pack, "outside\\Seen.txt");
  EXPECT_EQ(Load(9), "outside") << "a name inside the folder is read";
}

TEST_F(SceneFilesTest, PackIndexAndReadFlagCounts) {
  DebugModeFlag = 1;
  SetMode(1);
  EXPECT_EQ(LoadSeenPackIndex(), 0);  // required and missing
  EXPECT_NE(NewestMessage().find("(Seen.txt)"), std::string::npos);
  SetMode(2);
  EXPECT_EQ(LoadSeenPackIndex(), 1);  // optional
  WritePack(SeenPackWriter()
                .Add(20, SeenFileBuilder().Bytecode("a").ReadFlags(17).Build())
                .Add(21, SeenFileBuilder().Version(10001).Bytecode("a").ReadFlags(5).Build())
                .Build());
  WriteData(22, SeenFileBuilder().Bytecode("b").ReadFlags(9).Build());
  // Comes before the index is loaded so that the counts cover the loose scene 22 as well as the
  // packed ones.
  BuildSeenLocationTable();
  EXPECT_EQ(LoadSeenPackIndex(), 1);
  const auto* counts = ReadFlagTable.As<int32_t>();
  EXPECT_EQ(counts[20], 17);
  EXPECT_EQ(counts[21], 0);  // another compile version
  EXPECT_EQ(counts[22], 9);
  EXPECT_EQ(counts[23], 0);
}

TEST_F(SceneFilesTest, EntryPointsGiveTheStartOffsets) {
  WriteData(5, SeenFileBuilder()
                   .Bytecode(Pattern(200))
                   .Entry(-1, 10)
                   .Entry(-2, 20)
                   .Entry(0, 30)
                   .Entry(99, 40)
                   .Build());
  ASSERT_NE(Load(5), "(failed)");
  struct Case {
    // The last two entries are not declared by the scene and start at offset 0.
    int entry, offset;
  } cases[] = {{-1, 10}, {-2, 20}, {0, 30}, {99, 40}, {100, 0}, {7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Set to something other than zero so that the checks below prove SetSeenStartPos clears both.
    ctx_->callKind = 1;
    ctx_->farCallType = 3;
    SetSeenStartPos(*ctx_, 5, c.entry, rec_);
    EXPECT_EQ(ctx_->scene, 5);
    EXPECT_EQ(ctx_->entry, c.entry);
    EXPECT_EQ(ctx_->offset, c.offset);
    EXPECT_EQ(ctx_->callKind, 0);
    EXPECT_EQ(ctx_->farCallType, 0);
    EXPECT_EQ(SetScenePosition(rec_, *ctx_), 1);
    EXPECT_EQ(rec_.cur, rec_.bytecode + c.offset);
  }
  // One below the start and one past the end of the 200 bytes; both must clear the position left
  // by the loop above.
  for (int offset : {-1, 201}) {
    ctx_->offset = offset;
    EXPECT_EQ(SetScenePosition(rec_, *ctx_), 0);
    EXPECT_EQ(rec_.cur, nullptr);
  }
}

TEST_F(SceneFilesTest, DeclaredNamesAreCollectedOnceAndMatchedWithTheRegisteredOnes) {
  // 62 ASCII bytes and a two-byte character that would end at byte 64: cut before it.
  const std::string longName = std::string(62, 'n') + "\x82\xa0" + "tail";
  WriteData(1, SeenFileBuilder().Bytecode("a").Name("\x88\xa4").Name("Ken").Build());
  WriteData(2, SeenFileBuilder().Bytecode("b").Name("Ken").Name(longName).Build());
  Gameexe.tables.namaeCount = 2;
  StrCopy(Gameexe.tables.namae[0].name, "Ken", kNamaeNameSize);
  // The size counts the terminating zero: 3 letters give 4.
  Gameexe.tables.namae[0].nameSize = 4;
  StrCopy(Gameexe.tables.namae[1].name, "Nobody", kNamaeNameSize);
  Gameexe.tables.namae[1].nameSize = 7;
  BuildSeenLocationTable();
  BuildNamaeControl();
  // Four names are declared, but Ken stands in both scenes and is kept once, at its first place.
  ASSERT_EQ(NamaeControlCount, 3);
  const auto* declared = NamaeControl.As<NamaeEntry>();
  EXPECT_STREQ(declared[0].name, "\x88\xa4");
  EXPECT_EQ(declared[0].used, 0);
  EXPECT_STREQ(declared[1].name, "Ken");
  EXPECT_EQ(declared[1].used, 1);
  EXPECT_EQ(std::string(declared[2].name), std::string(62, 'n'));
  EXPECT_EQ(declared[2].nameSize, 63);
  EXPECT_EQ(Gameexe.tables.namae[0].used, 1);
  EXPECT_EQ(Gameexe.tables.namae[1].used, 0);
  // TearDown rebuilds only the program part, so the names registered here are cleared by the test
  // itself.
  GameexeRebuild(Gameexe.tables);
}

// Sizes outside the name field match nothing, also when both sides give the same one.
TEST(NamaeNames, SizesOutsideTheFieldMatchNothing) {
  auto entry = [](const char* name, int size) {
    NamaeEntry e;
    StrCopy(e.name, name, kNamaeNameSize);
    e.nameSize = size;
    return e;
  };
  // A size counts the terminating zero, so the empty name matches at size 1 and not at 0. Equal
  // sizes alone are not enough: they must also lie within 1 to kNamaeNameSize.
  const struct {
    NamaeEntry a, b;
    bool same;
  } cases[] = {
      {entry("Ken", 4), entry("Ken", 4), true},
      {entry("", 1), entry("", 1), true},
      {entry("Ken", 4), entry("Kem", 4), false},
      {entry("Ken", 4), entry("Ken", 5), false},
      {entry("", 0), entry("", 0), false},
      {entry("Ken", -7), entry("Ken", -7), false},
      {entry("Ken", kNamaeNameSize + 1), entry("Ken", kNamaeNameSize + 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a.nameSize);
    EXPECT_EQ(SameNamaeName(c.a, c.b), c.same);
  }
}

}  // namespace
}  // namespace sf

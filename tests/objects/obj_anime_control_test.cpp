/*
 * Drives the animation control calls of objects on a real update loop and checks what they leave
 * in the object's record. Each test loads an object, sets or starts a mode, and then either reads
 * the record at once or lets Frame move the shared animation clock and update side 0. The wait,
 * save and restore checks depend on that clock, while stop, end and rewind act immediately. The
 * last test covers the keep-mode flags and the pattern size queries.
 */
#include "objects/obj_anime_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/clocks.h"
#include "graphics/pattern_anime.h"
#include "objects/anm_anime.h"
#include "objects/obj_display.h"
#include "objects/obj_keep_mode.h"
#include "objects/obj_loading.h"
#include "objects/obj_test_fixture.h"
#include "objects/obj_update.h"
#include "objects/obj_waits.h"
#include "support/anm_writer.h"
#include "support/gan_writer.h"
#include "support/image_writers.h"

namespace sf {
namespace {

class ObjAnimeControlTest : public test::ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    SetUpAnimations();
  }
  void TearDown() override {
    TearDownAnimations();
    ObjTest::TearDown();
  }
  static void Frame(int ms) {
    // The clock total and the length of the current frame both have to be set before the update
    // runs. Only side 0 is updated, so an object on side 1 keeps its mode however many frames
    // pass.
    AnimClock += ms;
    AnimClockCompanion = ms;
    UpdateObjSide(0);
  }
};

TEST_F(ObjAnimeControlTest, StartShowsStopEndAndRewind) {
  LoadObjFile(1, 0, 0, "blink", -1, nullptr, nullptr, 0);
  ObjectRecord& r = Rec(1);
  ASSERT_EQ(r.type, kObjAnm);
  r.params.disp = 0;
  // A pending display effect is planted here so that the start can be seen to cancel it, along
  // with showing the hidden object.
  r.effects.disp.length = 500;
  r.anime.animeMode = kAnimeNone;
  ObjStartAnime(1, 0, kAnimeLoop, -1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(r.params.disp, 1);
  EXPECT_EQ(r.effects.disp.length, 0);
  EXPECT_EQ(r.anime.animeMode, kAnimeNone);  // -1: only shown
  ObjStartAnime(1, 0, kAnimeLoop, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(r.anime.animeMode, kAnimeLoop);
  EXPECT_EQ(ObjCheckAnime(1, 0), 0);  // a loop never counts as running

  for (int mode : {kAnimeError, kAnimeStopped, kAnimeOwnerControl}) {
    r.anime.animeMode = mode;
    ObjStopAnime(1, 0);
    EXPECT_EQ(r.anime.animeMode, mode);
  }
  r.anime.animeMode = kAnimeLoop;
  ObjStopAnime(1, 0);
  EXPECT_EQ(r.anime.animeMode, kAnimeStopped);

  // Two ends in a row add one to the change counter, because the second finds the flag already
  // set. After the rewind clears the flag, the next end counts again, giving counter + 2.
  const int32_t counter = Work(1).disp.changeCount;
  ObjEndAnime(1, 0);
  ObjEndAnime(1, 0);
  EXPECT_EQ(r.anime.ended, 1);
  EXPECT_EQ(Work(1).disp.changeCount, counter + 1);
  AnimClock = 5000;
  ObjRewindAnime(1, 0);
  EXPECT_EQ(r.anime.ended, 0);
  EXPECT_EQ(r.anime.startTime, 5000);
  ObjEndAnime(1, 0);
  EXPECT_EQ(Work(1).disp.changeCount, counter + 2);
}

TEST_F(ObjAnimeControlTest, SavedGanAnimationsComeBack) {
  LoadObjFile(2, 0, 0, "a", -1, "walk", nullptr, 0);
  ObjectRecord& r = Rec(2);
  ObjRestoreGanAnime(2, 0);  // nothing saved: nothing happens
  EXPECT_EQ(r.anime.animeMode, kAnimeNone);
  ObjStartAnime(2, 0, kAnimeLoop, 0, 0, 0, 0, 0, -1, 0);
  Frame(0);
  Frame(0);
  Frame(70);
  ObjSaveGanAnime(2, 0);
  const int savedPattern = r.anime.savedGanPattern;
  Frame(30);
  ObjSaveGanAnime(2, 0);  // the first one stays
  EXPECT_EQ(r.anime.savedGanPattern, savedPattern);
  EXPECT_EQ(r.anime.savedGanMode, kAnimeLoop);

  // A one shot of set 1 with the restore flag brings the saved loop back at its end.
  ObjStartAnime(2, 0, kAnimeOneShot, 0, 0, 1, 0, 0, -1, 1);
  EXPECT_EQ(ObjCheckAnime(2, 0), 1);
  // The limit of eight frames of 50 ms makes a restore that fails to come show up as a failed
  // check instead of an endless loop.
  for (int i = 0; i < 8 && r.anime.savedGanMode != -1; ++i) Frame(50);
  EXPECT_EQ(r.anime.savedGanMode, -1);
  EXPECT_EQ(r.anime.animeMode, kAnimeLoop);
  EXPECT_EQ(r.anime.ganSet, 0);
  EXPECT_EQ(ObjCheckAnime(2, 0), 0);
}

TEST_F(ObjAnimeControlTest, TheAnimationWaitEndsTheFrameTheOneShotEnds) {
  LoadObjFile(1, 0, 0, "blink", -1, nullptr, nullptr, 0);
  LoadObjFile(3, 1, 0, "blink", -1, nullptr, nullptr, 0);
  ObjStartAnime(1, 0, kAnimeOneShot, 0, 0, 0, 0, 0, 0, 0);
  // The mode is written directly to make the side 1 object count as playing.
  Rec(3, 1).anime.animeMode = kAnimeOneShot;
  Frame(0);
  Frame(0);
  int frames = 0;
  while (Rec(1).anime.animeMode == kAnimeOneShot && frames < 10) {
    EXPECT_EQ(StepObjAnmWait(0, 1), 0);
    EXPECT_EQ(StepObjAnmWait(0, -1), 0);
    Frame(40);
    ++frames;
  }
  EXPECT_EQ(Rec(1).anime.animeMode, kAnimeStopped);
  EXPECT_EQ(StepObjAnmWait(0, 1), 1);
  EXPECT_EQ(StepObjAnmWait(0, -1), 1);
  EXPECT_EQ(StepObjAnmWait(-1, -1), 0);  // the back side still plays
  Rec(3, 1).anime.animeMode = kAnimeStopped;
  EXPECT_EQ(StepObjAnmWait(-1, -1), 1);
}

TEST_F(ObjAnimeControlTest, KeepModeAndPatternQueries) {
  Rec(4).waipCopy = 1;
  ObjSetKeepMode(4, 0);
  EXPECT_EQ(Rec(4).waipCopy, 0);
  // The bounds come in descending order and are still taken as 2 to 7, so entries 0 and 1 keep 0.
  ObjSetKeepModeRange(7, 2, 1);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(ObjKeepMode[i], i >= 2 ? 1 : 0) << i;

  int w = -5;
  int h = -5;
  Rec(5).type = kObjText;
  ObjGetPatSize(5, 0, -1, &w, &h);
  EXPECT_EQ(w + h, 0);
  LoadObjFile(1, 0, 0, "blink", -1, nullptr, nullptr, 0);
  // Frame 1 is ignored while the mode is a loop, giving a height of 3, and is used under owner
  // control, giving 2.
  Rec(1).anime.anmFrame = 1;
  Rec(1).anime.animeMode = kAnimeLoop;
  ObjGetPatSize(1, 0, -1, &w, &h);  // frame 0 outside owner control
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 3);
  Rec(1).anime.animeMode = kAnimeOwnerControl;
  ObjGetPatSize(1, 0, -1, &w, &h);
  EXPECT_EQ(h, 2);
  LoadObjFile(2, 0, 0, "a", -1, nullptr, nullptr, 0);
  ObjGetPatSize(2, 0, -1, &w, &h);
  EXPECT_EQ(w, 8);
  ObjGetPatSize(kCount, 0, -1, &w, &h);
  EXPECT_EQ(w, 0);
}

}  // namespace
}  // namespace sf

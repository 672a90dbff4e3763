/*
 * Runs the commands for music, PCM sounds, system sounds, voices and movies from scene bytes and
 * checks the requests, registers and wait states they leave. A command that waits changes the
 * process state; the tests then call the matching Step function by hand, where the main loop
 * would, and use Run to let the sound advance between the steps. A wait is over when the state is
 * back at kProcEvent. Keys are planted and stay down until ReleaseKeys. No movie plays, so the
 * movie test writes the movie's run state itself.
 */
#include "sound_commands/sound_cmds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "audio/bgm.h"
#include "audio/ds_channels.h"
#include "audio/koe_player.h"
#include "audio/movie.h"
#include "audio/pcm_channels.h"
#include "audio/pcm_events.h"
#include "audio/sound_requests.h"
#include "base/debug_mode.h"
#include "base/key_state.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/flow/event_commands.h"
#include "interpreter/flow/proc_state.h"
#include "interpreter/flow/scene_files.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/waits/waits.h"
#include "sound_cmd_fixture.h"
#include "sound_commands/sound_wait_states.h"
#include "support/key_frames.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"

namespace sf {
namespace {

using test::Lit;
using test::MovieCalls;
using test::Quoted;

// Module numbers choose the command family, and an opcode has its meaning only within one. Opcode
// 12 sets a volume in three of them, but takes a volume alone for music and a channel first for
// PCM.
constexpr int kBgm = 20;
constexpr int kPcm = 21;
constexpr int kSe = 22;
constexpr int kKoe = 23;
constexpr int kMovie = 26;

class SoundCmdsTest : public test::SoundCmdTest {
 protected:
  // The wait was left: the state popped back to EVENT.
  static bool Popped() { return State() == kProcEvent; }
  static void PressDecide() { test::PlantKeys({{kKeyDecide, test::KeyFrame::kReleaseLatched}}); }
  static void ReleaseKeys() { test::PlantKeys({}); }
  // Keys and the EX call mark are globals set by tests of this class, so they are cleared before
  // the shared teardown.
  void TearDown() override {
    ReleaseKeys();
    ExCallMark = 0;
    SoundCmdTest::TearDown();
  }
};

TEST_F(SoundCmdsTest, MusicCommandsPlayAskAndWait) {
  AddMusic("title", kRate);
  Exec(Command(kBgm, 2, {Quoted("title")}));
  EXPECT_STREQ(BgmSoundRequest.current.name, "title");
  EXPECT_EQ(BgmSoundRequest.current.playCount, 1) << "played once";
  EXPECT_EQ(State(), kProcEvent);
  struct Ask {
    int opcode;
    int expected;
  };
  // 4, 7 and 107 all answer 1 for a piece that plays without fading; 11 answers the volume, still
  // at its full 255.
  for (const Ask& c : {Ask{4, 1}, Ask{7, 1}, Ask{107, 1}, Ask{11, 255}}) {
    Exec(Command(kBgm, c.opcode, {}));
    EXPECT_EQ(Register(), c.expected) << c.opcode;
  }
  Exec(Command(kBgm, 12, {Lit(100)}));
  Exec(Command(kBgm, 11, {}));
  EXPECT_EQ(Register(), 100);
  // Without a parameter the volume returns from 100 to 255, and it does so at once, since no sound
  // is run before the check.
  Exec(Command(kBgm, 13, {}, 1));
  EXPECT_EQ(BgmSoundRequest.volume, 255);
  // Opcode 1 plays the piece and enters the wait, where opcode 2 above went straight on.
  Exec(Command(kBgm, 1, {Quoted("title"), Lit(0), Lit(0)}, 2));
  EXPECT_EQ(State(), kProcMPlayWait);
  StepMPlayWaitState();
  EXPECT_EQ(State(), kProcMPlayWait) << "the piece plays";
  // The piece has kRate frames and lasts 1000 ms, so 1200 ms takes it past its end.
  Run(1200);
  StepMPlayWaitState();
  EXPECT_TRUE(Popped());
  Exec(Command(kBgm, 7, {}));
  EXPECT_EQ(Register(), 0);
}

TEST_F(SoundCmdsTest, UnknownOpcodesRaiseTheFlagUnlistedOverloadsDoNothing) {
  AddMusic("title", kRate);
  for (int module : {kBgm, kPcm, kSe, kKoe, kMovie}) {
    UnhandledCommandFlag = 0;
    // An unknown opcode stops the scene at the command, so the position is not required to reach
    // its end.
    Exec(Command(module, 999, {Lit(1)}), false);
    EXPECT_EQ(UnhandledCommandFlag, 1) << module;
  }
  UnhandledCommandFlag = 0;
  struct Unlisted {
    int module;
    int opcode;
    int overload;
  };
  // Here the opcode is known but the overload number has no form. Exec still demands that the
  // position ends after the command, so the parameters must be read past even though nothing is
  // played.
  for (const Unlisted& c : {Unlisted{kBgm, 2, 3}, Unlisted{kBgm, 3, 1}, Unlisted{kPcm, 2, 2},
                            Unlisted{kPcm, 40, 2}, Unlisted{kSe, 0, 1}, Unlisted{kKoe, 1, 2}}) {
    Exec(Command(c.module, c.opcode, {Quoted("title"), Lit(0), Lit(0), Lit(0)}, c.overload));
    EXPECT_EQ(UnhandledCommandFlag, 0) << c.module << ":" << c.opcode;
    EXPECT_EQ(State(), kProcEvent);
  }
  EXPECT_EQ(IsBgmPlaying(), 0);
  EXPECT_EQ(KoePlayer.current.number, -1);
}

TEST_F(SoundCmdsTest, PositionPlaysOnlyInDebugMode) {
  AddMusic("title", kRate * 3);
  // With debug mode off, all nine opcodes must leave the music silent and the state unchanged.
  for (int opcode : {1000, 1001, 1002, 2000, 2001, 2002, 3000, 3001, 3002}) {
    Exec(Command(kBgm, opcode, {Quoted("title"), Lit(1)}));
    EXPECT_EQ(IsBgmPlaying(), 0) << opcode;
    EXPECT_EQ(State(), kProcEvent);
  }
  DebugModeFlag = 1;
  struct Case {
    int opcode;
    int pos;
    int startMs;  // where the piece starts
    int playCount;
    bool waits;
  };
  // The thousands choose the unit of the position: 1000 takes milliseconds, 2001 seconds and 3002
  // sample frames, where 22050 at 44100 Hz is 500 ms. In these three cases the last digit chooses
  // the play: 0 loops, 1 plays once and waits, 2 plays once and goes on.
  for (const Case& c : {Case{1000, 1500, 1500, 0, false}, Case{2001, 2, 2000, 1, true},
                        Case{3002, kRate / 2, 500, 1, false}}) {
    // The case of 2001 leaves the state in the music wait, so it is put back before the next
    // command.
    LiveStateBlock.procState.state = kProcEvent;
    Exec(Command(kBgm, 5, {}));
    Exec(Command(kBgm, c.opcode, {Quoted("title"), Lit(c.pos)}));
    EXPECT_EQ(BgmSoundRequest.current.playCount, c.playCount) << c.opcode;
    EXPECT_NEAR(GetBgmPosition(), c.startMs, 20) << c.opcode;
    EXPECT_EQ(State() == kProcMPlayWait, c.waits) << c.opcode;
  }
}

TEST_F(SoundCmdsTest, MusicFadeOutWaitsOnlyForAFadeThatRuns) {
  AddMusic("title", kRate * 2);
  Exec(Command(kBgm, 2, {Quoted("title")}));
  Exec(Command(kBgm, 106, {}, 1));
  EXPECT_EQ(State(), kProcEvent) << "nothing fades: stopped at once";
  EXPECT_EQ(IsBgmPlaying(), 0);

  Exec(Command(kBgm, 2, {Quoted("title")}));
  // 105 starts a fade and goes on without waiting; the 106 after it finds the fade running and
  // waits for it.
  Exec(Command(kBgm, 105, {Lit(300)}));
  Exec(Command(kBgm, 106, {}, 1));
  EXPECT_EQ(State(), kProcMFadeWait);
  StepMFadeWaitState();
  EXPECT_EQ(State(), kProcMFadeWait);
  // The piece lasts 2000 ms and the fade 300 ms, so after 400 ms only the end of the fade can end
  // the wait.
  Run(400);
  StepMFadeWaitState();
  EXPECT_TRUE(Popped());

  Exec(Command(kBgm, 2, {Quoted("title")}));
  // With a time of its own, 106 starts the fade and waits for it in one command.
  Exec(Command(kBgm, 106, {Lit(300)}));
  EXPECT_EQ(State(), kProcMFadeWait);
}

TEST_F(SoundCmdsTest, PcmCommandsOnAChannel) {
  AddPcm("se1", kRate / 2);
  Exec(Command(kPcm, 1, {Quoted("se1"), Lit(-1)}));
  EXPECT_EQ(State(), kProcEvent) << "a channel outside 0..15 plays nothing and does not wait";
  EXPECT_EQ(IsDsChannelActive(32), 0);

  Exec(Command(kPcm, 1, {Quoted("se1"), Lit(3)}));
  EXPECT_EQ(State(), kProcPcmPlayWait);
  // The wait keeps the channel in word 0 and in word 1 whether a key may end it; the Step function
  // takes the same two values.
  EXPECT_EQ(Word(0), 3);
  EXPECT_EQ(Word(1), 0);
  EXPECT_EQ(IsPcmPlaying(3), 1);
  StepPcmPlayWaitState(3, 0);
  EXPECT_EQ(State(), kProcPcmPlayWait);
  // The sound lasts 500 ms, so 600 ms takes it past its end.
  Run(600);
  StepPcmPlayWaitState(3, 0);
  EXPECT_TRUE(Popped());

  Exec(Command(kPcm, 2, {Quoted("se1"), Lit(4)}));
  EXPECT_EQ(PcmSoundRequests[4].current.playCount, 0) << "loops";
  for (int opcode : {4, 7}) {
    Exec(Command(kPcm, opcode, {Lit(4)}));
    EXPECT_EQ(Register(), 1);
  }
  Exec(Command(kPcm, 12, {Lit(4), Lit(90)}));
  Exec(Command(kPcm, 11, {Lit(4)}));
  EXPECT_EQ(Register(), 90);
  // Channel 16 is the first one past the range; asking for its volume answers 0.
  Exec(Command(kPcm, 11, {Lit(16)}));
  EXPECT_EQ(Register(), 0);
  // During the fade 107 answers 2 while 4 answers 0, so 4 counts a fading sound as no longer
  // playing.
  Exec(Command(kPcm, 105, {Lit(4), Lit(500)}));
  Exec(Command(kPcm, 107, {Lit(4)}));
  EXPECT_EQ(Register(), 2) << "playing and fading";
  Exec(Command(kPcm, 4, {Lit(4)}));
  EXPECT_EQ(Register(), 0);

  // 106 with a time while skipping stops at once and does not wait.
  Exec(Command(kPcm, 2, {Quoted("se1"), Lit(5)}));
  SkipSoundWaits = 1;
  Exec(Command(kPcm, 106, {Lit(5), Lit(500)}, 1));
  EXPECT_EQ(State(), kProcEvent);
  EXPECT_EQ(IsPcmPlaying(5), 0);
  SkipSoundWaits = 0;
  // The same two commands without skipping: now the fade runs and the wait is entered with the
  // channel in word 0.
  Exec(Command(kPcm, 2, {Quoted("se1"), Lit(5)}));
  Exec(Command(kPcm, 106, {Lit(5), Lit(500)}, 1));
  EXPECT_EQ(State(), kProcPcmFadeWait);
  EXPECT_EQ(Word(0), 5);
}

TEST_F(SoundCmdsTest, AKeyEndsTheKeyFormOfThePcmWait) {
  AddPcm("se1", kRate * 2);
  // 201 is the form of the wait that a key can end, hence the 1 in word 1. The sound lasts 2000 ms
  // and no time is run here, so the key is the only thing that can end the wait.
  Exec(Command(kPcm, 201, {Quoted("se1"), Lit(2)}));
  EXPECT_EQ(State(), kProcPcmPlayWait);
  EXPECT_EQ(Word(1), 1);
  StepPcmPlayWaitState(2, 1);
  EXPECT_EQ(State(), kProcPcmPlayWait);
  PressDecide();
  StepPcmPlayWaitState(2, 1);
  EXPECT_TRUE(Popped());
  // Checked without running any sound in between: the key stops the sound at once instead of
  // fading it.
  EXPECT_EQ(IsPcmPlaying(2), 0);
}

// An event's list: "(" event [channel] then entries "(" file, values ")" with line markers and
// separators between them, closed by ")".
std::string EventCommand(int opcode, int count, const std::vector<std::string>& entries,
                         int channel = -2) {
  // The event number is fixed at 3, which is the slot the tests look at. A channel of -2 means
  // that none is written; -1 could not serve for that, as it is the value a slot holds when no
  // channel was given.
  std::string list = "(" + Lit(3) + (channel == -2 ? "" : "," + Lit(channel));
  for (const std::string& entry : entries) list += test::Line(7) + entry + ", ";
  // The count goes into the command head apart from the entries, so a test can state a count that
  // differs from the length of the list. Giving a channel selects overload 1.
  return test::Cmd8(1, kPcm, opcode, count, channel == -2 ? 0 : 1) + list + test::Line(8) + ")";
}

TEST_F(SoundCmdsTest, APcmEventReadsItsListToTheClosingByte) {
  // For opcode 41 an entry holds the file, a weight and the two ends of an interval, here 2, 100
  // and 200.
  const std::string entry = test::ParamList({Quoted("se1"), Lit(2), Lit(100), Lit(200)});
  const std::string next = Command(kPcm, 52, {Lit(3)});
  std::vector<std::string> entries(33, entry);
  // One entry more than a slot holds. The extra one has to be read past although it is dropped, or
  // the scene would go on inside the list instead of at the next command.
  Exec(EventCommand(41, 33, entries, 6) + next, false);
  EXPECT_EQ(PcmEventSlots[3].count, 32) << "the 33rd entry is dropped";
  EXPECT_EQ(PcmEventSlots[3].channel, 6);
  EXPECT_EQ(PcmEventSlots[3].mode, 2);
  // 32 entries of weight 2 make 64, so the dropped entry adds no weight either.
  EXPECT_EQ(PcmEventSlots[3].totalWeight, 64);
  EXPECT_EQ(PcmEventSlots[3].entries[31].maxInterval, 200);
  ASSERT_EQ(LiveSceneRecord.cur[0], '#') << "the next command follows";

  // A count past the list stops at its end.
  const std::string shortEntry = test::ParamList({Quoted("se2"), Lit(10), Lit(20)});
  const std::string bytes = EventCommand(40, 40, {shortEntry, shortEntry});
  // Another command follows in the image, so the position is not at the end of all the bytes; the
  // check below compares it with the length of the first command instead.
  Exec(bytes + next, false);
  EXPECT_EQ(LiveSceneRecord.cur - LiveSceneRecord.bytecode,
            static_cast<std::ptrdiff_t>(bytes.size()));
  EXPECT_EQ(PcmEventSlots[3].count, 2);
  EXPECT_EQ(PcmEventSlots[3].channel, -1);
  EXPECT_EQ(PcmEventSlots[3].mode, 1);
  EXPECT_EQ(IsPcmEventActive(3), 1);

  Exec(Command(kPcm, 53, {Lit(3)}));
  EXPECT_EQ(State(), kProcPcmEventWait);
  EXPECT_EQ(Word(0), 3);
}

TEST_F(SoundCmdsTest, SystemSoundEffectVolume) {
  // The volume is read back without running any sound: with 0 as the second value the new volume
  // holds at once.
  Exec(Command(kSe, 12, {Lit(70), Lit(0)}, 1));
  Exec(Command(kSe, 11, {}));
  EXPECT_EQ(Register(), 70);
  Exec(Command(kSe, 14, {}, 1));
  EXPECT_EQ(SeSoundRequest.volume, 0);
}

TEST_F(SoundCmdsTest, VoiceCommandsRecordTheirVoicesAndTheLayout) {
  LiveStateBlock.koeLayout = 0;
  Exec(Command(kKoe, 1, {Lit(kVoice), Lit(4)}, 1));
  EXPECT_EQ(State(), kProcKoePlayWait);
  EXPECT_EQ(Word(0), 0);
  EXPECT_EQ(KoePlayer.current.number, kVoice);
  EXPECT_EQ(KoePlayer.current.speaker, 4);
  // A reference to the live record, so the checks further down see what the later commands write.
  const KoeCommandRecord& record = LiveStateBlock.koeCommands;
  // Outside an EX call the voice goes into kinds 0 and 1, both copies of each, with its speaker.
  // Kind 2 keeps -1, which stands for no voice.
  for (int kind : {0, 1}) {
    for (int copy : {0, 1}) {
      EXPECT_EQ(record.pairs[kind][copy][0], kVoice);
      EXPECT_EQ(record.pairs[kind][copy][1], 4);
    }
  }
  EXPECT_EQ(record.pairs[2][1][0], -1);

  // Inside an EX call only copy 1 follows.
  ExCallMark = 1;
  LiveStateBlock.procState.state = kProcEvent;
  // The archive holds entry 5 only, yet 10007 is recorded all the same. Opcode 8 writes kind 2 as
  // well as kind 0, and copy 0 of both keeps its earlier value.
  Exec(Command(kKoe, 8, {Lit(10007)}));
  EXPECT_EQ(record.pairs[0][1][0], 10007);
  EXPECT_EQ(record.pairs[0][1][1], 0) << "0 without a second parameter";
  EXPECT_EQ(record.pairs[2][1][0], 10007);
  EXPECT_EQ(record.pairs[0][0][0], kVoice);
  EXPECT_EQ(record.pairs[2][0][0], -1);
  // 15 to 20 play without being recorded.
  Exec(Command(kKoe, 18, {Lit(10008)}));
  EXPECT_EQ(KoePlayer.current.number, 10008);
  EXPECT_EQ(record.pairs[0][1][0], 10007);

  Gameexe.program.koeFileMod = 2;
  // The layout is taken from the low byte, so 0x301 gives 1. Without a parameter the configured
  // value of 2 is used.
  Exec(Command(kKoe, 100, {Lit(0x301)}));
  EXPECT_EQ(LiveStateBlock.koeLayout & 0xFF, 1);
  Exec(Command(kKoe, 100, {}, 1));
  EXPECT_EQ(LiveStateBlock.koeLayout & 0xFF, 2) << "the configured layout";

  Exec(Command(kKoe, 101, {}));
  EXPECT_EQ(SavedKoe.number, -1);
}

TEST_F(SoundCmdsTest, TheVoiceWaitLeavesOneAfterAKeyAndZeroAfterTheEnd) {
  LiveStateBlock.koeLayout = 0;
  // Opcode 7 is the form that a key can end, so word 0 holds 1. The wait leaves its outcome in the
  // store register: 1 after a key, 0 when the voice ended by itself.
  Exec(Command(kKoe, 7, {Lit(kVoice)}));
  EXPECT_EQ(State(), kProcKoePlayWait);
  EXPECT_EQ(Word(0), 1);
  StepKoePlayWaitState(1);
  EXPECT_EQ(State(), kProcKoePlayWait);
  PressDecide();
  StepKoePlayWaitState(1);
  EXPECT_TRUE(Popped());
  EXPECT_EQ(Register(), 1);
  // The voice lasts 500 ms, so silence after 200 ms comes from the key and not from its own end.
  Run(200);
  EXPECT_EQ(IsKoePlaying(), 0) << "the voice faded out";

  // The planted key would stay down and end the second wait as well.
  ReleaseKeys();
  Exec(Command(kKoe, 7, {Lit(kVoice)}));
  Run(700);
  StepKoePlayWaitState(1);
  EXPECT_TRUE(Popped());
  EXPECT_EQ(Register(), 0);
  Exec(Command(kKoe, 4, {}));
  EXPECT_EQ(Register(), 0);
}

TEST_F(SoundCmdsTest, EveryWaitStopsItsSoundAndPopsWhileSkipping) {
  AddMusic("title", kRate * 2);
  AddPcm("se1", kRate * 2);
  LiveStateBlock.koeLayout = 0;
  // One wait with the command that starts its sound. The step and the question are plain function
  // pointers, so the lambdas below capture nothing and name their channel themselves.
  struct Case {
    std::string start;
    std::string wait;
    int state;
    void (*step)();
    int (*playing)();
  };
  // A looping sound does not end by itself, so only the skip can silence it.
  const std::string loop = Command(kPcm, 2, {Quoted("se1"), Lit(1)});
  const Case cases[] = {
      {Command(kBgm, 2, {Quoted("title")}), Command(kBgm, 106, {}, 1), kProcMFadeWait,
       StepMFadeWaitState, IsBgmPlaying},
      {loop, Command(kPcm, 3, {Lit(1)}), kProcPcmPlayWait, [] { StepPcmPlayWaitState(1, 0); },
       [] { return IsPcmPlaying(1); }},
      {loop, Command(kPcm, 105, {Lit(1), Lit(2000)}), kProcEvent, [] { StepPcmFadeWaitState(1); },
       [] { return IsPcmPlaying(1); }},
      {Command(kKoe, 0, {Lit(kVoice)}), Command(kKoe, 6, {}), kProcKoePlayWait,
       [] { StepKoePlayWaitState(1); }, IsKoePlaying},
  };
  for (const Case& c : cases) {
    Exec(c.start);
    Exec(c.wait);
    // 105 starts the fade without entering a wait, so the fade wait is set by hand, with channel 1
    // as its word.
    if (c.state == kProcEvent) SetProcState1(1, kProcPcmFadeWait);
    // No fade runs here, so 106 has already stopped the music and entered no wait; the state is
    // set by hand so that the step has something to pop.
    if (c.state == kProcMFadeWait) SetProcState(kProcMFadeWait, nullptr);
    SkipSoundWaits = 1;
    c.step();
    // Switched off again before the next case, whose sound would otherwise start under skipping.
    SkipSoundWaits = 0;
    EXPECT_TRUE(Popped()) << c.wait.size();
    // Gives a sound that fades instead of stopping at once the time to fall silent.
    Run(200);
    EXPECT_EQ(c.playing(), 0) << c.wait.size();
  }

  // The event repeats on its own, so its wait can only end here through the skip, which also
  // switches the event off.
  Exec(EventCommand(40, 1, {test::ParamList({Quoted("se1"), Lit(0), Lit(0)})}));
  Exec(Command(kPcm, 53, {Lit(3)}));
  SkipSoundWaits = 1;
  StepPcmEventWaitState(3);
  SkipSoundWaits = 0;
  EXPECT_TRUE(Popped());
  EXPECT_EQ(IsPcmEventActive(3), 0);
}

TEST_F(SoundCmdsTest, MoviesStartAfterTheStateStepAndTheirWaitEndsTheLoop) {
  // The command only stores its parameters and changes the state; the ready step makes the play
  // call. The name is cut to 35 characters on the way, and the last 1 in the recorded line is the
  // loop flag.
  Exec(Command(kMovie, 2,
               {Quoted("opening_movie_with_a_long_name_over_35_characters"), Lit(-1), Lit(-1),
                Lit(-1), Lit(-1)},
               3));
  EXPECT_EQ(State(), kProcMovPlayReady);
  EXPECT_TRUE(MovieCalls.empty()) << "nothing starts before the frame's step";
  StepMovPlayReadyState();
  EXPECT_TRUE(Popped()) << "no wait for a looping movie";
  EXPECT_EQ(MovieCalls,
            (std::vector<std::string>{"play opening_movie_with_a_long_name_over -1 -1 -1 -1 1"}));

  // A wait entered later switches the loop off and pops when nothing plays.
  MovieRunState = {99999, 1, 1};
  SavedMovieState.loop = 1;
  Exec(Command(kMovie, 3, {}));
  // The first step only ends the loop, in the run state and in the saved state, so the movie can
  // reach its end; the pop waits until playing is 0.
  StepMovPlayWaitState(0);
  EXPECT_EQ(State(), kProcMovPlayWait);
  EXPECT_EQ(MovieRunState.loop, 0);
  EXPECT_EQ(SavedMovieState.loop, 0);
  MovieRunState.playing = 0;
  StepMovPlayWaitState(0);
  EXPECT_TRUE(Popped());

  // The key form: MOVPLAYWAIT with key flag 1 after the start; a key stops the movie.
  MovieCalls.clear();
  Exec(Command(kMovie, 20, {Quoted("op"), Lit(0), Lit(0), Lit(319), Lit(239)}));
  StepMovPlayReadyState();
  EXPECT_EQ(State(), kProcMovPlayWait);
  EXPECT_EQ(Word(0), 1);
  MovieRunState = {99999, 1, 0};
  // Given a name so that the check can see the key empty it; without a saved name a later load has
  // no movie to bring back.
  std::snprintf(SavedMovieState.name, sizeof SavedMovieState.name, "op");
  PressDecide();
  StepMovPlayWaitState(1);
  EXPECT_TRUE(Popped());
  EXPECT_EQ(Register(), 1);
  EXPECT_EQ(SavedMovieState.name[0], '\0');
  // The order counts: the marker is cleared before the movie is stopped.
  EXPECT_EQ(MovieCalls,
            (std::vector<std::string>{"play op 0 0 319 239 0", "clear marker", "stop"}));

  MovieCalls.clear();
  Exec(Command(kMovie, 4, {}));
  // Still 1 after the stop, because the wrapped call only records and leaves the run state as the
  // test wrote it.
  EXPECT_EQ(Register(), 1);
  Exec(Command(kMovie, 5, {}));
  EXPECT_EQ(State(), kProcDisp);
  Exec(Command(kMovie, 1000, {Lit(40)}));
  EXPECT_EQ(MovieCalls, (std::vector<std::string>{"end 0", "volume 40"}));
  // Written by hand above, so it is also cleared by hand.
  MovieRunState = {};
}

}  // namespace
}  // namespace sf

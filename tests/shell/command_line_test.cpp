#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace sf {
namespace {

struct SceneCase {
  const char* commandLine;
  int given;
  int scene;
  int entry;
};

TEST(CommandLine, StartSceneKeepsOnlyValuesInRange) {
  const SceneCase cases[] = {
      {"/SEEN12+3", 1, 12, 3},
      {"/SEEN12+300", 1, 12, 0},
      {"/SEEN0", 0, 1, 0},
      {"/SEEN10000", 0, 1, 0},
      {"/SEEN9999+99", 1, 9999, 99},
      {"/SEEN0100", 1, 100, 0},
      {"/seen12", 0, 1, 0},          // lower case is not a switch
      {"/SEENX /SEEN7", 1, 7, 0},    // an unreadable value leaves the scan going
      {"/SEEN0 /SEEN5+2", 1, 5, 2},  // a rejected number is skipped, the next one counts
      {"", 0, 1, 0},
  };
  for (const SceneCase& c : cases) {
    CommandLineSwitches switches;
    int windowStart = 0;
    ParseCommandLine(c.commandLine, &switches, &windowStart);
    EXPECT_EQ(switches.startSceneGiven, c.given) << c.commandLine;
    EXPECT_EQ(switches.startScene, c.scene) << c.commandLine;
    EXPECT_EQ(switches.startEntry, c.entry) << c.commandLine;
  }
}

TEST(CommandLine, FlagsAreExactUpperCaseAndWindowStartIsNeverCleared) {
  CommandLineSwitches switches;
  int windowStart = 0;
  ParseCommandLine("/DEBUGOFF /RESTART /END /WINDOWSTART", &switches, &windowStart);
  EXPECT_EQ(switches.debugOff, 1);
  EXPECT_EQ(switches.debugOn, 0);
  EXPECT_EQ(switches.restart, 1);
  EXPECT_EQ(switches.end, 1);
  EXPECT_EQ(windowStart, 1);

  ParseCommandLine("/debugon /End x/DEBUGON", &switches, &windowStart);
  EXPECT_EQ(switches.debugOn, 1);
  EXPECT_EQ(switches.debugOff, 0);  // cleared by the new parse
  EXPECT_EQ(switches.end, 0);
  EXPECT_EQ(windowStart, 1);  // kept from before

  ParseCommandLine(nullptr, &switches, &windowStart);
  EXPECT_EQ(switches.debugOn, 0);
  EXPECT_EQ(switches.startScene, 1);
}

TEST(CommandLine, TwoByteCharactersAreSkippedWhole) {
  // The second byte of 0x81 0x2F is "/" and must not start a switch.
  CommandLineSwitches switches;
  int windowStart = 0;
  ParseCommandLine("\x81/END \x81", &switches, &windowStart);
  EXPECT_EQ(switches.end, 0);
}

TEST(CommandLine, WorkPathNeedsAQuotedValueOfAtMost255Bytes) {
  const std::string fits(255, 'a');
  const std::string tooLong(256, 'a');
  // A pair that would end at byte 256 does not fit either.
  const std::string pairPastEnd = std::string(254, 'a') + "\x95\x5c";
  struct Case {
    std::string commandLine;
    std::string workPath;
  } cases[] = {
      {"/WORKPATH \t= \t\"C:\\game data\" /END", "C:\\game data"},
      {"/WORKPATH=\"\x95\x5c\"", "\x95\x5c"},  // a 0x5C trail byte stays inside its pair
      {"/WORKPATH=\"" + fits + "\"", fits},
      {"/WORKPATH=\"" + tooLong + "\"", ""},
      {"/WORKPATH=\"" + pairPastEnd + "\"", ""},
      {"/WORKPATH=\"open", ""},
      {"/WORKPATH \"C:\\x\"", ""},
      {"/WORKPATH=C:\\x", ""},
  };
  for (const Case& c : cases) {
    CommandLineSwitches switches;
    int windowStart = 0;
    ParseCommandLine(c.commandLine.c_str(), &switches, &windowStart);
    EXPECT_EQ(std::string(switches.workPath), c.workPath) << c.commandLine;
  }
  // The scan goes on after the closing quote, and a "/" inside the quotes is no switch.
  CommandLineSwitches switches;
  int windowStart = 0;
  ParseCommandLine("/WORKPATH=\"/END\" /RESTART", &switches, &windowStart);
  EXPECT_STREQ(switches.workPath, "/END");
  EXPECT_EQ(switches.end, 0);
  EXPECT_EQ(switches.restart, 1);
}

TEST(CommandLine, OnlyRealSwitchesAreTakenForSwitches) {
  for (const char* argument : {"/DEBUGOFF", "/DEBUGON", "/RESTART", "/END", "/WINDOWSTART",
                               "/SEEN12", "/SEEN12+3", "/WORKPATH=\"/tmp/x\"", "/WORKPATH=/tmp"}) {
    EXPECT_TRUE(IsCommandLineSwitch(argument)) << argument;
  }
  // Absolute paths of missing folders, even ones that begin like a switch, and near misses.
  for (const char* argument : {"/home/player/missing game", "/ENDING", "/END/game", "/SEEN",
                               "/SEENx", "/debugoff", "/WORKPATH", "/", ""}) {
    EXPECT_FALSE(IsCommandLineSwitch(argument)) << argument;
  }
}

TEST(CommandLine, JoiningPutsBackTheQuotesOfAWorkPath) {
  const char* arguments[] = {"/RESTART", "/WORKPATH=/home/me/my game", "/WORKPATH=\"x\"",
                             "/WORKPATH="};
  EXPECT_EQ(JoinCommandLine(arguments),
            "/RESTART /WORKPATH=\"/home/me/my game\" /WORKPATH=\"x\" /WORKPATH=");
  CommandLineSwitches switches;
  int windowStart = 0;
  const char* one[] = {"/WORKPATH=/home/me/my game"};
  ParseCommandLine(JoinCommandLine(one).c_str(), &switches, &windowStart);
  EXPECT_STREQ(switches.workPath, "/home/me/my game");
}

}  // namespace
}  // namespace sf

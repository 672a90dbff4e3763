/*
 * Scans a command line from left to right for upper-case switches and fills a record of what was
 * asked for. Each value reader hands back the position where the scan goes on, so a malformed
 * value costs only itself and leaves its default. JoinCommandLine builds such a text from separate
 * arguments, and IsCommandLineSwitch tests a single argument without reading its value.
 */
#include "shell/command_line.h"

#include <cstring>

#include "base/value_parse.h"

namespace sf {

int CommandLineWindowStart = 0;

namespace {

using Byte = unsigned char;

// Lead bytes of the command line's two-byte characters.
bool IsCommandLineLeadByte(Byte byte) {
  // The gap from 0xA0 to 0xDF holds single-byte characters in Shift-JIS, so those bytes must not
  // swallow the byte after them.
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

const char* SkipBlanks(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

// The text after switchName when text begins with it, else null.
const char* AfterSwitch(const char* text, const char* switchName) {
  const size_t length = std::strlen(switchName);
  return std::strncmp(text, switchName, length) == 0 ? text + length : nullptr;
}

// "/SEEN" n ["+" z]: the scene when 1 to 9999, the entry when 0 to 99.
const char* ReadStartScene(const char* text, CommandLineSwitches* switches) {
  int scene = 0;
  const char* end = text;
  if (ParseIntToken(text, &scene, &end) != 0) return text;
  if (scene >= 1 && scene <= 9999) {
    switches->startScene = scene;
    switches->startSceneGiven = 1;
  }
  // The entry is read even when the scene was out of range: "/SEEN12+3" gives scene 12 and entry
  // 3, while "/SEEN0+3" keeps scene 1 with startSceneGiven at 0 and still sets entry 3.
  if (*end != '+') return end;
  int entry = 0;
  const char* entryEnd = end + 1;
  if (ParseIntToken(end + 1, &entry, &entryEnd) != 0) return end + 1;
  if (entry >= 0 && entry <= 99) switches->startEntry = entry;
  return entryEnd;
}

}  // namespace

const char* ParseQuotedPathValue(const char* text, char* output) {
  output[0] = '\0';
  text = SkipBlanks(text);
  if (*text != '=') return text;
  text = SkipBlanks(text + 1);
  if (*text != '"') return text;
  ++text;
  int count = 0;
  while (*text != '"') {
    if (*text == '\0') {
      output[0] = '\0';
      return text;
    }
    const int bytes = IsCommandLineLeadByte(static_cast<Byte>(*text)) && text[1] != '\0' ? 2 : 1;
    // Copying stops at 255 bytes to leave room for the terminator, but count keeps growing, so the
    // end can tell an overlong path and empty it instead of cutting it short.
    if (count + bytes < kWorkPathSize) std::memcpy(output + count, text, bytes);
    count += bytes;
    text += bytes;
  }
  output[count < kWorkPathSize ? count : 0] = '\0';
  return text + 1;
}

void ParseCommandLine(const char* commandLine, CommandLineSwitches* switches, int* windowStart) {
  *switches = {};
  switches->startScene = 1;
  if (commandLine == nullptr) return;
  const char* text = commandLine;
  while (*text != '\0') {
    // The pair is skipped whole so that its second byte is never examined alone; the test of
    // text[1] keeps a lone lead byte at the end from carrying the scan past the terminator.
    if (IsCommandLineLeadByte(static_cast<Byte>(*text)) && text[1] != '\0') {
      text += 2;
      continue;
    }
    if (*text != '/') {
      ++text;
      continue;
    }
    const char* rest = text + 1;
    const char* after = nullptr;
    if ((after = AfterSwitch(rest, "SEEN")) != nullptr) {
      text = ReadStartScene(after, switches);
    } else if ((after = AfterSwitch(rest, "DEBUGOFF")) != nullptr) {
      switches->debugOff = 1;
      text = after;
    } else if ((after = AfterSwitch(rest, "DEBUGON")) != nullptr) {
      switches->debugOn = 1;
      text = after;
    } else if ((after = AfterSwitch(rest, "RESTART")) != nullptr) {
      switches->restart = 1;
      text = after;
    } else if ((after = AfterSwitch(rest, "END")) != nullptr) {
      switches->end = 1;
      text = after;
    } else if ((after = AfterSwitch(rest, "WINDOWSTART")) != nullptr) {
      *windowStart = 1;
      text = after;
    } else if ((after = AfterSwitch(rest, "WORKPATH")) != nullptr) {
      text = ParseQuotedPathValue(after, switches->workPath);
    } else {
      // Only the slash is passed, so in "//END" the second slash still starts a switch.
      ++text;
    }
  }
}

bool IsCommandLineSwitch(std::string_view argument) {
  for (std::string_view name : {"/DEBUGOFF", "/DEBUGON", "/RESTART", "/END", "/WINDOWSTART"}) {
    if (argument == name) return true;
  }
  if (argument.starts_with("/SEEN")) {
    const std::string_view scene = argument.substr(5);
    // Only the characters are checked, not the range: "/SEEN12+3" passes, "/SEEN" and "/SEEN12a"
    // do not.
    return !scene.empty() && scene.find_first_not_of("0123456789+") == std::string_view::npos;
  }
  return argument.starts_with("/WORKPATH=");
}

std::string JoinCommandLine(std::span<const char* const> arguments) {
  static constexpr char kWorkPathSwitch[] = "/WORKPATH=";
  constexpr size_t kSwitchLength = sizeof kWorkPathSwitch - 1;
  std::string text;
  for (const char* argument : arguments) {
    if (!text.empty()) text += ' ';
    const std::string_view value(argument);
    // ParseQuotedPathValue accepts only quoted values, so /WORKPATH=C:\My Files becomes
    // /WORKPATH="C:\My Files". The size test comes first because the next test reads the byte
    // after the "=".
    if (value.starts_with(kWorkPathSwitch) && value.size() > kSwitchLength &&
        value[kSwitchLength] != '"') {
      text += kWorkPathSwitch;
      text += '"';
      text += value.substr(kSwitchLength);
      text += '"';
    } else {
      text += value;
    }
  }
  return text;
}

}  // namespace sf

/*
 * Opens things over two platform routes: ShellOpenFile and RunProgram start a program file
 * directly and hand anything else to the desktop's opener, which OpenInBrowser always uses. Only
 * ShellOpenFile checks that the file exists, showing a message box when it does not, and splits a
 * parameter text into arguments.
 */
#include "base/shell_open.h"

#include <string>
#include <vector>

#include "base/file_access.h"
#include "base/folders.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "platform/process.h"
#include "platform/ui.h"

namespace sf {

// Texts are Shift-JIS; each comment gives the text in plain Japanese.

// ファイルが見つかりませんでした。\n\n%s
const char kFileNotFoundText[] =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9"
    "\x82\xF1\x82\xC5\x82\xB5\x82\xBD\x81\x42\n\n%s";
// シェルオープンエラー
const char kShellOpenErrorCaption[] =
    "\x83\x56\x83\x46\x83\x8B\x83\x49\x81\x5B\x83\x76\x83\x93\x83\x47\x83\x89\x81\x5B";

namespace {

// Splits a parameter text into arguments at blanks; a run in double quotes keeps its blanks
// and loses the quotes.
std::vector<std::string> SplitParameters(const char* text) {
  std::vector<std::string> arguments;
  if (text == nullptr) return arguments;
  std::string current;
  bool inArgument = false;
  bool quoted = false;
  for (int i = 0; text[i] != '\0';) {
    const int bytes = StrCharBytes(text + i);
    const char c = text[i];
    // A quote opens an argument even when nothing follows, so "" yields one empty argument. Quotes
    // may also start midway: a"b c"d becomes the single argument ab cd.
    if (bytes == 1 && c == '"') {
      quoted = !quoted;
      inArgument = true;
    } else if (bytes == 1 && !quoted && (c == ' ' || c == '\t')) {
      // Several blanks in a row add no empty arguments, as inArgument is already false after the
      // first.
      if (inArgument) arguments.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current.append(text + i, bytes);
      inArgument = true;
    }
    i += bytes;
  }
  // The last argument has no blank behind it to push it; an unclosed quote ends here too.
  if (inArgument) arguments.push_back(current);
  return arguments;
}

}  // namespace

int ShellOpenFile(const char* folder, const char* fileName, const char* parameters) {
  if (folder == nullptr || fileName == nullptr) return 0;
  const std::string path = std::string(folder) + "\\" + fileName;
  if (FileExists(path.c_str(), -1, -1) != 1) {
    char text[kFileNotFoundTextSize];
    FormatString(text, kFileNotFoundText, path.c_str());
    platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, text, kShellOpenErrorCaption,
                             platform::MessageBoxKind::kOk);
    return 0;
  }
  // parameters may be null here: SplitParameters then gives an empty list.
  const bool started = platform::IsProgramFile(path)
                           ? platform::StartProgram(path, SplitParameters(parameters), folder)
                           : platform::OpenWithDesktop(path, folder);
  return started ? 1 : 0;
}

int RunProgram(const char* file) {
  if (file == nullptr) return 0;
  const bool started = platform::IsProgramFile(file) ? platform::StartProgram(file, {}, "")
                                                     : platform::OpenWithDesktop(file, "");
  return started ? 1 : 0;
}

int OpenInBrowser(const char* parameters) {
  if (parameters == nullptr) return 0;
  return platform::OpenWithDesktop(parameters, "") ? 1 : 0;
}

}  // namespace sf

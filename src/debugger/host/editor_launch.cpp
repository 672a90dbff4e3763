#include "debugger/host/editor_launch.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/file_access.h"
#include "base/format.h"
#include "base/sjis_string.h"
#include "base/system_save_record.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "platform/files.h"
#include "platform/process.h"

namespace sf {

namespace {

// How a known editor opens a file at a line: its arguments, "%s" the file and "%d" the line.
enum class EditorLaunch { kArguments, kVersioned, kFileOnly };
struct EditorRow {
  const char* name;
  EditorLaunch launch;
  const char* arguments[2];
};
constexpr EditorRow kEditors[] = {
    {"MIW.EXE", EditorLaunch::kVersioned, {}},
    {"PEGGY.EXE", EditorLaunch::kArguments, {"-L%d", "%s"}},
    {"PEGGYPRO.EXE", EditorLaunch::kArguments, {"-L%d", "%s"}},
    {"WZEDITOR.EXE", EditorLaunch::kArguments, {"/j%d", "%s"}},
    {"WZEDIT32.EXE", EditorLaunch::kFileOnly, {}},
    {"HIDEMARU.EXE", EditorLaunch::kArguments, {"/j%d", "%s"}},
    {"K2EDITOR.EXE", EditorLaunch::kArguments, {"%s", "/j%d"}},
    {"SAKURA.EXE", EditorLaunch::kArguments, {"%s", "-Y:%d"}},
};
// The versioned editor's two forms: from version "8.0" on the line comes first.
constexpr const char* kVersionedLineFirst[] = {"/+%d", "%s"};
constexpr const char* kVersionedFileFirst[] = {"%s+%d"};
constexpr std::string_view kLineFirstVersion = "8.0";

// One argument of a form, with the file and the line put in; the file's bytes are never read as
// a format.
std::string ExpandArgument(std::string_view form, const std::string& file, int line) {
  std::string out;
  for (size_t i = 0; i < form.size(); ++i) {
    if (form[i] == '%' && i + 1 < form.size() && (form[i + 1] == 's' || form[i + 1] == 'd')) {
      out += form[i + 1] == 's' ? file : std::to_string(line);
      ++i;
    } else {
      out += form[i];
    }
  }
  return out;
}

template <size_t N>
std::vector<std::string> ExpandArguments(const char* const (&forms)[N], const std::string& file,
                                         int line) {
  std::vector<std::string> arguments;
  for (const char* form : forms) {
    if (form != nullptr) arguments.push_back(ExpandArgument(form, file, line));
  }
  return arguments;
}

// Where the path's file name starts, after its last "\" or "/"; -1 without a folder.
int LastSeparator(const char* path) {
  return std::max(StrFindLastChar('\\', path), StrFindLastChar('/', path));
}

// A program path as its folder and file name; false without a folder.
bool SplitProgramPath(const char* path, std::string* folder, std::string* name) {
  const int separator = LastSeparator(path);
  if (separator < 0) return false;
  *folder = std::string(path, static_cast<size_t>(separator > 0 ? separator : 1));
  *name = path + separator + 1;
  return true;
}

// The generic start of a program path: from its folder, in its folder.
int StartFromFolder(const char* path, const std::vector<std::string>& arguments) {
  std::string folder, name;
  if (!SplitProgramPath(path, &folder, &name)) return 0;
  return StartProgram(name.c_str(), arguments, folder.c_str(), folder.c_str());
}

// A file handed to another program, which starts in its own folder: absolute and as on disk.
std::string FileArgument(const char* file) { return platform::AbsoluteGamePath(file); }

std::string DebugPath(int index) {
  const char* path = SystemSave.debugPaths[index];
  return std::string(path, strnlen(path, kDebugPathSize));
}

bool SettingsComplete() {
  return FileExists(SceneSourcesFolder(), -1, -1) == 2 &&
         FileExists(DebugPath(kDebugPathEditor).c_str(), -1, -1) == 1;
}

std::string SourcePath(int scene) {
  char name[32];
  FormatString(name, "Seen%04d.org", scene);
  return std::string(SceneSourcesFolder()) + "\\" + name;
}

// Opens the source when the settings are complete and it exists; false otherwise.
bool TryOpenSource(int scene, int line) {
  if (!SettingsComplete()) return false;
  const std::string path = SourcePath(scene);
  if (FileExists(path.c_str(), -1, -1) != 1) return false;
  EditerProc(DebugPath(kDebugPathEditor).c_str(), path.c_str(), line);
  return true;
}

void StartVersionedEditor(const char* editorPath, const std::string& file, int line) {
  MemBlock version;
  const bool lineFirst = ReadProductVersion(editorPath, version) == 1 &&
                         std::string_view(version.As<const char>()).starts_with(kLineFirstVersion);
  if (version.handle != 0) MemFree(version);
  StartFromFolder(editorPath, lineFirst ? ExpandArguments(kVersionedLineFirst, file, line)
                                        : ExpandArguments(kVersionedFileFirst, file, line));
}

}  // namespace

void OpenSceneSourceInEditor(int scene, int line) {
  if (SettingsComplete() && scene < 0) return;
  if (scene >= 0 && TryOpenSource(scene, line)) return;
  if (DebugSettingsDlgShow() == 0) return;  // it was open already: only brought to the front
  if (scene >= 0) TryOpenSource(scene, line);
}

void EditerProc(const char* editorPath, const char* file, int line) {
  if (editorPath == nullptr || file == nullptr) return;
  // The editor is known by its file name in capitals; it starts by its own path.
  std::string upper = editorPath;
  StrChangeCase(upper.data(), true);
  const int separator = LastSeparator(upper.c_str());
  const char* name = separator >= 0 ? upper.c_str() + separator + 1 : nullptr;
  const std::string argument = FileArgument(file);
  if (name != nullptr) {
    for (const EditorRow& row : kEditors) {
      if (StrCompare(name, row.name) != 0) continue;
      switch (row.launch) {
        case EditorLaunch::kArguments:
          StartFromFolder(editorPath, ExpandArguments(row.arguments, argument, line));
          break;
        case EditorLaunch::kVersioned:
          StartVersionedEditor(editorPath, argument, line);
          break;
        case EditorLaunch::kFileOnly:
          RunProgramOnFile(editorPath, file);
          break;
      }
      return;
    }
  }
  if (name != nullptr && StrCompare(name, "WORDPAD.EXE") == 0) {
    StartFromFolder(editorPath, {argument});
  } else if (upper.find("VC++") != std::string::npos || upper.find("MIFES") != std::string::npos) {
    // These two take the file dropped on their open window, found by its title; another
    // program's windows cannot be looked through here, so nothing is started for them.
  } else if (name != nullptr && StrCompare(name, "EMEDITOR.EXE") == 0) {
    StartFromFolder(editorPath, {"/l", std::to_string(line), argument});
  } else {
    // An editor of no known kind still starts, without the file.
    StartFromFolder(editorPath, {});
  }
}

int RunProgramOnFile(const char* program, const char* file) {
  if (program == nullptr || file == nullptr) return 0;
  std::string folder, name;
  if (!SplitProgramPath(program, &folder, &name)) return -1;
  return StartProgram(name.c_str(), {FileArgument(file)}, folder.c_str(), folder.c_str());
}

int StartProgram(const char* programName, const std::vector<std::string>& arguments,
                 const char* folder, const char* currentFolder) {
  if (programName == nullptr) return 0;
  std::string program = programName;
  if (folder != nullptr && folder[0] != '\0') {
    const std::string_view base = folder;
    program =
        std::string(base) + (base.ends_with('/') || base.ends_with('\\') ? "" : "/") + programName;
  }
  return platform::StartProgram(program, arguments, currentFolder != nullptr ? currentFolder : "")
             ? 1
             : 0;
}

int ReadProductVersion(const char*, MemBlock&) { return 0; }

}  // namespace sf

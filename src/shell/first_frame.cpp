#include "shell/first_frame.h"

#include <cstring>

#include "audio/system_se.h"
#include "base/debug_log.h"
#include "base/debug_mode.h"
#include "base/folders.h"
#include "base/format.h"
#include "config/gameexe_config.h"
#include "interpreter/save_gate.h"
#include "interpreter/save_state_block.h"
#include "interpreter/scene_files.h"
#include "scene_effects/masks.h"
#include "shell/game_system.h"
#include "shell/key_input.h"
#include "shell/startup_init.h"

namespace sf {
namespace {

constexpr char kMmxOn[] =
    "\x82l\x82l\x82w \x8B@\x94\\\x82\xCD\x97L\x8C\xF8\x82\xC5\x82\xB7\x81"
    "B";
constexpr char kMmxOff[] =
    "\x82l\x82l\x82w \x8B@\x94\\\x82\xCD\x96\xB3\x8C\xF8\x82\xC5\x82\xB7\x81"
    "B";
constexpr char kMmxOnComment[] = "Gameexe.ini #MMX_ENABLE=1";
constexpr char kMmxOffComment[] =
    "Gameexe.ini #MMX_ENABLE=0 \x81i\x82\xE0\x82\xB5\x82\xAD\x82\xCD\x96\xA2\x92\xE8\x8B`\x81j";
constexpr char kD3dOn[] =
    "Direct3D \x8B@\x94\\\x82\xCD\x97L\x8C\xF8\x82\xC5\x82\xB7\x81"
    "B";
constexpr char kD3dOff[] =
    "Direct3D \x8B@\x94\\\x82\xCD\x96\xB3\x8C\xF8\x82\xC5\x82\xB7\x81"
    "B";
constexpr char kD3dOnComment[] = "Gameexe.ini #D3D_ENABLE=1";
constexpr char kD3dOffComment[] =
    "Gameexe.ini #D3D_ENABLE=0 \x81i\x82\xE0\x82\xB5\x82\xAD\x82\xCD\x96\xA2\x92\xE8\x8B`\x81j";

constexpr char kSeHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x82r\x82"
    "d\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9"
    "\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kSeDetail[] = "\x81@#SE.%03d=\"%s\"";
constexpr char kMaskHeadline[] =
    "\x81\xA1"
    "FileErr\x81"
    "F\x83}\x83X\x83N\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x8C\xA9"
    "\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81"
    "B";
constexpr char kMaskDetail[] = "\x81@#MASK.%03d=\"%s\"";

// A separator line: 40 thin or 45 thick rules.
void SeparatorText(bool thick, char (&line)[2 * 45 + 1]) {
  const char* rule = thick ? "\x84\xAA" : "\x84\x9F";
  const int count = thick ? 45 : 40;
  std::memset(line, 0, sizeof line);
  for (int i = 0; i < count; ++i) std::memcpy(line + 2 * i, rule, 2);
}

void ReportFiltered(const char* message, const char* comment) {
  DebugMsgReport(message, comment, kDebugMsgNote, kDebugMsgNoCategory);
}

// The file-check lines pass no filter: they go to the ring, the window and the log file.
void ReportUnfiltered(const char* message) {
  int scene = -1;
  int line = 0;
  DebugMsgEngine.currentPosition(&scene, &line);
  DebugMsgAdd(scene, line, message, nullptr);
  DebugMsgShow(scene, line, message, nullptr);
  DebugMsgLog(message, nullptr, scene, line);
}

// One group of checked files: count items, each found (1 or 2) or missing (0, name written).
struct FileCheckGroup {
  const char* headline;
  const char* detail;
  int count;
  int (*check)(char* nameOut, int n);
};

int CheckMaskFile(char* nameOut, int n) {
  return MaskFileExists(Gameexe.tables.maskFileNames[n], nameOut);
}

constexpr FileCheckGroup kFileCheckGroups[] = {
    {kSeHeadline, kSeDetail, kSystemSeCount, CheckSeFile},
    {kMaskHeadline, kMaskDetail, 64, CheckMaskFile},
};

void ReportStartUpSettings() {
  ReportSeparatorLine(0);
  const int mmx = Gameexe.program.mmxEnable != 0;
  ReportFiltered(mmx ? kMmxOn : kMmxOff, mmx ? kMmxOnComment : kMmxOffComment);
  // The picture is presented by the program itself, so the drawing plug-in is never missing.
  const int d3d = Gameexe.early.d3dEnable != 0;
  ReportFiltered(d3d ? kD3dOn : kD3dOff, d3d ? kD3dOnComment : kD3dOffComment);
  ReportSeparatorLine(0);
  ReportSeparatorLine(1);
}

}  // namespace

void ReportSeparatorLine(int thick) {
  char line[2 * 45 + 1];
  SeparatorText(thick != 0, line);
  ReportFiltered(line, nullptr);
}

void ReportMissingDataFiles() {
  if (DebugModeFlag == 0) return;
  bool anyMissing = false;
  bool separatorPending = false;
  char name[kPathSize];
  char line[kPathSize + 64];
  char separator[2 * 45 + 1];
  for (const FileCheckGroup& group : kFileCheckGroups) {
    bool groupMissing = false;
    for (int n = 0; n < group.count; ++n) {
      name[0] = '\0';
      if (group.check(name, n) != 0) continue;
      if (separatorPending) {
        SeparatorText(false, separator);
        ReportUnfiltered(separator);
        separatorPending = false;
      }
      if (!groupMissing) ReportUnfiltered(group.headline);
      groupMissing = true;
      FormatString(line, group.detail, n, name);
      ReportUnfiltered(line);
    }
    if (groupMissing) separatorPending = anyMissing = true;
  }
  if (anyMissing) {
    SeparatorText(true, separator);
    ReportUnfiltered(separator);
  }
}

void FirstFrameStartScene(int* scene, int* entry) {
  if (StartUpSwitches.startSceneGiven != 0) {
    *scene = StartUpSwitches.startScene;
    *entry = StartUpSwitches.startEntry;
  } else {
    *scene = Gameexe.program.seenStart;
    *entry = 0;
  }
}

void StartGameFirstFrame() {
  if (DebugModeFlag != 0) ReportStartUpSettings();
  ReportMissingDataFiles();

  ChoicePointExists = 0;
  ClearModalBoxMark();
  InitGameSystem(1, 0);

  int scene = 0;
  int entry = 0;
  FirstFrameStartScene(&scene, &entry);
  InterpContext& ctx = LiveStateBlock.interpContext;
  LoadSeen(ctx, LiveSceneRecord, scene, 0);
  SetSeenStartPos(ctx, scene, entry, LiveSceneRecord);
  SetScenePosition(LiveSceneRecord, ctx);
  SetSavePoint(&ctx, &LiveSceneRecord, -1, static_cast<int>(SavePointKind::kSceneChange), nullptr,
               nullptr);
}

}  // namespace sf

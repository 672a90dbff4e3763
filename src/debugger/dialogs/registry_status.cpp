// The registry status dialog (314): what the shell read of the set-up information at start-up,
// the folders it derived, the CD audio drive and the five supported settings with their sources.
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/cd_audio.h"
#include "base/dialog_utils.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/format.h"
#include "config/gameexe_config.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debugger_shell.h"

namespace sf {
namespace {

constexpr int kRegistryStatusDialog = 314;
constexpr int kOkId = 20303;
constexpr int kStatusBarId = 50000;
// The base slots index BaseFolderTable and the kind slot indexes KindFolderTable; the two tables
// are numbered separately.
constexpr int kBaseSlotSetUp = 9;
constexpr int kBaseSlotProgram = 2;
constexpr int kBaseSlotKoe = 7;
constexpr int kKindSlotKoe = 10;

// "　なし"
const char kNone[] = "\x81\x40\x82\xC8\x82\xB5";
// "　セットアップされています"
const char kSetUp[] =
    "\x81\x40\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82"
    "\xDC\x82\xB7";
// "　セットアップ先が見つかりません"
const char kSetUpMissing[] =
    "\x81\x40\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x90\xE6\x82\xAA\x8C\xA9\x82\xC2\x82"
    "\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
// "　セットアップ情報が見つかりません"
const char kNoSetUpInfo[] =
    "\x81\x40\x83\x5A\x83\x62\x83\x67\x83\x41\x83\x62\x83\x76\x8F\xEE\x95\xF1\x82\xAA\x8C\xA9\x82"
    "\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1";
// "　※レジストリ情報がありません。"
const char kNoRegistry[] =
    "\x81\x40\x81\xA6\x83\x8C\x83\x57\x83\x58\x83\x67\x83\x8A\x8F\xEE\x95\xF1\x82\xAA\x82\xA0\x82"
    "\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42";
// "　%s"
const char kSpaced[] = "\x81\x40\x25\x73";
// "　%s\%s"
const char kSpacedPath[] = "\x81\x40\x25\x73\x5C\x25\x73";
// "　%c :"
const char kDriveLetter[] = "\x81\x40\x25\x63\x20\x3A";
// "　音楽トラックが%!dトラックあります"
const char kCdTracks[] =
    "\x81\x40\x89\xB9\x8A\x79\x83\x67\x83\x89\x83\x62\x83\x4E\x82\xAA\x25\x21\x64\x83\x67\x83\x89"
    "\x83\x62\x83\x4E\x82\xA0\x82\xE8\x82\xDC\x82\xB7";
// "　音楽トラックは見つかりません"
const char kNoCdTracks[] =
    "\x81\x40\x89\xB9\x8A\x79\x83\x67\x83\x89\x83\x62\x83\x4E\x82\xCD\x8C\xA9\x82\xC2\x82\xA9\x82"
    "\xE8\x82\xDC\x82\xB9\x82\xF1";
// "　ＣＤドライブがありません"
const char kNoCdDrive[] =
    "\x81\x40\x82\x62\x82\x63\x83\x68\x83\x89\x83\x43\x83\x75\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82"
    "\xB9\x82\xF1";
// Flags of the registry: "×" for 0, "〇" for 1; of a folder: "有", "無".
const char kNo[] = "\x81\x7E";
// These two show a flag as the set-up report gives it, the two below what is found on disk now, so
// a row can show that they disagree.
const char kYes[] = "\x81\x5A";
const char kPresent[] = "\x97\x4C";
const char kAbsent[] = "\x96\xB3";
// "　レジストリ", "　Sunfable", "　Gameexe.ini", "　Support.ini", "　初期設定"
const char* const kSources[] = {"\x81\x40\x83\x8C\x83\x57\x83\x58\x83\x67\x83\x8A",
                                "\x81\x40\x53\x75\x6E\x66\x61\x62\x6C\x65",
                                "\x81\x40\x47\x61\x6D\x65\x65\x78\x65\x2E\x69\x6E\x69",
                                "\x81\x40\x53\x75\x70\x70\x6F\x72\x74\x2E\x69\x6E\x69",
                                "\x81\x40\x8F\x89\x8A\xFA\x90\xDD\x92\xE8"};
// "　%d = フェードアウトする", "　%d = フェードアウトしない"
const char kFades[] =
    "\x81\x40\x25\x64\x20\x3D\x20\x83\x74\x83\x46\x81\x5B\x83\x68\x83\x41\x83\x45\x83\x67\x82\xB7"
    "\x82\xE9";
const char kNoFade[] =
    "\x81\x40\x25\x64\x20\x3D\x20\x83\x74\x83\x46\x81\x5B\x83\x68\x83\x41\x83\x45\x83\x67\x82\xB5"
    "\x82\xC8\x82\xA2";
// "　%d = ＣＤオーディオ接続", "デジタル接続", "ライン入力接続", "ＡＵＸ接続", and the default
const char* const kConnections[] = {
    "\x81\x40\x25\x64\x20\x3D\x20\x82\x62\x82\x63\x83\x49\x81\x5B\x83\x66\x83\x42\x83\x49\x90\xDA"
    "\x91\xB1",
    "\x81\x40\x25\x64\x20\x3D\x20\x83\x66\x83\x57\x83\x5E\x83\x8B\x90\xDA\x91\xB1",
    "\x81\x40\x25\x64\x20\x3D\x20\x83\x89\x83\x43\x83\x93\x93\xFC\x97\xCD\x90\xDA\x91\xB1",
    "\x81\x40\x25\x64\x20\x3D\x20\x82\x60\x82\x74\x82\x77\x90\xDA\x91\xB1",
    "\x81\x40\x25\x64\x20\x3D\x20\x82\x62\x82\x63\x83\x49\x81\x5B\x83\x66\x83\x42\x83\x49\x90\xDA"
    "\x91\xB1\x81\x69\x8F\x89\x8A\xFA\x90\xDD\x92\xE8\x81\x6A"};
// "　%d = DirectShow", "　%d = WindowsMediaPlayer", "　%d = ＭＣＩ"
const char* const kMoviePlayers[] = {
    "\x81\x40\x25\x64\x20\x3D\x20\x44\x69\x72\x65\x63\x74\x53\x68\x6F\x77",
    ("\x81\x40\x25\x64\x20\x3D\x20\x57\x69\x6E\x64\x6F\x77\x73\x4D\x65\x64\x69\x61\x50\x6C\x61\x79"
     "\x65\x72"),
    "\x81\x40\x25\x64\x20\x3D\x20\x82\x6C\x82\x62\x82\x68"};
// "　%d = 使用する", "　%d = 使用しない"
const char kUsed[] = "\x81\x40\x25\x64\x20\x3D\x20\x8E\x67\x97\x70\x82\xB7\x82\xE9";
const char kNotUsed[] = "\x81\x40\x25\x64\x20\x3D\x20\x8E\x67\x97\x70\x82\xB5\x82\xC8\x82\xA2";

// Control ids and table slots of one folder row: folderId takes the folder from the registry,
// existId its flag, presentId the result of the disk test and ownId the folder the shell uses.
// With existId 0, presentId is not used either.
struct FolderRow {
  int folderId, existId, presentId, ownId;  // existId 0: the row has no flags
  int baseSlot, kindSlot;                   // kindSlot -1: the base folder alone
};

// Copies the text into the control, so a temporary string may be passed. An id the dialog lacks is
// skipped.
void SetText(platform::DialogSpec& dialog, int id, const char* text) {
  if (platform::DialogControl* control = platform::FindDialogControl(dialog, id)) {
    control->textSjis = text;
  }
}

// "　%s" of the text, "　%s\%s" with a kind folder.
std::string Spaced(const char* folder, int kindSlot) {
  // Room for two full paths, the two-byte space in front, the backslash and the terminator.
  char text[kPathSize * 2 + 8];
  if (kindSlot >= 0) {
    FormatString(text, kSpacedPath, folder, KindFolderTable[kindSlot]);
  } else {
    FormatString(text, kSpaced, folder);
  }
  return text;
}

// A path that cannot be joined counts as absent. The kind has to match too: FileExists answers 1
// for a file and 2 for a folder, so a file with the folder's name does not pass.
bool FolderHolds(const char* folder, const char* name, bool isFolder) {
  char path[kPathSize];
  if (!JoinPath(path, folder, name)) return false;
  return FileExists(path, -1, -1) == (isFolder ? 2 : 1);
}

void WriteFolderRow(platform::DialogSpec& dialog, const FolderRow& row, const char* registry,
                    int exist) {
  // The temporary from Spaced lives until the end of the whole statement, long enough for SetText
  // to copy it. An empty registry text means there is no entry, and a notice is shown instead of a
  // bare space.
  SetText(dialog, row.folderId,
          registry[0] != '\0' ? Spaced(registry, row.kindSlot).c_str() : kNoRegistry);
  if (row.existId != 0) {
    SetText(dialog, row.existId, exist != 0 ? kYes : kNo);
    const char* base = BaseFolderTable[row.baseSlot];
    // Tested on the folder the shell uses, not on the one from the registry. A row with a kind
    // folder looks for that subfolder; one without looks for gameexe.ini in the base folder.
    const bool present = row.kindSlot >= 0 ? FolderHolds(base, KindFolderTable[row.kindSlot], true)
                                           : FolderHolds(base, "gameexe.ini", false);
    SetText(dialog, row.presentId, present ? kPresent : kAbsent);
  }
  // Written even when the registry has no entry, since the shell's own folder does not depend on
  // it.
  SetText(dialog, row.ownId, Spaced(BaseFolderTable[row.baseSlot], row.kindSlot).c_str());
}

// A setting's source and value rows.
void WriteSetting(platform::DialogSpec& dialog, int sourceId, int valueId, int source,
                  const char* format, int value) {
  // Sources 0 to 3 pick their own names, so 2 shows Gameexe.ini; anything else, -1 or 7 for
  // example, falls to the last entry, the default setting.
  SetText(dialog, sourceId, kSources[source >= 0 && source <= 3 ? source : 4]);
  char text[128];
  // The format must hold exactly one %d, which takes the value; each text passed in as a format is
  // made that way.
  FormatString(text, format, value);
  SetText(dialog, valueId, text);
}

void WriteRegistryStatus(platform::DialogSpec& dialog) {
  DebugSetupReport report;
  // Fills the report that the rows below read, so it has to come before them.
  DebuggerShell.setupReport(&report);
  const char* regName = Gameexe.program.regName;
  SetText(dialog, 20363, regName[0] != '\0' ? Spaced(regName, -1).c_str() : kNone);
  // Three cases: no set-up information was read; it was read and is in use; it was read but is not
  // in use, which is shown as a set-up folder that cannot be found.
  SetText(dialog, 20265,
          report.read == 0    ? kNoSetUpInfo
          : report.inUse != 0 ? kSetUp
                              : kSetUpMissing);
  SetText(dialog, 20392,
          report.read != 0 ? Spaced(BaseFolderTable[kBaseSlotSetUp], -1).c_str() : kNone);
  SetText(dialog, 20249, Spaced(BaseFolderTable[kBaseSlotProgram], -1).c_str());
  // The save row has no flags, so its exist and present ids are 0 and the last argument is not
  // looked at.
  WriteFolderRow(dialog, {20369, 0, 0, 20368, kBaseSlotSave, kKindSlotSaveData}, report.savFolder,
                 0);
  // The data folder has no kind folder, hence -1: the base folder is shown alone and gameexe.ini
  // decides whether it is present.
  WriteFolderRow(dialog, {20200, 20198, 20197, 20199, kBaseSlotData, -1}, report.datFolder,
                 report.datExist);
  WriteFolderRow(dialog, {20047, 20045, 20044, 20046, kBaseSlotBgm, kKindSlotBgm}, report.bgmFolder,
                 report.bgmExist);
  WriteFolderRow(dialog, {20271, 20269, 20268, 20270, kBaseSlotKoe, kKindSlotKoe}, report.koeFolder,
                 report.koeExist);
  WriteFolderRow(dialog, {20300, 20298, 20297, 20299, kBaseSlotMovie, kKindSlotMovie},
                 report.movFolder, report.movExist);
  const int tracks = GetCdAudioTrackCount(0);
  const int drive = CdAudioDriveIndex();
  char text[128];
  // The drive index must also map to a letter from A to Z: index 3 gives D. If either the tracks
  // or the letter is lacking, both rows show that there is none, so they cannot contradict each
  // other.
  if (tracks > 0 && drive >= 0 && drive < 26) {
    FormatString(text, kDriveLetter, 'A' + drive);
    SetText(dialog, 20068, text);
    FormatString(text, kCdTracks, tracks);
    SetText(dialog, 20069, text);
  } else {
    SetText(dialog, 20068, kNone);
    SetText(dialog, 20069, kNoCdTracks);
  }
  const int* v = report.values;
  const int* s = report.sources;
  // Zero is the value that fades; any other is shown with the text for no fade. The number itself
  // is printed in either case.
  WriteSetting(dialog, 20073, 20074, s[0], v[0] == 0 ? kFades : kNoFade, v[0]);
  // Values 1 to 4 map to entries 0 to 3, so 2 shows the digital connection. Any other value, such
  // as 0, takes entry 4, the text marked as the default, still with its own number in front.
  WriteSetting(dialog, 20070, 20071, s[1], kConnections[v[1] >= 1 && v[1] <= 4 ? v[1] - 1 : 4],
               v[1]);
  // Here 1 and 2 have names of their own, and every other value shows the third, MCI.
  WriteSetting(dialog, 20294, 20295, s[2], kMoviePlayers[v[2] >= 1 && v[2] <= 2 ? v[2] - 1 : 2],
               v[2]);
  WriteSetting(dialog, 20284, 20285, s[3], v[3] != 0 ? kUsed : kNotUsed, v[3]);
  WriteSetting(dialog, 20195, 20196, s[4], v[4] != 0 ? kUsed : kNotUsed, v[4]);
  // The drive index as the registry keeps it; anything but a drive letter's index is none.
  char* end = nullptr;
  const long cd = std::strtol(report.cdDrive, &end, 10);
  // When no digits were read, strtol leaves end at the start of the text; without that test an
  // empty text would count as 0 and show drive A. "3" shows D, while "-1" and "26" show that there
  // is no drive.
  if (end != report.cdDrive && cd >= 0 && cd < 26) {
    FormatString(text, kDriveLetter, static_cast<int>('A' + cd));
    SetText(dialog, 20072, text);
  } else {
    SetText(dialog, 20072, kNoCdDrive);
  }
}

// Filled at kInitDialog and used again at each kSizing, so it has to outlive a single call of the
// procedure.
DebugDialogLayout layout;

// OK keeps to the bottom right corner; every value static follows the width.
void AnchorRegistryStatus(platform::DialogSpec& dialog, int width, int height) {
  std::vector<DebugDialogAnchor> anchored = {{kOkId, 0}};
  for (const platform::DialogControl& control : dialog.controls) {
    // Statics without a positive id are passed over, as an anchor finds its control by id.
    if (control.kind == platform::DialogControlKind::kStatic && control.id > 0) {
      anchored.push_back({control.id, 3});
    }
  }
  InitDebugDialogLayout(layout, dialog, width, height, anchored);
}

int RegistryStatusProc(platform::DialogSpec& dialog, const DebugWindowEvent& event) {
  // Static because they are set at kInitDialog but needed at later kSizing events. If the template
  // is not found they keep their former values, 0 at first.
  static int minWidth = 0, minHeight = 0;
  switch (event.message) {
    case DebugWindowMsg::kInitDialog: {
      if (const DialogTemplate* dialogTemplate = FindDialogTemplate(kRegistryStatusDialog)) {
        minWidth = dialog.minWidth = dialogTemplate->width;
        minHeight = dialog.minHeight = dialogTemplate->height + kDebugCaptionPixels;
        AnchorRegistryStatus(dialog, dialogTemplate->width, dialogTemplate->height);
      }
      // The grip is not taken from the template but added here by hand. It comes after the
      // anchoring, so it gets no anchor.
      platform::DialogControl grip;
      grip.id = kStatusBarId;
      grip.kind = platform::DialogControlKind::kStatusGrip;
      dialog.controls.push_back(grip);
      // Fills every value once; the dialog does not read them again while it is open.
      WriteRegistryStatus(dialog);
      dialog.focusId = kOkId;
      dialog.defaultButton = kOkId;
      return 1;
    }
    case DebugWindowMsg::kCommand:
      if (event.control == kOkId && event.code == kBnClicked) {
        platform::EndDialog(dialog, platform::kIdOk);
      }
      return 0;
    case DebugWindowMsg::kSizing:
      // The minimum passed here includes the caption, whereas the layout was set up with the
      // template's height alone.
      SizeDebugDialog(layout, dialog, event, minWidth, minHeight);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void OpenRegistryStatus() { RunDebugDialog(kRegistryStatusDialog, RegistryStatusProc); }

}  // namespace sf

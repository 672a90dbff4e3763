// The scene select dialog (303): every scene that exists, loose or packed, and the entry points
// of the selected one; OK stores the choice in the system save for the restart that follows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/dialog_utils.h"
#include "base/format.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "debugger/dialogs/debug_dialogs.h"
#include "debugger/host/debug_host.h"
#include "interpreter/flow/scene_files.h"

namespace sf {
namespace {

constexpr int kSceneListId = 20274;
constexpr int kEntryListId = 20275;
constexpr int kOkId = 20303;
constexpr int kCancelId = 20052;
constexpr int kStatusBarId = 50000;
constexpr int kSceneSelectDialog = 303;
// The header up to the end of its entry table: a scene shorter than that lists no entry points.
constexpr int kEntryTableEnd = static_cast<int>(offsetof(SeenHeader, entryOffset)) +
                               kSceneEntryPoints * static_cast<int>(sizeof(int32_t));
// The placement's values after its rectangle: the two lists' top rows.
enum PlacementValue { kSceneTop = 4, kEntryTop };

struct SceneSelectState {
  MemBlock scenes;  // int32 scene numbers, ascending
  int count = 0;
  int selectedRow = 0;
  int chosenScene = -1;
  int chosenEntry = -1;
  int result = 0;
  int entries[kSceneEntryPoints] = {};
  int entryCount = 0;
  int minWidth = 0;
  int minHeight = 0;
  platform::Rect rect;
  int sceneTop = 0;
  int entryTop = 0;
};
SceneSelectState state;
// OK and 取消 keep to the bottom right corner, the scene list grows down, the entry list both ways.
constexpr DebugDialogAnchor kAnchored[] = {
    {kOkId, 0}, {kCancelId, 0}, {kSceneListId, 4}, {kEntryListId, 2}};
DebugDialogLayout layout;

bool SceneExists(int n) {
  const int location = SeenLocationTable[n];
  if (location >= 1 && location <= 3) return true;
  if (location != 0 || SeenPackIndex.handle == 0) return false;
  const SeenPackRecord& record = SeenPackIndex.As<const SeenPackRecord>()[n];
  return record.offset != 0 && record.size != 0;
}

// Entry 0, then every entry whose offset differs from entry 0's (an undefined entry repeats it);
// none for a scene that cannot be read in full up to its entry table or has another version.
int ListSceneEntries(int scene, int (&out)[kSceneEntryPoints]) {
  char path[kPathSize];
  const int location = LocateSeen(scene, path);
  if (location != 1 && location != 2) return 0;
  MemBlock block;
  const int got = ReadLocatedSeen(scene, location, path, block, kEntryTableEnd, nullptr);
  int count = 0;
  if (got >= kEntryTableEnd && block.data != nullptr) {
    SeenHeader header{};
    std::memcpy(&header, block.data, kEntryTableEnd);
    if (IsSupportedVersion(header.compileVersion)) {
      out[count++] = 0;
      for (int z = 1; z < kSceneEntryPoints; ++z) {
        if (header.entryOffset[z] != header.entryOffset[0]) out[count++] = z;
      }
    }
  }
  if (block.handle != 0) MemFree(block);
  return count;
}

int SceneOfRow(int row) {
  return row >= 0 && row < state.count ? state.scenes.As<const int32_t>()[row] : -1;
}

platform::DialogControl& Control(platform::DialogSpec& dialog, int id) {
  static platform::DialogControl missing;
  platform::DialogControl* control = platform::FindDialogControl(dialog, id);
  return control != nullptr ? *control : missing;
}

// The entry list of the row's scene, with the chosen entry selected (else the first, and the
// chosen entry forgotten).
void FillEntryList(platform::DialogSpec& dialog, int row) {
  platform::DialogControl& list = Control(dialog, kEntryListId);
  list.itemsSjis.clear();
  const int scene = SceneOfRow(row);
  state.entryCount = scene >= 0 ? ListSceneEntries(scene, state.entries) : 0;
  int selected = -1;
  for (int i = 0; i < state.entryCount; ++i) {
    char text[16];
    FormatString(text, "#Z%02d", state.entries[i]);
    list.itemsSjis.emplace_back(text);
    if (state.entries[i] == state.chosenEntry) selected = i;
  }
  if (selected < 0) {
    state.chosenEntry = -1;
    selected = state.entryCount > 0 ? 0 : -1;
  }
  list.value = selected;
  list.topIndex = 0;
}

// What the placement keeps, taken at every event: a dialog closed by its close box ends without
// telling the procedure.
void RememberPlacement(const platform::DialogSpec& dialog) {
  state.rect = dialog.rect;
  for (auto [id, top] :
       {std::pair{kSceneListId, &state.sceneTop}, std::pair{kEntryListId, &state.entryTop}}) {
    const platform::DialogControl* list = platform::FindDialogControl(dialog, id);
    *top = list != nullptr ? list->topIndex : 0;
  }
}

void StorePlacement() {
  DebugDialogPlacement<7>& placement = SystemSave.sceneSelectPlacement;
  StoreDebugDialogRect(placement, state.rect);
  placement.values[kSceneTop] = state.sceneTop;
  placement.values[kEntryTop] = state.entryTop;
}

void RestorePlacement(platform::DialogSpec& dialog) {
  const DebugDialogPlacement<7>& placement = SystemSave.sceneSelectPlacement;
  if (placement.notStored != 0) return;  // centred
  RestoreDebugDialogRect(placement, dialog);
  Control(dialog, kSceneListId).topIndex = std::max(placement.values[kSceneTop], 0);
  Control(dialog, kEntryListId).topIndex = std::max(placement.values[kEntryTop], 0);
}

void EndSceneSelect(platform::DialogSpec& dialog, int result) {
  state.result = result;
  RememberPlacement(dialog);
  platform::EndDialog(dialog, result != 0 ? platform::kIdOk : platform::kIdCancel);
}

// OK: the selected scene with its selected entry; a scene without entry points starts at entry
// 0, its top, so that the restart never gets entry -1.
void AcceptSceneSelect(platform::DialogSpec& dialog) {
  const int row = Control(dialog, kSceneListId).value;
  const int scene = SceneOfRow(row);
  if (scene < 0) {
    EndSceneSelect(dialog, 0);
    return;
  }
  const int entryRow = Control(dialog, kEntryListId).value;
  state.chosenScene = scene;
  state.chosenEntry = entryRow >= 0 && entryRow < state.entryCount ? state.entries[entryRow] : 0;
  EndSceneSelect(dialog, 1);
}

void SceneRowChanged(platform::DialogSpec& dialog) {
  const int row = Control(dialog, kSceneListId).value;
  if (row != state.selectedRow) state.chosenEntry = -1;
  state.selectedRow = row;
  FillEntryList(dialog, row);
}

int SceneSelectProc(platform::DialogSpec& dialog, const DebugWindowEvent& event) {
  RememberPlacement(dialog);
  switch (event.message) {
    case DebugWindowMsg::kInitDialog: {
      dialog.minWidth = state.minWidth;
      dialog.minHeight = state.minHeight;
      InitDebugDialogLayout(layout, dialog, state.minWidth, state.minHeight - kDebugCaptionPixels,
                            kAnchored);
      platform::DialogControl grip;
      grip.id = kStatusBarId;
      grip.kind = platform::DialogControlKind::kStatusGrip;
      dialog.controls.push_back(grip);
      platform::DialogControl& scenes = Control(dialog, kSceneListId);
      scenes.itemsSjis.clear();
      for (int row = 0; row < state.count; ++row) {
        char text[16];
        FormatString(text, "Seen%04d", SceneOfRow(row));
        scenes.itemsSjis.emplace_back(text);
      }
      scenes.value = state.selectedRow;
      FillEntryList(dialog, state.selectedRow);
      RestorePlacement(dialog);
      FollowDebugDialogSize(layout, dialog);
      RememberPlacement(dialog);
      dialog.focusId = kSceneListId;
      return 1;
    }
    case DebugWindowMsg::kCommand:
      if (event.control == kSceneListId &&
          (event.code == kLbnSelChange || event.code == kLbnDblClk)) {
        SceneRowChanged(dialog);
        if (event.code == kLbnDblClk) AcceptSceneSelect(dialog);
      } else if (event.control == kEntryListId && event.code == kLbnDblClk &&
                 Control(dialog, kEntryListId).value >= 0) {
        AcceptSceneSelect(dialog);
      } else if (event.control == kOkId && event.code == kBnClicked) {
        AcceptSceneSelect(dialog);
      } else if (event.control == kCancelId && event.code == kBnClicked) {
        EndSceneSelect(dialog, 0);
      }
      return 0;
    case DebugWindowMsg::kSizing:
      SizeDebugDialog(layout, dialog, event, state.minWidth, state.minHeight);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

int OpenSceneSelect() {
  // The stored choice is read within its ranges: anything else counts as no choice.
  int scene = SystemSave.sceneChoice[0], entry = SystemSave.sceneChoice[1];
  if (scene < 1 || scene >= kSceneCount) scene = -1;
  if (entry < 0 || entry >= kSceneEntryPoints) entry = -1;
  state = {};
  state.chosenScene = scene;
  state.chosenEntry = entry;
  int storedRow = -1;
  for (int n = 1; n < kSceneCount; ++n) {
    if (!SceneExists(n)) continue;
    if (n == scene) storedRow = state.count;
    ++state.count;
  }
  if (state.count == 0) return 0;
  MemAlloc(state.scenes, state.count * static_cast<int>(sizeof(int32_t)), "SEEN_STATUS");
  if (state.scenes.data == nullptr) return 0;
  int row = 0;
  for (int n = 1; n < kSceneCount; ++n) {
    if (SceneExists(n)) state.scenes.As<int32_t>()[row++] = n;
  }
  state.selectedRow = storedRow >= 0 ? storedRow : 0;
  if (storedRow < 0) state.chosenEntry = -1;
  if (const DialogTemplate* dialog = FindDialogTemplate(kSceneSelectDialog)) {
    state.minWidth = dialog->width;
    state.minHeight = dialog->height + kDebugCaptionPixels;
  }
  RunDebugDialog(kSceneSelectDialog, SceneSelectProc);
  StorePlacement();
  MemFree(state.scenes);
  if (state.result != 1) return 0;
  SystemSave.sceneChoice[0] = state.chosenScene;
  SystemSave.sceneChoice[1] = state.chosenEntry;
  return 1;
}

}  // namespace sf

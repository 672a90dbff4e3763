/*
 * Collects dialog specs on the headless back end and later draws them through the SDL one. The
 * system menu's dialogs are really run, and their specs are read back from the headless log of
 * shown dialogs; most debug dialogs are built straight from their templates. Both ways fill one
 * list of GalleryDialog, which DrawEveryDialog goes through in order, returning its drawings in
 * the same order. The collecting half relies on global engine state, which has to be set up before
 * the first dialog opens.
 */
#include "support/dialog_gallery.h"

#include <algorithm>
#include <span>
#include <vector>

#include "base/debug_mode.h"
#include "base/memory.h"
#include "base/system_save_record.h"
#include "config/gameexe_config.h"
#include "debugger/host/debug_host.h"
#include "debugger/host/debug_window.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/saves/save_state_block.h"
#include "interpreter/system_commands/debug_commands.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/present.h"
#include "platform/tool_ui.h"
#include "platform/video_backend.h"
#include "platform/window.h"
#include "resources/dialog_templates.h"
#include "shell/engine_hooks.h"
#include "support/headless_session.h"
#include "support/scene_builder.h"
#include "support/scene_image.h"
#include "sysmenu/message_settings.h"
#include "sysmenu/name_entry_dialog.h"
#include "sysmenu/resolution_dialog.h"
#include "sysmenu/save_load_dialog.h"
#include "sysmenu/sound_settings_dialogs.h"
#include "sysmenu/system_settings.h"
#include "text/fonts.h"

namespace sf::test {

namespace {

// The debug dialogs that OpenEveryDialog opens through their procedures rather than as their
// templates alone.
constexpr int kOpenedDebugDialogs[] = {300, 301, 302};

// A template belongs to a debug window when any slot names its id. AddTemplateDialogs uses the
// answer to decide whether the spec keeps its rectangle.
bool UsedByDebugWindow(int templateId) {
  return std::any_of(
      std::begin(DebugWindowSlot), std::end(DebugWindowSlot),
      [&](const DebugWindowSlotEntry& slot) { return slot.templateId == templateId; });
}

void AddTemplateDialogs(std::vector<GalleryDialog>* dialogs) {
  for (std::span<const DialogTemplate> set :
       {FrameworkDialogTemplates(), DebugCommandDialogTemplates(), SourceDebuggerDialogTemplates(),
        DebugSceneDialogTemplates(), StatusDialogTemplates(), DebugSettingsDialogTemplates(),
        ObjInfoDialogTemplates(), PictureDialogTemplates()}) {
    for (const DialogTemplate& dialog : set) {
      // These ids are added by AddSysMenuDialogs under the same "dialog" names, so taking them
      // here too would list them twice.
      if (std::ranges::find(kOpenedDebugDialogs, dialog.id) != std::end(kOpenedDebugDialogs)) {
        continue;
      }
      platform::DialogSpec spec = BuildDebugDialogSpec(dialog);
      spec.tool.windowId = dialog.id;
      // A modal dialog runs centred; a debug window keeps its template's size.
      if (!UsedByDebugWindow(dialog.id)) spec.rect = {};
      dialogs->push_back({"dialog" + std::to_string(dialog.id), std::move(spec)});
    }
  }
}

// The dialogs that open runs, in order, named after the topic (numbered after the first).
void AddOpened(std::vector<GalleryDialog>* dialogs, const std::string& name, void (*open)()) {
  // The log's entries from this index on are the ones open adds. If it shows three dialogs for the
  // name "x", they become "x", "x1" and "x2".
  const std::size_t before = platform::headless::Dialogs().size();
  open();
  const auto& shown = platform::headless::Dialogs();
  for (std::size_t i = before; i < shown.size(); ++i) {
    dialogs->push_back({i == before ? name : name + std::to_string(i - before), shown[i]});
  }
}

// Dialog 300 as the debug module's opcode 32 opens it in debug mode, for three numbers: the
// rows it does not use hidden and the dialog shortened by them.
void OpenThreeNumbers() {
  // The flag is put back at the end, so the dialogs opened afterwards see the former setting.
  const int saved = DebugModeFlag;
  DebugModeFlag = 1;
  // The command's bytes are put together here: its head, an opening bracket, the caption and three
  // items. The closing bracket is added at dispatch.
  std::string bytes = Cmd8(1, 255, 32, 3, 0) + "(" + Quoted("numbers");
  for (int item = 0; item < 3; ++item) {
    // An item: a byte stepped over, its kind (1: caption, variable, initial value), its values.
    bytes += ",a" + std::string(1, '\x01') +
             ParamList({Quoted("item"), Var(kBankA, Lit(item)), Lit(item)});
  }
  DispatchCommandImage(bytes + ")");
  // The parameters and the scene image stay allocated after the dispatch and are released here, so
  // that nothing is left over for the next dialog.
  FreeCommandParams(kCommandParamCount, CommandParams);
  ReleaseSceneImage();
  DebugModeFlag = saved;
}

void AddSysMenuDialogs(std::vector<GalleryDialog>* dialogs) {
  // The session lasts until this function returns, so it covers every dialog opened below.
  HeadlessSession session;
  MemStartUp();
  GameexeRebuild(Gameexe.early);
  GameexeRebuild(Gameexe.tables);
  GameexeRebuild(Gameexe.program);
  GameexeRebuild(Gameexe.init);
  GameexeRebuild(Gameexe.windows);
  GameexeRebuild(Gameexe.choices);
  ClearSaveStateBlock(LiveStateBlock);
  // The states come from the configuration tables, so those must be rebuilt before this loop.
  // Clearing the block also has to come first, or it would wipe the states copied here.
  for (int n = 0; n < kSysComCount; ++n) {
    LiveStateBlock.sysComState[n] = Gameexe.tables.sysComItem[n].state;
  }
  SystemSave = {};
  // The hooks go in before the first opening, as the dialogs are to be opened with the program's
  // own.
  InstallEngineHooks();
  AddOpened(dialogs, "volume", VolumeDlgShow);
  AddOpened(dialogs, "bgm_fade", BgmFadeDlgShow);
  AddOpened(dialogs, "voice_characters", KoeCharDlgShow);
  AddOpened(dialogs, "time_short", TimeShortDlgShow);
  AddOpened(dialogs, "message_settings", MsgSettingsDlgShow);
  AddOpened(dialogs, "text_speed", TextSpeedDlgShow);
  AddOpened(dialogs, "window_back", WindowBackDlgShow);
  AddOpened(dialogs, "system_settings", SystemSettingsDlgShow);
  // AddOpened takes a plain function pointer without arguments or result. Entries of another shape
  // are wrapped in lambdas, which must capture nothing to convert to one.
  AddOpened(dialogs, "mmx", [] { MmxDlgShow(); });
  AddOpened(dialogs, "d3d", [] { D3dDlgShow(); });
  AddOpened(dialogs, "movie_method", [] { MovieMethodDlgShow(0); });
  AddOpened(dialogs, "movie_failed", [] { MovieFailedDlgShow(); });
  AddOpened(dialogs, "name_entry", [] {
    NameEntryDlgSetEntry(0, "\x96\xbc\x91O", "\x96\xbc\x91O", "");  // 名前
    NameEntryDlgShow(1, 12);
  });
  AddOpened(dialogs, "resolution_warning", [] { ResolutionWarningDlgShow(); });
  AddOpened(dialogs, "resolution_confirm", [] { ResolutionConfirmDlgProc(); });
  AddOpened(dialogs, "save_list", [] { SaveLoadDlgRun(0); });
  AddOpened(dialogs, "load_list", [] { SaveLoadDlgRun(1); });
  AddOpened(dialogs, "font_select", [] { RunFontSelectDialog(0); });
  AddOpened(dialogs, "dialog300", OpenThreeNumbers);
  AddOpened(dialogs, "dialog301", [] {
    int value = 0;
    DebugNumInputDlgShow(nullptr, &value, 5, 0, 100);
  });
  AddOpened(dialogs, "dialog302", [] {
    MemBlock text;
    DebugStrInputDlgShow(nullptr, nullptr, &text);
    // The block belongs to this caller. It may come back without data, and then there is nothing
    // to free.
    if (text.data != nullptr) MemFree(text);
  });
  // This dialog is modeless: it stays open after the call, and its spec is taken from the list of
  // modeless dialogs instead of the log.
  ResolutionDlgOpen();
  for (const auto& modeless : platform::ModelessDialogs()) {
    // The program opens it centred; the headless back end has placed it.
    if (!modeless->shown) continue;
    // The spec is copied before the press below, so the gallery keeps the dialog as it was opened.
    dialogs->push_back({"resolution", modeless->spec});
    dialogs->back().spec.rect = {};
    platform::DialogEvent about;
    about.kind = platform::DialogEventKind::kPressed;
    about.id = kResolutionAboutId;
    const std::size_t before = platform::headless::Dialogs().size();
    // A made-up press of the about button goes straight to the dialog's procedure. If that shows a
    // dialog, the first new log entry is the one wanted.
    ResolutionDlgProc(modeless->spec, about);
    const auto& shown = platform::headless::Dialogs();
    if (shown.size() > before) dialogs->push_back({"resolution_about", shown[before]});
  }
  // Closed here because a modeless dialog would otherwise stay open beyond this function.
  CloseResolutionDialog();
}

// Presents a grey picture of the window's size, which the dialogs are drawn over.
void PresentGrey() {
  // Four bytes a pixel, all 0x80, with rows of 2560 bytes. The frame only points at this buffer,
  // so the buffer has to live until PresentFrame returns.
  std::vector<std::uint8_t> pixels(640 * 480 * 4, 0x80);
  const platform::FrameView frame{pixels.data(), 640, 480, 640 * 4};
  const platform::Rect whole{0, 0, 640, 480};
  platform::PresentFrame(frame, std::span<const platform::Rect>(&whole, 1));
}

}  // namespace

std::vector<GalleryDialog> OpenEveryDialog() {
  std::vector<GalleryDialog> dialogs;
  // The headless session ends inside this call, so the template dialogs are added without one.
  AddSysMenuDialogs(&dialogs);
  AddTemplateDialogs(&dialogs);
  return dialogs;
}

std::vector<platform::DrawnDialog> DrawEveryDialog(const std::vector<GalleryDialog>& dialogs,
                                                   bool pictures) {
  std::vector<platform::DrawnDialog> drawn;
  // The back end is chosen before the window is created, since the window has to belong to it. If
  // no window can be made, the result is an empty list.
  platform::ForceBackend(platform::Backend::kSdl);
  if (platform::CreateMainWindow(640, 480, "dialogs")) {
    platform::ShowMainWindow(true);
    PresentGrey();
    // A new window measures itself in its first frame and shows in the second.
    platform::LimitDialogFrames(3);
    platform::KeepDrawnDialogs(true, pictures);
    for (const GalleryDialog& dialog : dialogs) {
      // Works on a copy, because the position is changed here and the dialog gets a pointer it can
      // write through.
      platform::DialogSpec spec = dialog.spec;
      if (spec.tool.inHost && !spec.rect.Empty() && platform::OpenToolHost()) {
        const platform::WindowSize host = platform::ToolHostClientSize();
        // Centres the dialog in the host: a width of 400 in a host of 1000 gives x = 300. A dialog
        // larger than the host starts at 0 instead of a negative position.
        spec.rect.x = std::max(0, (host.width - spec.rect.width) / 2);
        spec.rect.y = std::max(0, (host.height - spec.rect.height) / 2);
      }
      platform::RunModalDialog(&spec, nullptr);
      // The drawings are taken after each run, so they cannot mix with the next dialog's. The last
      // one is kept, and an empty entry stands in when there is none, which keeps drawn[i] matched
      // to dialogs[i].
      std::vector<platform::DrawnDialog> taken = platform::TakeDrawnDialogs();
      drawn.push_back(taken.empty() ? platform::DrawnDialog{} : std::move(taken.back()));
    }
    // Recording and the frame limit are global settings, so both are switched off again before the
    // windows close.
    platform::KeepDrawnDialogs(false, false);
    platform::LimitDialogFrames(0);
    platform::CloseToolHost();
    platform::DestroyMainWindow();
  }
  // Reached on the failure path as well, so later headless tests find their back end in place.
  platform::ForceBackend(platform::Backend::kHeadless);
  return drawn;
}

}  // namespace sf::test

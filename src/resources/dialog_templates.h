// Dialog templates as data: a caption, a client size, a style and the controls with their ids,
// kinds, captions and rectangles (client pixels). Each debugger unit keeps its templates in a
// file of its own; FindDialogTemplate looks through all of them.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui.h"

namespace sf {

enum DialogTemplateStyle : std::uint32_t {
  kTemplateToolWindow = 0x1,  // the small caption of a tool window
  kTemplateSizable = 0x2,
  kTemplateCloseBox = 0x4,
  kTemplateMenu = 0x8,  // a menu bar of its own
};

// Control styles.
enum DialogTemplateControlStyle : std::uint32_t {
  kControlHidden = 0x1,
  kControlDisabled = 0x2,
  kControlNumbers = 0x4,      // an edit that takes digits only
  kControlAcceptsDrop = 0x8,  // an edit that takes a dropped file's path
};

struct DialogTemplateControl {
  int id;
  platform::DialogControlKind kind;
  const char* caption;  // Shift-JIS; may be null
  int x;
  int y;
  int width;
  int height;
  std::uint32_t style;
};

struct DialogTemplate {
  int id;
  const char* caption;  // Shift-JIS
  int width;            // client size
  int height;
  std::uint32_t style;
  std::span<const DialogTemplateControl> controls;
};

// The template of that id, or null.
const DialogTemplate* FindDialogTemplate(int id);

// The templates of the debug window framework: 316, 318, 319, 323 of the quick save/load window,
// 324 of the read-flag information window, 349 of the message window information window and 354
// of the save message window.
std::span<const DialogTemplate> FrameworkDialogTemplates();
// The debug commands' input dialogs: 300, 301, 302.
std::span<const DialogTemplate> DebugCommandDialogTemplates();
// The source debugger's window: 325.
std::span<const DialogTemplate> SourceDebuggerDialogTemplates();
// The scene dialogs: 303 the scene select, 314 the registry status.
std::span<const DialogTemplate> DebugSceneDialogTemplates();
// The status and information dialogs: 307, 308, 309, 310, 312, 313, 355.
std::span<const DialogTemplate> StatusDialogTemplates();
// The developer's settings: 304 the debug message output filter, 306 the debug settings.
std::span<const DialogTemplate> DebugSettingsDialogTemplates();
// The object information windows' dialogs: 305 the column sets.
std::span<const DialogTemplate> ObjInfoDialogTemplates();
// The picture windows: 315 the serial PDT status, 317 the capture, 320 the graphics banks.
std::span<const DialogTemplate> PictureDialogTemplates();

}  // namespace sf

/*
 * Finds a dialog by id with a linear search through the sets in the listed order; a duplicate id
 * yields the earliest, and the result points into the table itself.
 */
#include "resources/dialog_templates.h"

namespace sf {

const DialogTemplate* FindDialogTemplate(int id) {
  for (std::span<const DialogTemplate> set :
       {FrameworkDialogTemplates(), DebugCommandDialogTemplates(), SourceDebuggerDialogTemplates(),
        DebugSceneDialogTemplates(), StatusDialogTemplates(), DebugSettingsDialogTemplates(),
        ObjInfoDialogTemplates(), PictureDialogTemplates()}) {
    for (const DialogTemplate& dialog : set) {
      if (dialog.id == id) return &dialog;
    }
  }
  return nullptr;
}

}  // namespace sf

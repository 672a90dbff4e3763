// The object information windows' columns: the 64 column definitions, the five column sets kept in
// the system save and dialog 305 that edits them, the current column flags, the column widths
// kept per definition, the windows' stored choices, and the cells of one object or child row.
#pragma once

#include <cstdint>

#include "base/system_save_record.h"

namespace sf {

struct ObjectRecord;
struct ObjTextWork;
struct ObjChildTable;
struct ObjectSettings;

constexpr int kObjColumnSetCount = 5;
constexpr int kObjInfoColumnCount = 64;
// Definitions from here on have no caption and are never shown.
constexpr int kObjInfoShownColumnCount = 58;

struct ObjInfoColumnDef {
  const char* caption;
  int width;  // the default, in pixels
};
extern const ObjInfoColumnDef ObjInfoColumnDefs[kObjInfoColumnCount];

// 1 where the set shows the column; the system save's own ints.
extern int32_t (&ObjColumnSets)[kObjColumnSetCount][kObjInfoColumnCount];
// The set dialog 305 shows, 0 to 4; for the run only.
extern int ObjInfoColumnsCurrentSet;
// The columns the windows show now: a copy of the chosen set (SystemSave.objInfoSettings).
extern int32_t ObjInfoColumnFlags[kObjInfoColumnCount];

// Dialog 305 on the current set: OK stores the five edited sets, cancel keeps the stored ones
// (the set chosen stays current). A request while it is open gives it the focus. The dialog's
// result.
int ObjInfoColumnsDlgShow();

// The cells of one row of list 20274 of the slot's window, every shown column written. child is
// -1 for an object side's row; a child's row passes the child's record, GAN slot and text, bust
// shot 0, no child table and its parent's settings.
void FormatObjInfoRow(int object, int side, int slot, int row, int child,
                      const ObjectRecord& record, int ganSlot, int bustShot,
                      const ObjTextWork& text, const ObjChildTable* children,
                      const ObjectSettings& settings);
// Copies the chosen set into the current flags when they differ: 1 when it did.
int LoadObjColumnSet();
// The columns of the slot's list again from the current flags, at the widths of the table (the
// default widths first when the placement holds nothing stored). Nothing for a closed window.
void SetObjInfoColumns(int slot, const DebugWindowPlacement& placement, int32_t (&widths)[64]);
// The shown columns' widths into the table by definition. Nothing for a closed window.
void SaveObjInfoColumnWidths(int slot, int32_t (&widths)[64]);
// The object window opened without a stored placement: every column of every set shown, the
// front sides listed, set 0, unused objects hidden, no child window, the selection outlined.
void ApplyObjInfoSettingsDefaults();
// Stored choices outside their ranges (read from a system save) take their defaults; a parent
// outside the objects becomes none.
void SanitizeObjInfoSettings(ObjInfoSettings& settings);

}  // namespace sf

/*
 * Runs the management commands for whole objects and for the children of a parent. For objects,
 * the opcode is looked up in a table that tells whether the running module serves it and how its
 * parameters are laid out; the parameters are then read and the opcode is carried out once for
 * each addressed object, or once for a whole side or both. The child commands have no table and
 * branch on the opcode directly. Data passes through the shared CommandHeader and CommandParams,
 * so a list must be read before its values are used. An opcode unknown here sets
 * UnhandledCommandFlag.
 */
#include "object_commands/obj_mgmt_cmd.h"

#include "base/memory.h"
#include "base/str_block.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/vars/str_var_banks.h"
#include "object_commands/obj_cmd_params.h"
#include "objects/children/obj_child_params.h"
#include "objects/children/obj_children.h"
#include "objects/obj_keep_mode.h"
#include "objects/obj_loading.h"
#include "objects/obj_records.h"

namespace sf {

namespace {

// The parameter forms of the management opcodes.
enum class MgmtForm {
  kNone,        // no parameters
  kOneOrRange,  // overload 0 one object, 1 a range in either order, others nothing
  kPair,        // source and destination
  kNameGet,     // object and string variable
};

// An opcode's form on module 60 ("both") and on modules 61, 62 ("side"); served is false where
// the opcode has nothing to do on that kind of module.
struct MgmtRow {
  int opcode;
  bool both;
  MgmtForm bothForm;
  bool side;
  MgmtForm sideForm;
};

constexpr MgmtForm kOne = MgmtForm::kOneOrRange;
constexpr MgmtForm kNo = MgmtForm::kNone;
// Columns: opcode, served on 60, its form there, served on 61 and 62, its form there. The form can
// differ by module: opcode 2 takes one object or a range on 60 but a source and destination pair
// on 61 and 62. A new opcode needs a row here and a case in the matching Mgmt function, whose
// default does nothing.
constexpr MgmtRow kMgmtRows[] = {
    {0, true, kOne, true, kOne},
    {1, true, kOne, false, kNo},
    {2, true, kOne, true, MgmtForm::kPair},
    {3, false, kNo, true, MgmtForm::kPair},
    {4, false, kNo, true, kOne},
    {5, false, kNo, true, kOne},
    {6, false, kNo, true, kOne},
    {7, false, kNo, true, kOne},
    {10, true, kOne, true, kOne},
    {11, true, kOne, true, kOne},
    {12, true, kOne, true, kOne},
    {13, true, kOne, false, kNo},
    {15, false, kNo, true, MgmtForm::kNameGet},
    {16, false, kNo, true, MgmtForm::kNameGet},
    {100, true, kNo, true, kNo},
    {101, true, kNo, false, kNo},
    {102, true, kNo, false, kNo},
    {110, true, kNo, true, kNo},
    {111, true, kNo, true, kNo},
    {112, true, kNo, true, kNo},
    {113, true, kNo, false, kNo},
};

// A null result means the opcode is unknown on every module, unlike a row whose flag is false,
// which is accepted and does nothing.
const MgmtRow* FindMgmtRow(int opcode) {
  for (const MgmtRow& row : kMgmtRows) {
    if (row.opcode == opcode) return &row;
  }
  return nullptr;
}

// Reads one object or a range by the overload and gives the ordered ends; false (the list
// stepped over, or a range outside the objects) when nothing is to be done.
bool ReadObjOneOrRange(SceneRecord& rec, int* first, int* last) {
  const int overload = CommandHeader.overload;
  if (overload == 0) {
    ReadObjCmdParams(rec, "$");
    *first = *last = CommandParams[0].value;
    // A single number is passed on without the range test that overload 1 gets.
    return true;
  }
  if (overload != 1) {
    SkipObjCmdParams(rec);
    return false;
  }
  ReadObjCmdParams(rec, "$$");
  *first = CommandParams[0].value;
  *last = CommandParams[1].value;
  // Only the zero or nonzero answer matters here; the count is needed for the call alone. The ends
  // are put in order in place, so 8 and 3 come back as 3 and 8 and the caller can simply count
  // upward.
  int count = 0;
  return OrderObjRange(first, last, &count) != 0;
}

// The object's file or GAN name into the string variable of the second parameter; the empty text
// for a bad object.
void GetObjName(int side, bool gan) {
  const CommandParam& variable = CommandParams[1];
  MemBlock copy;
  if (const ObjectRecord* record = GetObjRecord(CommandParams[0].value, side)) {
    StrDupToBlock(copy, gan ? record->ganFileName : record->fileName,
                  gan ? "obj_get_gan_filename" : "obj_get_filename");
  }
  // The variable is written even when no record was found, so an old text does not stay in it. The
  // block is freed only afterwards, because the text passed here lies inside it.
  WriteStrVar(variable.index, copy.data != nullptr ? copy.As<const char>() : "", variable.bank);
  MemFree(copy);
}

// One object of module 60, which acts on both sides.
void MgmtBothOne(int opcode, int object) {
  switch (opcode) {
    case 0:
      ClearObjBothSides(object, 0);
      break;
    case 1:
      ObjSetKeepMode(object, 1);
      break;
    case 2:
      // The same call that opcode 3 makes on side 0 when source and destination are the same
      // number.
      CopyObj(object, object, 1, 0, 0);
      break;
    case 10:
      ResetObjParamsBothSides(object);
      break;
    case 11:
      ClearObjBothSides(object, 1);
      break;
    case 12:
      ResetObjRepParamsBothSides(object);
      break;
    case 13:
      ObjSetKeepMode(object, 2);
      break;
    default:
      break;
  }
}

// One object of modules 61 and 62, on their side.
void MgmtSideOne(int opcode, int object, int side) {
  switch (opcode) {
    case 0:
      ClearObj(object, side, 0);
      break;
    case 4:
    case 5:
      ObjSetWaipCopy(object, side, opcode == 4 ? 1 : 0);
      break;
    case 6:
    case 7:
      ObjSetSaveChild(object, side, opcode == 6 ? 1 : 0);
      break;
    case 10:
      ResetObjParams(object, side);
      break;
    case 11:
      ClearObj(object, side, 1);
      break;
    case 12:
      ResetObjRepParams(object, side);
      break;
    default:
      break;
  }
}

// These opcodes are the one-object opcodes plus 100: 101 does for all objects what 1 does for one,
// and 113 what 13 does.
void MgmtBothAll(int opcode) {
  switch (opcode) {
    case 100:
      ClearAllObjs(0);
      break;
    case 101:
      ObjSetKeepModeAll(1);
      break;
    case 102:
      CopyAllObjsToBack();
      break;
    case 110:
      ResetObjSideParams(0);
      ResetObjSideParams(1);
      break;
    case 111:
      ClearAllObjs(1);
      break;
    case 112:
      ResetObjSideRepParams(0);
      ResetObjSideRepParams(1);
      break;
    case 113:
      ObjSetKeepModeAll(2);
      break;
    default:
      break;
  }
}

// Opcodes 101, 102 and 113 have no case because their table rows are not served on the side
// modules.
void MgmtSideAll(int opcode, int side) {
  switch (opcode) {
    case 100:
      ClearObjSide(side, 0);
      break;
    case 110:
      ResetObjSideParams(side);
      break;
    case 111:
      ClearObjSide(side, 1);
      break;
    case 112:
      ResetObjSideRepParams(side);
      break;
    default:
      break;
  }
}

// Reads one child (overload 0) or a range of children (overload 1) of a parent; a range acts
// only inside the parent's children and says nothing otherwise.
bool ReadChildOneOrRange(SceneRecord& rec, int side, int* parent, int* first, int* last) {
  const int overload = CommandHeader.overload;
  if (overload == 0) {
    ReadObjCmdParams(rec, "$$");
    *parent = CommandParams[0].value;
    *first = *last = CommandParams[1].value;
    return true;
  }
  if (overload != 1) {
    SkipObjCmdParams(rec);
    return false;
  }
  // The parent comes first in the list and must be known before the range is tested, since the
  // limits are those of its own children.
  ReadObjCmdParams(rec, "$$$");
  *parent = CommandParams[0].value;
  *first = CommandParams[1].value;
  *last = CommandParams[2].value;
  int count = 0;
  return ObjChildRangeCount(first, last, *parent, side, &count) != 0;
}

// The variable is the third parameter, after parent and child. If the getter leaves the block
// without data, the variable receives the empty text.
void GetChildName(int side, bool gan) {
  const CommandParam& variable = CommandParams[2];
  MemBlock copy;
  const int parent = CommandParams[0].value, child = CommandParams[1].value;
  if (gan) {
    ObjChildGetGanFileName(parent, side, child, &copy);
  } else {
    ObjChildGetFileName(parent, side, child, &copy);
  }
  WriteStrVar(variable.index, copy.data != nullptr ? copy.As<const char>() : "", variable.bank);
  MemFree(copy);
}

}  // namespace

// On module 60 the side argument has no effect, because no row gives that module a pair or name
// form and the others act on both sides.
void ExecObjMgmtCmd(InterpContext&, SceneRecord& rec, int side) {
  const int opcode = CommandHeader.opcode;
  const MgmtRow* row = FindMgmtRow(opcode);
  if (row == nullptr) {
    // The parameter list is left unread here, unlike the unserved case below, which steps over it.
    UnhandledCommandFlag = 1;
    return;
  }
  const int module = CommandHeader.module;
  const bool both = module == 60;
  const bool sideModule = module == 61 || module == 62;
  if (!(both ? row->both : sideModule && row->side)) {
    // Served here, but not on this kind of module (and never on 63 and 64).
    SkipObjCmdParams(rec);
    return;
  }
  switch (both ? row->bothForm : row->sideForm) {
    case MgmtForm::kNone:
      SkipObjCmdParams(rec);
      if (both) {
        MgmtBothAll(opcode);
      } else {
        MgmtSideAll(opcode, side);
      }
      return;
    case MgmtForm::kOneOrRange: {
      int first = 0, last = 0;
      if (!ReadObjOneOrRange(rec, &first, &last)) return;
      // The range includes both ends, so a single object, with first equal to last, gets exactly
      // one pass.
      for (int object = first; object <= last; ++object) {
        if (both) {
          MgmtBothOne(opcode, object);
        } else {
          MgmtSideOne(opcode, object, side);
        }
      }
      return;
    }
    case MgmtForm::kPair:
      ReadObjCmdParams(rec, "$$");
      // Only opcodes 2 and 3 have this form; they differ in the third argument, 0 for 2 and 1 for
      // 3.
      CopyObj(CommandParams[0].value, CommandParams[1].value, opcode == 3 ? 1 : 0, side, 0);
      return;
    case MgmtForm::kNameGet:
      ReadObjCmdParams(rec, "$&");
      GetObjName(side, opcode == 16);
      return;
  }
}

// The module number is not looked at here; the side argument alone selects the side.
void ExecObjChildMgmtCmd(InterpContext&, SceneRecord& rec, int side) {
  const int opcode = CommandHeader.opcode;
  switch (opcode) {
    case 0:
    case 10:
    case 11:
    case 12: {
      int parent = 0, first = 0, last = 0;
      if (!ReadChildOneOrRange(rec, side, &parent, &first, &last)) return;
      for (int child = first; child <= last; ++child) {
        if (opcode == 0 || opcode == 11) {
          ClearObjChild(parent, side, child, opcode == 11 ? 1 : 0);
        } else if (opcode == 10) {
          ResetObjChildParams(parent, side, child);
        } else {
          ResetObjChildRepParams(parent, side, child);
        }
      }
      return;
    }
    case 14:
      ReadObjCmdParams(rec, "$$$");
      // The third parameter is handed over before the second: the list 5, 2, 7 calls with child 7
      // first and child 2 last, both under parent 5. Keep this order when changing the call.
      CopyObjChild(CommandParams[0].value, side, CommandParams[2].value, CommandParams[0].value,
                   side, CommandParams[1].value);
      return;
    case 15:
    case 16:
      ReadObjCmdParams(rec, "$$&");
      GetChildName(side, opcode == 16);
      return;
    case 100:
    case 110:
    case 111:
    case 112: {
      // The whole-parent forms take only the parent, whatever the overload.
      ReadObjCmdParams(rec, "$");
      const int parent = CommandParams[0].value;
      if (opcode == 100 || opcode == 111) {
        ClearObjChildAll(parent, side, opcode == 111 ? 1 : 0);
      } else if (opcode == 110) {
        ResetObjChildParamsAll(parent, side);
      } else {
        ResetObjChildRepParamsAll(parent, side);
      }
      return;
    }
    default:
      UnhandledCommandFlag = 1;
      return;
  }
}

}  // namespace sf

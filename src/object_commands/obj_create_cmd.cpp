/*
 * Runs the commands that create objects and the children of a parent. An entry point looks the
 * opcode up in kCreateRows; the row gives the signature of the leading parameters and the layout
 * of the options, from which ReadCreateParams fills the shared CommandParams slots. CreateObject
 * or CreateChild then takes the leading parameters from those slots, loads or builds the object by
 * opcode and, for most opcodes, hands the options to an apply function. Options the command left
 * out are applied as well where the object's initMod setting is not 0.
 */
#include "object_commands/obj_create_cmd.h"

#include <algorithm>
#include <string>

#include "config/gameexe_config.h"
#include "interpreter/flow/command_params.h"
#include "interpreter/flow/dispatch.h"
#include "interpreter/system_commands/tone_curve_option.h"
#include "object_commands/obj_cmd_params.h"
#include "objects/children/obj_child_params.h"
#include "objects/children/obj_children.h"
#include "objects/obj_loading.h"
#include "objects/obj_params.h"
#include "objects/obj_records.h"

namespace sf {

namespace {

// How the options follow the leading parameters.
enum class OptionLayout {
  kNone,     // 1001: every overload reads the leading parameters only
  kFull,     // Disp; Disp, x, y; Disp, x, y, PatNo; Disp, x, y, PatNo, scroll x, scroll y
  kRect,     // 1100, 1101: overload 0 the object alone; from 1 the rectangle, then as kText
  kText,     // 1200: Disp; Disp, x, y; Disp, x, y, scroll x, scroll y
  kWeather,  // 1300, 1400: as kText, the last overload with one more integer left unused
};

struct CreateRow {
  int opcode;
  const char* lead;  // the object form; a child's has one "$" more in front
  OptionLayout layout;
  // Where this is false the opcode is unhandled for children: 1002, 1004, 1300 and 1500.
  bool childToo;
};

// Each letter of a signature is one slot, "$" read as a number and "S" as a name: 1500 has the
// object in slot 0, a count in slot 1 and its names in slots 2 and 3. A new row also needs a case
// in CreateObject, and in CreateChild if children may use it.
constexpr CreateRow kCreateRows[] = {
    {1000, "$S", OptionLayout::kFull, true},    {1001, "$S", OptionLayout::kNone, true},
    {1002, "$S", OptionLayout::kFull, false},   {1003, "$SS", OptionLayout::kFull, true},
    {1004, "$SS", OptionLayout::kFull, false},  {1005, "$$", OptionLayout::kFull, true},
    {1100, "$", OptionLayout::kRect, true},     {1101, "$", OptionLayout::kRect, true},
    {1200, "$S", OptionLayout::kText, true},    {1300, "$S", OptionLayout::kWeather, false},
    {1400, "$S", OptionLayout::kWeather, true}, {1500, "$$SS", OptionLayout::kFull, false},
};

const CreateRow* FindCreateRow(int opcode, bool child) {
  for (const CreateRow& row : kCreateRows) {
    if (row.opcode == opcode && (!child || row.childToo)) return &row;
  }
  return nullptr;
}

enum OptionField {
  kFieldDisp,
  kFieldX,
  kFieldY,
  kFieldPatNo,
  kFieldScrollX,
  kFieldScrollY,
  kFieldUnused
};
// An overload reads the first so many fields of this order: 3 values are Disp, x and y, and a
// fourth adds PatNo.
constexpr OptionField kFullFields[] = {kFieldDisp,  kFieldX,       kFieldY,
                                       kFieldPatNo, kFieldScrollX, kFieldScrollY};
// The sixth entry is there for kWeather, whose last overload reads six values; kText and kRect
// stop at five.
constexpr OptionField kNoPatNoFields[] = {kFieldDisp,    kFieldX,       kFieldY,
                                          kFieldScrollX, kFieldScrollY, kFieldUnused};

// What an overload reads: the rectangle (1100, 1101) and the number of option values; false
// for an overload the command does not list.
bool OverloadShape(OptionLayout layout, int overload, bool* rect, int* options) {
  static constexpr int kFullCounts[] = {0, 1, 3, 4, 6};
  // Overloads 0 and 1 both read no options; they differ by the rectangle alone.
  static constexpr int kRectCounts[] = {0, 0, 1, 3, 5};
  static constexpr int kTextCounts[] = {0, 1, 3, 5};
  static constexpr int kWeatherCounts[] = {0, 1, 3, 6};
  *rect = false;
  *options = 0;
  switch (layout) {
    case OptionLayout::kNone:
      return overload <= 4;
    case OptionLayout::kFull:
      if (overload > 4) return false;
      *options = kFullCounts[overload];
      return true;
    case OptionLayout::kRect:
      if (overload > 4) return false;
      *rect = overload >= 1;
      *options = kRectCounts[overload];
      return true;
    case OptionLayout::kText:
      if (overload > 3) return false;
      *options = kTextCounts[overload];
      return true;
    case OptionLayout::kWeather:
      if (overload > 3) return false;
      *options = kWeatherCounts[overload];
      return true;
  }
  return false;
}

// The options from the slots after the leading parameters.
ObjCreateOptions ReadOptions(OptionLayout layout, int first, int count) {
  const OptionField* fields = layout == OptionLayout::kFull ? kFullFields : kNoPatNoFields;
  ObjCreateOptions options;
  for (int i = 0; i < count; ++i) {
    const int value = CommandParams[first + i].value;
    switch (fields[i]) {
      case kFieldDisp:
        options.disp = value;
        options.dispGiven = true;
        break;
      case kFieldX:
        options.x = value;
        // Setting the flag with x is enough, because no overload ends between x and y: the counts
        // go from 1 to 3. The scroll pair likewise comes whole or not at all.
        options.posGiven = true;
        break;
      case kFieldY:
        options.y = value;
        break;
      case kFieldPatNo:
        options.patNo = value;
        options.patNoGiven = true;
        break;
      case kFieldScrollX:
        options.scrollX = value;
        options.scrollGiven = true;
        break;
      case kFieldScrollY:
        options.scrollY = value;
        break;
      case kFieldUnused:
        break;
    }
  }
  return options;
}

// A command's parameters after reading, with the filter rectangle of 1100 and 1101 (the whole
// screen when the overload gives none).
struct CreateParams {
  int lead;  // slot of the first leading parameter after the object (or parent and child)
  // Left, top, right and bottom, with the right and bottom pixels inside the rectangle.
  int rect[4];
  ObjCreateOptions options;
};

// Reads the parameters of the row's overload; false (the list stepped over) for an overload the
// row does not list.
bool ReadCreateParams(SceneRecord& rec, const CreateRow& row, bool child, CreateParams* out) {
  bool rect = false;
  int options = 0;
  if (!OverloadShape(row.layout, CommandHeader.overload, &rect, &options)) {
    SkipObjCmdParams(rec);
    return false;
  }
  std::string signature = child ? "$" : "";
  signature += row.lead;
  if (rect) signature += "$$$$";
  signature.append(static_cast<size_t>(options), '$');
  ReadObjCmdParams(rec, signature.c_str());

  out->lead = child ? 2 : 1;
  // The signature has one letter per slot, so the options and the rectangle are found by counting
  // back from its end. A child's 1100 at overload 3 reads 1 + 1 + 4 + 3 = 9 slots: the rectangle
  // starts at 9 - 3 - 4 = 2 and the options at 9 - 3 = 6.
  const int rectSlot = static_cast<int>(signature.size()) - options - (rect ? 4 : 0);
  if (rect) {
    for (int i = 0; i < 4; ++i) out->rect[i] = CommandParams[rectSlot + i].value;
    // 1101 gives a width and a height where 1100 gives the far corner. A left edge of 10 and a
    // width of 100 become a right edge of 10 + 100 - 1 = 109.
    if (row.opcode == 1101) {
      out->rect[2] = out->rect[0] + out->rect[2] - 1;
      out->rect[3] = out->rect[1] + out->rect[3] - 1;
    }
  } else {
    // Filled in for every row without a rectangle, though just the filter opcodes use it.
    out->rect[0] = out->rect[1] = 0;
    out->rect[2] = Gameexe.early.screenWidth - 1;
    out->rect[3] = Gameexe.early.screenHeight - 1;
  }
  out->options = ReadOptions(row.layout, static_cast<int>(signature.size()) - options, options);
  return true;
}

// Disp from a creation command: no show/hide effect, and a running one stops when it changes.
void SetCreatedObjDisp(ObjectRecord* record, int disp) {
  // Any nonzero value counts as 1, so a Disp of 5 on a record already at 1 changes nothing and a
  // running effect goes on.
  const int flag = disp != 0 ? 1 : 0;
  if (record->params.disp == flag) return;
  record->params.disp = flag;
  record->effects.disp.length = 0;
}

// The range is checked before the settings table is indexed; a number outside it gets 1, which
// makes the apply functions set every option group.
int ObjInitMod(int object) {
  return object >= 0 && object < ObjCount() ? Gameexe.tables.objectSettings[object].initMod : 1;
}

// The tone curve of two names: the GAN name's option or the default, replaced by the file
// name's own option unless that is -1; both names are cut at their "?".
int32_t SplitTwoNameToneCurve(std::string& file, std::string* gan, int object) {
  int32_t tone = -1;
  if (gan != nullptr) SplitToneCurveSuffix(gan->data(), &tone, kToneCurveObject, object);
  // An empty name or one that begins with "?" has no file part, so it is left uncut and cannot
  // replace the tone.
  if (!file.empty() && file[0] != '?') {
    int32_t own = -1;
    // Here own starts at -1 and the call gets 0 where the GAN name's gets kToneCurveObject, so
    // that a default does not hide the GAN name's option. With 3 from the GAN name, a file result
    // of -1 leaves 3 and a file result of 5 gives 5.
    SplitToneCurveSuffix(file.data(), &own, 0, object);
    if (own != -1) tone = own;
  }
  return tone;
}

// A name parameter given as none: missing, or beginning with "?".
bool NameIsNone(const char* name) { return name[0] == '\0' || name[0] == '?'; }

void CreateObject(SceneRecord& rec, const CreateRow& row, int side) {
  CreateParams p;
  // An unlisted overload creates nothing; its list has been stepped over by now, so the scene
  // stays in step.
  if (!ReadCreateParams(rec, row, false, &p)) return;
  const int object = CommandParams[0].value;
  const ObjCreateOptions& o = p.options;
  switch (row.opcode) {
    case 1000:
    case 1002:
    case 1003:
    case 1004:
    case 1500: {
      // 1500 has the child count in slot 1, which moves its names one slot on.
      const int nameSlot = row.opcode == 1500 ? 2 : 1;
      std::string file = CommandParams[nameSlot].Text();
      const bool withGan = row.opcode != 1000 && row.opcode != 1002;
      std::string gan = withGan ? CommandParams[nameSlot + 1].Text() : "";
      int32_t tone = -1;
      const char* fileName = nullptr;
      const char* ganName = nullptr;
      if (withGan) {
        // Only 1500 may go without names here, and its file counts as none just when the GAN does
        // too: an empty file name beside a real GAN name is passed as an empty string, not as
        // null.
        const bool ganNone = row.opcode == 1500 && NameIsNone(gan.c_str());
        const bool fileNone = ganNone && NameIsNone(file.c_str());
        tone = SplitTwoNameToneCurve(file, &gan, object);
        fileName = fileNone ? nullptr : file.c_str();
        ganName = ganNone ? nullptr : gan.c_str();
      } else {
        // The call gets the characters alone, so a cut cannot change the string's size. That is
        // why the name is passed on as c_str(), which ends at the cut.
        SplitToneCurveSuffix(file.data(), &tone, kToneCurveObject, object);
        fileName = file.c_str();
      }
      const int requestedType = row.opcode == 1500 ? kObjParent : kObjNone;
      LoadObjFile(object, side, requestedType, fileName, tone, ganName, nullptr, 0);
      if (row.opcode == 1500) {
        // A count of 0 becomes 1 and one of 5000 becomes 1000.
        SetObjChildCount(object, side, std::clamp(CommandParams[1].value, 1, 1000));
      }
      // These two opcodes return before ApplyObjCreateOptions, which under a nonzero initMod would
      // also set the options the command left out and so overwrite the copied values.
      if (row.opcode == 1002 || row.opcode == 1004) {
        // The back record takes the front's parameters; then only what the command gives.
        CopyObj(object, object, 1, 0, 1);
        if (o.patNoGiven) ObjSetPatNo(object, side, o.patNo);
        // Disp is written straight into the record, so the record has to be looked up and tested
        // here; the other setters go by object number.
        if (ObjectRecord* record = GetObjRecord(object, side); record && o.dispGiven) {
          SetCreatedObjDisp(record, o.disp);
        }
        if (o.posGiven) ObjSetPos(object, side, o.x, o.y, 0, 0, 0);
        if (o.scrollGiven) ObjSetScrollRate(object, side, o.scrollX, o.scrollY);
        return;
      }
      // The pattern number is set whether or not the command gave one. It needs its own call
      // because ApplyObjCreateOptions handles only Disp, position and scroll rate.
      ObjSetPatNo(object, side, o.patNo);
      ApplyObjCreateOptions(object, side, o);
      return;
    }
    case 1001: {
      std::string file = CommandParams[1].Text();
      int32_t tone = -1;
      SplitToneCurveSuffix(file.data(), &tone, kToneCurveObject, object);
      ReplaceObjFile(file.c_str(), side, object, tone);
      return;
    }
    case 1005:
      CreateObjThumbnail(object, side, kObjThumbnail, CommandParams[1].value, 0);
      ObjSetPatNo(object, side, o.patNo);
      ApplyObjCreateOptions(object, side, o);
      return;
    case 1100:
      // 1100 turns an existing record into a filter in place, where 1101 goes through
      // CreateObjOfType. The types are written after ClearObj so that the clear cannot undo them.
      if (ObjectRecord* record = GetObjRecord(object, side)) {
        ClearObj(object, side, 0);
        record->requestedType = kObjFilter;
        record->type = kObjFilter;
        MarkObjChanged(GetObjWork(object, side));
      }
      ObjSetFilterRect(object, side, p.rect[0], p.rect[1], p.rect[2], p.rect[3]);
      ApplyObjCreateOptions(object, side, o);
      return;
    case 1101:
      CreateObjOfType(side, object, kObjFilter, 0);
      ObjSetFilterRect(object, side, p.rect[0], p.rect[1], p.rect[2], p.rect[3]);
      ApplyObjCreateOptions(object, side, o);
      return;
    case 1200:
      CreateObjOfType(side, object, kObjText, 0);
      ObjSetText(object, side, CommandParams[1].Text());
      ApplyObjCreateOptions(object, side, o);
      return;
    case 1300:
    case 1400: {
      std::string file = CommandParams[1].Text();
      int32_t tone = -1;
      SplitToneCurveSuffix(file.data(), &tone, kToneCurveObject, object);
      const int type = row.opcode == 1300 ? kObjWeather : kObjNumber;
      LoadObjFile(object, side, type, file.c_str(), tone, nullptr, nullptr, 0);
      ApplyObjCreateOptions(object, side, o);
      // The weather restarts last, once its position and the other options are in place.
      if (row.opcode == 1300) ObjRestartWeather(object, side);
      return;
    }
    // Every opcode in kCreateRows has a case above, so this is reached only if a row is added
    // without one.
    default:
      return;
  }
}

// A child's one file name: none (tone curve -1) when missing or beginning with "?", else cut
// at its option with the parent's default.
const char* SplitChildName(std::string& file, int parent, int32_t* tone) {
  *tone = -1;
  // Tested before the cut, so a name such as "?3" gives null and leaves the tone at -1. Otherwise
  // the pointer returned points into file, which must outlive its use.
  if (NameIsNone(file.c_str())) return nullptr;
  SplitToneCurveSuffix(file.data(), tone, kToneCurveObject, parent);
  return file.c_str();
}

void CreateChild(SceneRecord& rec, const CreateRow& row, int side) {
  CreateParams p;
  if (!ReadCreateParams(rec, row, true, &p)) return;
  const int parent = CommandParams[0].value;
  // The child number takes slot 1, so the names and numbers that follow sit one slot further on
  // than in CreateObject.
  const int child = CommandParams[1].value;
  const ObjCreateOptions& o = p.options;
  switch (row.opcode) {
    case 1000:
    case 1400: {
      std::string file = CommandParams[2].Text();
      int32_t tone = -1;
      const char* name = SplitChildName(file, parent, &tone);
      const int type = row.opcode == 1400 ? kObjNumber : kObjNone;
      LoadObjChildFile(parent, side, child, type, name, tone, nullptr, nullptr);
      // 1400 reads no PatNo, its layout having none, so its pattern number is left alone.
      if (row.opcode == 1000) ObjChildSetPatNo(parent, side, child, o.patNo);
      ApplyObjChildCreateOptions(parent, side, child, o);
      return;
    }
    case 1003: {
      std::string file = CommandParams[2].Text();
      std::string gan = CommandParams[3].Text();
      // Unlike the object form of 1003, a child's accepts a missing GAN. It then goes as null to
      // the tone curve split too, so only the file name's own option can set the tone, which
      // otherwise stays -1.
      const bool ganNone = NameIsNone(gan.c_str());
      const bool fileNone = ganNone && NameIsNone(file.c_str());
      const int32_t tone = SplitTwoNameToneCurve(file, ganNone ? nullptr : &gan, parent);
      LoadObjChildFile(parent, side, child, kObjNone, fileNone ? nullptr : file.c_str(), tone,
                       ganNone ? nullptr : gan.c_str(), nullptr);
      ObjChildSetPatNo(parent, side, child, o.patNo);
      ApplyObjChildCreateOptions(parent, side, child, o);
      return;
    }
    case 1001: {
      std::string file = CommandParams[2].Text();
      int32_t tone = -1;
      // A name given as none is passed on as null with a tone of -1.
      const char* name = SplitChildName(file, parent, &tone);
      ReplaceObjChildFile(parent, side, child, name, tone);
      return;
    }
    case 1005:
      CreateObjChildThumbnail(parent, side, child, CommandParams[2].value, kObjThumbnail);
      ObjChildSetPatNo(parent, side, child, o.patNo);
      ApplyObjChildCreateOptions(parent, side, child, o);
      return;
    case 1100:
    // Both opcodes share this path because ReadCreateParams has already turned 1101's sizes into
    // corners.
    case 1101:
      CreateObjChildOfType(parent, side, child, kObjFilter);
      ObjChildSetFilterRect(parent, side, child, p.rect[0], p.rect[1], p.rect[2], p.rect[3]);
      ApplyObjChildCreateOptions(parent, side, child, o);
      return;
    case 1200:
      CreateObjChildOfType(parent, side, child, kObjText);
      ObjChildSetText(parent, side, child, CommandParams[2].Text());
      ApplyObjChildCreateOptions(parent, side, child, o);
      return;
    default:
      return;
  }
}

}  // namespace

void ApplyObjCreateOptions(int object, int side, const ObjCreateOptions& options) {
  ObjectRecord* record = GetObjRecord(object, side);
  if (record == nullptr) return;
  // Nonzero sets all three groups, given or not. At 0, a command that gives Disp alone leaves the
  // position and the scroll rate as they were.
  const bool initMod = ObjInitMod(object) != 0;
  if (initMod || options.dispGiven) SetCreatedObjDisp(record, options.disp);
  if (initMod || options.posGiven) ObjSetPos(object, side, options.x, options.y, 0, 0, 0);
  if (initMod || options.scrollGiven) {
    ObjSetScrollRate(object, side, options.scrollX, options.scrollY);
  }
}

void ApplyObjChildCreateOptions(int parent, int side, int child, const ObjCreateOptions& options) {
  // A child goes by the setting of its parent's object number.
  const bool initMod = ObjInitMod(parent) != 0;
  if (initMod || options.dispGiven) {
    ObjChildSetDisp(parent, side, child, options.disp, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                    0);
  }
  if (initMod || options.posGiven) {
    ObjChildSetPos(parent, side, child, options.x, options.y, 0, 0, 0);
  }
  if (initMod || options.scrollGiven) {
    ObjChildSetScrollRate(parent, side, child, options.scrollX, options.scrollY);
  }
}

void ExecObjCreateCmd(InterpContext&, SceneRecord& rec, int side) {
  const CreateRow* row = FindCreateRow(CommandHeader.opcode, false);
  if (row == nullptr) {
    // The parameter list is left unread here, whereas a known opcode with an unlisted overload has
    // its list skipped and does not raise the flag.
    UnhandledCommandFlag = 1;
    return;
  }
  CreateObject(rec, *row, side);
}

void ExecObjChildCreateCmd(InterpContext&, SceneRecord& rec, int side) {
  // With true, a row that is not open to children comes back as null, so a child's 1500 is
  // unhandled although the object form exists.
  const CreateRow* row = FindCreateRow(CommandHeader.opcode, true);
  if (row == nullptr) {
    UnhandledCommandFlag = 1;
    return;
  }
  CreateChild(rec, *row, side);
}

}  // namespace sf

// Command module 1:11: runs of integer variables. Value lists into consecutive or strided
// variables, fills and copies of ranges, sums into the StoreRegister, sorting a run of values by
// a run of keys (FLAGSORT) or giving the sorted order of the keys as indexes (FLAGINDEXSORT), and
// reading the database tables into variables. Elements are read and written one by one through
// the variable routines: a bad element reads 0, is not written, and the command goes on; only
// the sorts check their runs first and then change nothing when one does not fit its bank.
#pragma once

namespace sf {

struct InterpContext;
struct SceneRecord;

// The module's handler: rec.cur is at the parameter list, CommandHeader names the command.
void ExecFlagArrayCmd(InterpContext& ctx, SceneRecord& rec, int side);

// Copies never move more than this many values.
constexpr int kFlagCopyLimit = 2000;

}  // namespace sf

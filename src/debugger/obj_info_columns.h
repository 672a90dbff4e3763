// The object information windows' column sets: five choices of which columns the windows show,
// kept in the system save, and dialog 305 that edits them.
#pragma once

#include <cstdint>

namespace sf {

constexpr int kObjColumnSetCount = 5;
constexpr int kObjInfoColumnCount = 64;

// 1 where the set shows the column; the system save's own ints.
extern int32_t (&ObjColumnSets)[kObjColumnSetCount][kObjInfoColumnCount];
// The set dialog 305 shows, 0 to 4; for the run only.
extern int ObjInfoColumnsCurrentSet;

// Dialog 305 on the current set: OK stores the five edited sets, cancel keeps the stored ones
// (the set chosen stays current). A request while it is open gives it the focus. The dialog's
// result.
int ObjInfoColumnsDlgShow();

}  // namespace sf

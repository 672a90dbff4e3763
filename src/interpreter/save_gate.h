// The save-point gate and the time waits that the save commands share. Not built yet: every
// function here is a stand-in.
#pragma once

namespace sf {

// Enters a time wait of ms in the given wait state.
void SetTimeWait(int ms, int state);
// Tells the developer that an object (CheckObjChildOrThumb 1 or 2) refused a save point.
void ReportObjSavePointRefusal(int kind, int reason);

}  // namespace sf

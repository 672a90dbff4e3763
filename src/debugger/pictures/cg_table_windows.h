// The CG table windows: the table in its order (slot 29) and in the order of its sort list by
// group codes (slot 51). Their fixed cells are written once at opening; only the "Look" column
// follows the seen flags, frame by frame.
#pragma once

namespace sf {

void InitCgTableInfo(int slot);
void InitCgTableGroupInfo(int slot);
void RefreshCgTableInfo(int full);
void RefreshCgTableGroupInfo(int full);
// The slots' clean-up: the shown-state block goes with the window.
void CloseCgTableWindow(int slot);

}  // namespace sf

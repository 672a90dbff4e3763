// Button objects: the configuration's tables of button looks and sounds.
#pragma once

namespace sf {

// Gives every look of every button action ({0, 1, 0, 0, 255, 0, 0}) and every sound of every
// sound set (-1, none) its default; the configuration's defaults call it before the file is read.
void ResetBtnObjTables();

}  // namespace sf

// The message settings dialogs: auto mode, text speed and the window background. Not built yet:
// the openers and the sample are stand-ins.
#pragma once

#include <cstdint>

namespace sf {

void MsgSettingsDlgShow();
void TextSpeedDlgShow();
void WindowBackDlgShow();

// The window-background sample of the settings dialog, made from an image at an EX call.
extern int WindowBackDialogFlag;
void WindowBackSampleMake(const uint32_t* pixels, int width, int height);
void WindowBackSampleFree();

}  // namespace sf

// Devices and the frame buffer made when the main window is created; the ordered shutdown.
#pragma once

namespace sf {

// Runs when the main window is created: starts the devices and then the creation set-up.
void InitDevices();

// Undoes everything the process set up, in order; copes with a process that never opened its
// window. Ends with MainWindow.shutdownDone = 1.
void ShutdownApp();

}  // namespace sf

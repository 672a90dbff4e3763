// Opening files, programs and web pages for the player: a program file is started with its
// arguments, anything else goes to the desktop's opener. Each returns 1 when the start succeeded,
// 0 otherwise (also for a null argument).
#pragma once

#include "base/folders.h"

namespace sf {

// The not-found box of the opening commands: its text (a printf format taking the path) and the
// caption of a failed open. Shift-JIS.
extern const char kFileNotFoundText[];
extern const char kShellOpenErrorCaption[];
// Room for the not-found text around a path of kPathSize bytes.
constexpr int kFileNotFoundTextSize = kPathSize + 48;

// Opens folder \ fileName with the folder as working folder. A program gets parameters split
// into arguments at blanks ("..." keeps blanks in one argument); documents take none. When the
// path is not an existing file a message box says so and 0 is returned.
int ShellOpenFile(const char* folder, const char* fileName, const char* parameters);

// Opens a program, document or folder (or an http/https address) without parameters or
// working folder.
int RunProgram(const char* file);

// Hands an http/https address, or an existing file such as a page, to the web browser.
int OpenInBrowser(const char* parameters);

}  // namespace sf

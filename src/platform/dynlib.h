// Shared objects that a game ships as its scenario plug-ins: opened by a game path (files.h),
// their entry points looked up by name, closed again. The same on every back end.
#pragma once

#include <string>
#include <string_view>

namespace sf::platform {

// An open shared object; null for none.
using DynLib = void*;

// Opens the shared object when the game path names a regular file whose real path (every link
// resolved) lies inside the real path of the game folder `folder`; the file is opened by that
// absolute path, so the library search path is never consulted. Its references are bound at
// once and its symbols stay its own. Null when the file is outside the folder, missing or not a
// shared object of this platform (DynLibError then says why).
DynLib OpenDynLibInFolder(std::string_view path, std::string_view folder);

// The address of an exported symbol; null when the library does not export it.
void* FindDynLibSymbol(DynLib lib, const char* name);

// Closes an open library; null does nothing.
void CloseDynLib(DynLib lib);

// Why the last open failed, as text ("" after a success).
std::string DynLibError();

// True when the game path names a regular file whose real path lies inside the real path of
// the game folder `folder`.
bool IsFileInsideFolder(std::string_view path, std::string_view folder);

}  // namespace sf::platform

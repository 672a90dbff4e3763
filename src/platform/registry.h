// Settings kept as values under keys of the current user, as the engine's set-up information
// expects them (key paths such as "Software\Maker\Game" below the current user's root).
// The values live in one text file, registry.txt, in $XDG_CONFIG_HOME/sunfable/
// (~/.config/sunfable/ by default), whichever back end runs; with SUNFABLE_REGISTRY=temporary (set
// by the tests) in a temporary folder of the process. The file is read once into memory (again
// only when another process replaced it) and every change rewrites it atomically.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sf::platform {

// Key paths and value names are Shift-JIS; "\" separates keys; both are matched ignoring the
// case of ASCII letters. An empty key path names no key: everything on it fails.

// True when the key or a key below it was created.
bool RegistryKeyExists(std::string_view keyPath);
bool RegistryCreateKey(std::string_view keyPath);
bool RegistryValueExists(std::string_view keyPath, std::string_view name);

// Reads fail when the key or the value is missing or the value has the other type.
bool RegistryReadString(std::string_view keyPath, std::string_view name, std::string* value);
bool RegistryReadInt(std::string_view keyPath, std::string_view name, uint32_t* value);

// Writes create the key when it is missing and replace a value of either type.
bool RegistryWriteString(std::string_view keyPath, std::string_view name, std::string_view value);
bool RegistryWriteInt(std::string_view keyPath, std::string_view name, uint32_t value);

// Removes the temporary stores (sunfable-registry-* in $TMPDIR, else /tmp) of this user's
// processes that ended without removing theirs (a kill, a crash): a living process holds a lock
// on its folder. Folders younger than a minute are left, whatever their lock. The temporary
// files of writes beside the store whose process has ended go too. Start-up calls it.
void RemoveStaleTemporaryStores();

// The folder of the store (a path on disk). Tests point it at a folder of their own; an empty
// path goes back to the default.
void SetRegistryFolder(const std::string& nativeFolder);
std::string RegistryFolder();

}  // namespace sf::platform

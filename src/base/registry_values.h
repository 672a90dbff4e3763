// Text values under the game's registry key (key paths below the current user's root, "\"
// between keys). Each routine returns 0 on success and 1 on any failure.
#pragma once

namespace sf {

// Creates the key when missing and stores text. An empty or null key path, a null value name or
// a null text writes nothing and fails.
int RegWriteString(const char* keyPath, const char* valueName, const char* text);

// Stores value as signed decimal text ("-5", never its unsigned form).
int RegWriteInt(const char* keyPath, const char* valueName, int value);

// Reads a text value into buffer (bufferSize bytes), which is always terminated: "" on failure.
// A missing key or value, or a value that does not fit with its terminator, fails.
int RegReadString(const char* keyPath, const char* valueName, char* buffer, int bufferSize);

}  // namespace sf

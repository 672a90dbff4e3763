// The engine's own scrambling constants for the data files that games ship scrambled. They hide
// the bytes from a casual look and nothing more: they are obfuscation, not security.
#pragma once

#include <cstdint>

namespace sf {

// XORed over the packed body of every scene file, byte i with entry i mod 256.
extern const uint8_t SeenBodyTable[256];

// XORed over a window of the expanded bytecode of the scenes whose compile version says so.
extern const uint8_t SceneKey[16];

// XORed over the body of the file-set file (from byte 36), byte i with entry i mod 256.
extern const uint8_t FileSetTable[256];

}  // namespace sf

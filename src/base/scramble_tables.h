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

// The database files: the key XORed over the stored words after the first, the keys of the two
// halves of the expanded image, and the 16 x 8 pattern (one byte per 32-bit unit of a 64-byte
// row, repeated down the image) that chooses each unit's half: 0xFF the first, 0 the second.
constexpr uint32_t kDatabaseFileKey = 0x5A3C96E1u;
constexpr uint32_t kDatabaseFirstHalfKey = 0xC3172B8Du;
constexpr uint32_t kDatabaseSecondHalfKey = 0x6E49F052u;
constexpr int kDatabaseTileWidth = 16;
constexpr int kDatabaseTileHeight = 8;
extern const uint8_t DatabaseTilePattern[kDatabaseTileWidth * kDatabaseTileHeight];

// The machine identifier: the user-name buffer's first four bytes start as the filler, and the
// identifier is XORed with the key.
constexpr uint32_t kMachineIdFiller = 0x7B2E51D4u;
constexpr uint32_t kMachineIdKey = 0x38C6A90Fu;

}  // namespace sf

// Files named by their path on disk as it is (UTF-8, exact case), for the platform layer's own
// files (settings, the registry store); game paths go through files.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sf::platform {

bool ReadWholeNativeFile(const std::string& nativePath, std::vector<uint8_t>* data);
// See WriteFileAtomic in files.h.
bool WriteNativeFileAtomic(const std::string& nativePath, const void* data, size_t size);
bool CreateNativeFolders(const std::string& nativePath);

}  // namespace sf::platform

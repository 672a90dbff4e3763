// Writes fuzz input as a sound file of the fuzz folder and gives its path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_folder.h"

inline std::string WriteFuzzSound(const char* prefix, const char* name, const uint8_t* data,
                                  size_t size) {
  const std::string path = FuzzFolder(prefix) + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

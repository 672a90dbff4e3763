// A temporary folder of the fuzz process, made on first use and removed at exit.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& FuzzFolder(const char* prefix) {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()));
  static const std::string folder = [] {
    std::filesystem::create_directories(path);
    std::atexit([] { std::filesystem::remove_all(path); });
    return path.string();
  }();
  return folder;
}

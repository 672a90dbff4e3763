/*
 * Loads plug-in libraries, but only from files whose real path lies below a given folder. Both
 * opening and the plain check go through RealFileInside, which resolves all links before it
 * compares paths. OpenDynLibInFolder alone writes the error text, so symbol lookups leave it
 * unchanged.
 */
#include "platform/dynlib.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/files.h"

namespace sf::platform {
namespace {

std::string lastError;

// The real path of a native path, "" when it does not exist.
std::string RealPath(const std::string& native) {
  if (native.empty()) return {};
  // Given a null buffer, realpath allocates the result with malloc, hence the free.
  std::unique_ptr<char, decltype(&std::free)> real(realpath(native.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// The real path of a regular file inside the folder, "" otherwise.
std::string RealFileInside(std::string_view path, std::string_view folder) {
  const std::string file = RealPath(ResolvePath(path));
  const std::string base = RealPath(ResolvePath(folder));
  if (file.empty() || base.empty()) return {};
  struct stat st {};
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  // The closing slash keeps "/games/ab/x.so" from counting as inside "/games/a".
  const std::string prefix = base == "/" ? base : base + "/";
  if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0) return {};
  return file;
}

}  // namespace

bool IsFileInsideFolder(std::string_view path, std::string_view folder) {
  return !RealFileInside(path, folder).empty();
}

DynLib OpenDynLibInFolder(std::string_view path, std::string_view folder) {
  const std::string file = RealFileInside(path, folder);
  if (file.empty()) {
    lastError = "not a file inside the game folder";
    return nullptr;
  }
  DynLib lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    // Asked just once, since dlerror clears its message when it returns it.
    const char* why = dlerror();
    lastError = why != nullptr ? why : "cannot be opened";
    return nullptr;
  }
  lastError.clear();
  return lib;
}

void* FindDynLibSymbol(DynLib lib, const char* name) {
  if (lib == nullptr || name == nullptr) return nullptr;
  return dlsym(lib, name);
}

void CloseDynLib(DynLib lib) {
  if (lib != nullptr) dlclose(lib);
}

std::string DynLibError() { return lastError; }

}  // namespace sf::platform

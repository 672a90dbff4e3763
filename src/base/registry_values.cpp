/*
 * Passes integers through the string writer as text, and turns the platform layer's true or false
 * into the 0 or 1 that callers get.
 */
#include "base/registry_values.h"

#include <cstring>
#include <string>

#include "platform/registry.h"

namespace sf {

int RegWriteString(const char* keyPath, const char* valueName, const char* text) {
  if (keyPath == nullptr || keyPath[0] == '\0' || valueName == nullptr || text == nullptr) return 1;
  return platform::RegistryWriteString(keyPath, valueName, text) ? 0 : 1;
}

int RegWriteInt(const char* keyPath, const char* valueName, int value) {
  return RegWriteString(keyPath, valueName, std::to_string(value).c_str());
}

int RegReadString(const char* keyPath, const char* valueName, char* buffer, int bufferSize) {
  if (buffer == nullptr || bufferSize <= 0) return 1;
  // Emptied before the remaining checks, so a failed read never shows old contents.
  buffer[0] = '\0';
  if (keyPath == nullptr || keyPath[0] == '\0' || valueName == nullptr) return 1;
  std::string value;
  if (!platform::RegistryReadString(keyPath, valueName, &value)) return 1;
  // Too long a text is refused, not cut: "1234" needs 5 bytes.
  if (value.size() + 1 > static_cast<size_t>(bufferSize)) return 1;
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  return 0;
}

}  // namespace sf

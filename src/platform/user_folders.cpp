/*
 * Looks up the documents folder and the login name. The folder comes from the environment, then
 * the desktop's configuration file, then a default under the home folder, and turns into Shift-JIS
 * only at the end.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <utility>

#include "platform/text_encoding.h"

namespace sf::platform {

namespace {

std::optional<std::string> userNameForTests;

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The documents line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string DocumentsFromUserDirs(const std::string& home) {
  std::string config = EnvironmentValue("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  static constexpr std::string_view kPrefix = "XDG_DOCUMENTS_DIR=\"";
  std::string line;
  while (std::getline(file, line)) {
    if (!line.starts_with(kPrefix) || !line.ends_with('"')) continue;
    // With /d between the quotes the line has 22 characters: 22 - 19 - 1 leaves 2. For the bare
    // prefix the count wraps to npos, giving an empty value.
    std::string value = line.substr(kPrefix.size(), line.size() - kPrefix.size() - 1);
    if (value.starts_with("$HOME")) value = home + value.substr(5);
    // A value that is not absolute is passed over and the search goes on.
    if (value.starts_with('/')) return value;
  }
  return {};
}

}  // namespace

std::string DocumentsFolder() {
  std::string folder = EnvironmentValue("XDG_DOCUMENTS_DIR");
  if (folder.empty()) {
    const std::string home = EnvironmentValue("HOME");
    if (home.empty()) return {};
    folder = DocumentsFromUserDirs(home);
    if (folder.empty()) folder = home + "/Documents";
  }
  return Utf8ToSjis(folder);
}

std::string LoginUserName() {
  if (userNameForTests) return *userNameForTests;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit.
  std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
  passwd entry{};
  passwd* found = nullptr;
  // An unknown user is no error: the call returns 0 and leaves found null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_name == nullptr) {
    return {};
  }
  // The name points into buffer, so it is copied out here.
  return found->pw_name;
}

void SetLoginUserNameForTests(std::optional<std::string> name) {
  userNameForTests = std::move(name);
}

}  // namespace sf::platform

// Folders of the user's desktop session.
#pragma once

#include <optional>
#include <string>

namespace sf::platform {

// The user's documents folder as a game path: XDG_DOCUMENTS_DIR from the environment or from
// the user-dirs.dirs file of the configuration folder, else "Documents" in the home folder.
// Empty without a home folder. Whether it exists is for the caller to test.
std::string DocumentsFolder();

// The login name of the user running the program, from the password database; empty when it
// has none.
std::string LoginUserName();
// Makes LoginUserName answer name, for tests; nullopt gives the password database back.
void SetLoginUserNameForTests(std::optional<std::string> name);

}  // namespace sf::platform

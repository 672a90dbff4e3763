// dialog_pictures FOLDER: writes a picture of every dialog the program has into FOLDER as a PNG
// file named after it, drawn by the SDL toolkit as a person sees it (a system-menu dialog over a
// grey 640 x 480 game window, a debug dialog in the debug window host). Without a display it
// runs itself again under xvfb-run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/png_file.h"
#include "support/dialog_gallery.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "%s: cannot make the folder\n", argv[1]);
    return 1;
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    // A virtual display large enough for the debug window host beside the game; SDL's
    // offscreen driver, whose small desktop cuts the host's dialogs, where there is none.
    if (std::getenv("SUNFABLE_DIALOG_PICTURES_XVFB") == nullptr) {
      setenv("SUNFABLE_DIALOG_PICTURES_XVFB", "1", 1);
      char* const again[] = {const_cast<char*>("xvfb-run"),
                             const_cast<char*>("-a"),
                             const_cast<char*>("-s"),
                             const_cast<char*>("-screen 0 1600x1200x24"),
                             argv[0],
                             argv[1],
                             nullptr};
      execvp("xvfb-run", again);
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  const auto dialogs = sf::test::OpenEveryDialog();
  const auto drawn = sf::test::DrawEveryDialog(dialogs, true);
  int failures = 0;
  for (std::size_t i = 0; i < dialogs.size() && i < drawn.size(); ++i) {
    const std::string path = (folder / (dialogs[i].name + ".png")).string();
    const sf::platform::DrawnDialog& dialog = drawn[i];
    const sf::platform::FrameView frame{
        reinterpret_cast<const std::uint8_t*>(dialog.picture.data()), dialog.pictured.width,
        dialog.pictured.height, dialog.pictured.width * 4};
    if (dialog.picture.empty() || !sf::platform::WritePngFile(path, frame)) {
      std::fprintf(stderr, "%s: not drawn\n", path.c_str());
      ++failures;
      continue;
    }
    std::printf("%s\n", path.c_str());
  }
  return failures == 0 && !dialogs.empty() ? 0 : 1;
}

// Internal to src/platform: the media player as the program loads it. The player (media.cpp)
// needs ffmpeg's libraries, which are over a hundred shared objects with their initialisers; the
// program would load them all before main though most runs never play a movie or an mp3. So the
// program builds the player as a module of its own ("sunfable_media.so", beside the program or in
// ../lib/sunfable of an installation), and media_loader.cpp opens it when media is first opened,
// calling the player through this table. The tests and benchmarks link media.cpp itself.
#pragma once

#include "platform/media.h"

namespace sf::platform {

// Raised whenever the table or the functions' signatures change, so a stale module is refused.
inline constexpr int kMediaModuleVersion = 1;

struct MediaModule {
  int version;
  int size;  // sizeof(MediaModule) as the module was built
  MediaPlayer (*open)(std::string_view path);
  void (*close)(MediaPlayer player);
  void (*closeAll)();
  double (*duration)(MediaPlayer player);
  bool (*hasVideo)(MediaPlayer player);
  bool (*hasAudio)(MediaPlayer player);
  bool (*seek)(MediaPlayer player, double sec);
  bool (*run)(MediaPlayer player);
  void (*stop)(MediaPlayer player);
  bool (*isRunning)(MediaPlayer player);
  double (*position)(MediaPlayer player);
  MediaEvent (*pollEvent)(MediaPlayer player);
  void (*setVolume)(MediaPlayer player, int hundredthsDb);
  void (*setVideoRect)(MediaPlayer player, const Rect& rect);
  Rect (*videoRect)(MediaPlayer player);
  int (*nextVideoFrameMs)();
  bool (*takeVideoFrame)(MediaPlayer player, const MutableFrameView& into);
  void (*drawVideo)(const MutableFrameView& picture);
  bool (*videoShown)();
  void (*fillForMix)(int frames);
};

// The module's file name (CMakeLists.txt builds it so) and its one exported symbol, a function
// giving its table.
inline constexpr const char* kMediaModuleFile = "sunfable_media.so";
inline constexpr const char* kMediaModuleEntry = "sunfable_media_module";
using MediaModuleEntry = const MediaModule* (*)();

}  // namespace sf::platform

#include "audio/movie.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "audio/dshow_channels.h"
#include "audio/sound_hooks.h"
#include "audio/sound_requests.h"
#include "base/clocks.h"
#include "base/file_access.h"
#include "base/folders.h"
#include "base/modal_box.h"
#include "base/sjis_string.h"
#include "config/gameexe_config.h"
#include "platform/ui.h"

namespace sf {

MovieRunStateRecord MovieRunState;
std::mutex MovieLock;
MovieCommandRecord MovieCommand;
int WmpKeepControl = 0;

namespace {

constexpr int kPollIntervalMs = 200;
// "%s が見つかりません。" in a box captioned "ムービーファイルエラー".
constexpr char kMovieNotFoundText[] =
    "%s \x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81\x42";
constexpr char kMovieErrorCaption[] =
    "\x83\x80\x81\x5b\x83\x72\x81\x5b\x83\x74\x83\x40\x83\x43\x83\x8b\x83\x47\x83\x89\x81\x5b";

// The media-player control as the player sees it: whether one exists and shows its movie, the
// rectangle it was made or last moved with, and its volume.
struct WmpControlRecord {
  int exists = 0;
  int shown = 0;
  int rect[4] = {-1, -1, -1, -1};
  int volume = 100;
};
WmpControlRecord wmp;

// The file kinds by extension: 3 wmv, 2 mpg, 1 avi, 0 another.
int MovieKind(const char* path) {
  const int dot = StrFindLastChar('.', path);
  if (dot < 0 || std::strpbrk(path + dot, "\\/") != nullptr) return 0;
  const char* ext = path + dot + 1;
  if (StrCompareNoCase(ext, "wmv") == 0) return 3;
  if (StrCompareNoCase(ext, "mpg") == 0) return 2;
  if (StrCompareNoCase(ext, "avi") == 0) return 1;
  return 0;
}

// The movie folder's file of the name as it stands, else as wmv, mpg, avi; its kind, or 0 when
// none is there.
int FindMovieFile(const char* name, char (&path)[kPathSize]) {
  if (BuildPath(path, kBaseSlotMovie, kKindSlotMovie, name) != 0 && FileExists(path, -1, -1) == 1) {
    const int kind = MovieKind(path);
    if (kind != 0) return kind;
  }
  static constexpr const char* kExtensions[] = {"wmv", "mpg", "avi"};
  for (const char* ext : kExtensions) {
    char named[kPathSize];
    StrCopy(named, name, kPathSize);
    if (SetPathExt(named, ext) == 0) continue;
    if (BuildPath(path, kBaseSlotMovie, kKindSlotMovie, named) != 0 &&
        FileExists(path, -1, -1) == 1) {
      return MovieKind(path);
    }
  }
  return 0;
}

// Asks the player what to do when the last movie did not end: true to play this one.
bool PlayerLetsMoviePlay() {
  ModalBoxFrame.begin();
  int refused = SoundEngine.movieFailedDlgShow();
  if (refused == 0) refused = SoundEngine.movieMethodDlgShow(1);
  ModalBoxFrame.end();
  return refused != 1;
}

void StoreWindowRect(int x1, int y1, int x2, int y2) {
  int* r = MovieRunState.rect;
  r[0] = std::min(x1, x2);
  r[1] = std::min(y1, y2);
  r[2] = std::max(x1, x2);
  r[3] = std::max(y1, y2);
  r[4] = r[2] - r[0] + 1;
  r[5] = r[3] - r[1] + 1;
}

// The video is drawn into the game picture before the picture is placed in the window, so the
// channel takes the movie's game rectangle; the window rectangle follows the placement.
void PlaceMovieVideo() {
  const MovieState& m = SavedMovieState;
  SetDshowVideoRect(kMovieChannel, std::min(m.x1, m.x2), std::min(m.y1, m.y2), std::max(m.x1, m.x2),
                    std::max(m.y1, m.y2));
}

// Plays the movie on its channel once, or endlessly when it loops, at the request level given
// (the control's volume for the media-player method). True when it plays.
bool PlayOnChannel(const char* path, int loop, int level) {
  SetDshowChannelLayer(kMovieChannel, kLayerRequest, level);
  if (PlayDshowChannel(kMovieChannel, path, loop != 0 ? 0 : 1, 0, -1, 0, 0, 0, 1) < 0) {
    return false;
  }
  PlaceMovieVideo();
  return IsDshowChannelPlaying(kMovieChannel) != 0;
}

int WmpLevel() { return wmp.volume * 255 / 100; }

int PlayWmpMovie(const char* path, int loop) {
  const int* r = MovieRunState.rect;
  if (wmp.exists == 0 || !std::equal(r, r + 4, wmp.rect)) {
    CloseWmpMovie(0);
    wmp.exists = 1;
    std::copy(r, r + 4, wmp.rect);
  }
  if (!PlayOnChannel(path, loop, WmpLevel())) {
    CloseWmpMovie(0);
    return 0;
  }
  wmp.shown = 1;
  return 1;
}

void Opened(int method) {
  MovieRunState.deviceId = kMovieOpenId;
  MovieRunState.method = method;
  MovieRunState.playing = 1;
}

void PlayByMci(const char* path, int loop) {
  char ext[kPathSize];
  const int dot = StrFindLastChar('.', path);
  StrCopyUpperWhole(dot < 0 ? "" : path + dot + 1, ext, kPathSize);
  const int type = StrCompare(ext, "AVI") == 0 ? 0 : StrCompare(ext, "MPG") == 0 ? 1 : -1;
  if (type < 0) return;
  if (!PlayOnChannel(path, loop, 255)) {
    StopDshowChannelNow(kMovieChannel);
    return;
  }
  MovieRunState.deviceType = type;
  MovieRunState.windowShown = 1;
  Opened(kMovieMethodMci);
}

void PlayByDshow(const char* path, int loop) {
  if (!PlayOnChannel(path, loop, 255)) {
    StopDshowChannelNow(kMovieChannel);
    return;
  }
  MovieRunState.windowShown = 1;
  Opened(kMovieMethodDshow);
}

void PlayByWmp(const char* path, int loop) {
  if (PlayWmpMovie(path, loop) != 0 && IsWmpMoviePlaying() != 0) Opened(kMovieMethodWmp);
}

// Whether the open movie is still playing, by its method.
bool MovieStillPlays() {
  if (MovieRunState.method == kMovieMethodWmp) return IsWmpMoviePlaying() != 0;
  return IsDshowChannelPlaying(kMovieChannel) != 0;
}

// A corner within a screen's size around the screen; -1 (the whole picture) stays.
int AroundScreen(int value, int screen) {
  const int size = std::max(screen, 1);
  return std::clamp(value, -size, 2 * size);
}

void BoundMovieCorners(int* x1, int* y1, int* x2, int* y2) {
  const int w = Gameexe.early.screenWidth, h = Gameexe.early.screenHeight;
  *x1 = AroundScreen(*x1, w);
  *y1 = AroundScreen(*y1, h);
  *x2 = AroundScreen(*x2, w);
  *y2 = AroundScreen(*y2, h);
}

}  // namespace

void InitMovie() {
  MovieRunState = {};
  wmp = {};
  const int w = Gameexe.early.screenWidth, h = Gameexe.early.screenHeight;
  StoreWindowRect(0, 0, w - 1, h - 1);
}

void PlayMovie(const char* name, int x1, int y1, int x2, int y2, int loop) {
  if (name == nullptr) return;
  if (x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1) {
    x1 = y1 = 0;
    x2 = Gameexe.early.screenWidth - 1;
    y2 = Gameexe.early.screenHeight - 1;
  }
  BoundMovieCorners(&x1, &y1, &x2, &y2);
  char path[kPathSize];
  const int kind = FindMovieFile(name, path);
  if (kind == 0) {
    char text[kPathSize + 64];
    std::snprintf(text, sizeof text, kMovieNotFoundText, name);
    platform::ShowMessageBox(platform::MessageBoxOwner::kMainWindow, text, kMovieErrorCaption,
                             platform::MessageBoxKind::kOk);
    return;
  }
  if (MovieRunState.deviceId == -1 &&
      FileExists(kMoviePlayCheckName, kBaseSlotSave, kKindSlotSaveData) == 1 &&
      !PlayerLetsMoviePlay()) {
    WriteMoviePlayCheck(1);
    return;
  }
  WriteMoviePlayCheck(0);
  int method = SoundEngine.moviePlayType();
  // The MCI devices cannot play wmv.
  if (kind == 3 && method == kMovieMethodMci) method = kMovieMethodDshow;
  MovieState& saved = SavedMovieState;
  saved.loop = loop;
  saved.x1 = x1;
  saved.y1 = y1;
  saved.x2 = x2;
  saved.y2 = y2;
  const MovieRect r = ScaleMovieRect(x1, y1, x2, y2);
  StartMoviePlayback(r.left, r.top, r.right, r.bottom, path, loop, method);
  if (MovieRunState.deviceId != -1 && MovieRunState.playing != 0) {
    StrCopyBounded(name, saved.name, static_cast<int>(sizeof saved.name));
  }
}

void StartMoviePlayback(int x1, int y1, int x2, int y2, const char* path, int loop, int method) {
  const std::lock_guard hold(MovieLock);
  StopMovie();
  CloseMovie();
  MovieRunState.loop = loop;
  StoreWindowRect(x1, y1, x2, y2);
  switch (method) {
    case kMovieMethodDshow:
      PlayByDshow(path, loop);
      break;
    case kMovieMethodWmp:
      PlayByWmp(path, loop);
      break;
    default:
      PlayByMci(path, loop);
      break;
  }
}

void StopMovie() {
  if (MovieRunState.deviceId == -1) return;
  if (MovieRunState.method == kMovieMethodWmp) {
    CloseWmpMovie(1);
  } else {
    StopDshowChannelNow(kMovieChannel);
  }
  MovieRunState.playing = 0;
}

void CloseMovie() {
  if (MovieRunState.deviceId != -1) {
    if (MovieRunState.method == kMovieMethodWmp) {
      CloseWmpMovie(1);
    } else {
      StopDshowChannelNow(kMovieChannel);
    }
    MovieRunState.deviceId = -1;
  }
  MovieRunState.windowShown = 0;
  MovieRunState.deviceType = -1;
  MovieRunState.method = kMovieMethodMci;
  MovieRunState.playing = 0;
}

void EndMovie(int close) {
  ClearMoviePlayCheckFile();
  {
    const std::lock_guard hold(MovieLock);
    StopMovie();
    if (close != 0) CloseMovie();
  }
  SavedMovieState = {};
}

void PollMovie() {
  if (MovieRunState.deviceId == -1) return;
  const std::lock_guard hold(MovieLock);
  const std::int32_t now = FaderClock.load();
  if (now - MovieRunState.lastPollTime < kPollIntervalMs) return;
  MovieRunState.lastPollTime = now;
  if (MovieStillPlays()) return;
  // A looping movie that stopped anyway is closed (the next start plays it again).
  if (MovieRunState.loop != 0) {
    CloseMovie();
  } else {
    MovieRunState.playing = 0;
  }
}

MovieRect ScaleMovieRect(int x1, int y1, int x2, int y2) {
  int px = 0, py = 0, pw = 0, ph = 0;
  SoundEngine.pictureRect(&px, &py, &pw, &ph);
  const int gw = Gameexe.early.screenWidth, gh = Gameexe.early.screenHeight;
  if (gw <= 0 || gh <= 0) return {x1, y1, x2, y2};
  // A rectangle as wide (high) as the game maps exactly onto the picture; others scale. The
  // corners come from scenes and saves: they are taken in 64 bits and kept within a picture's
  // size around the picture.
  const auto axis = [](int a1, int a2, int at, int size, int game, int* out1, int* out2) {
    const auto place = [at, size](std::int64_t offset) {
      return static_cast<int>(std::clamp<std::int64_t>(at + offset, std::int64_t{at} - size,
                                                       std::int64_t{at} + 2 * std::int64_t{size}));
    };
    if (std::int64_t{a2} - a1 + 1 == game) {
      *out1 = place(a1);
      *out2 = place(size - 1);
    } else {
      *out1 = place(std::int64_t{size} * a1 / game);
      *out2 = place(std::int64_t{size} * a2 / game);
    }
  };
  MovieRect r{};
  axis(x1, x2, px, pw, gw, &r.left, &r.right);
  axis(y1, y2, py, ph, gh, &r.top, &r.bottom);
  return r;
}

void RelayoutMovie() {
  if (MovieRunState.deviceId == -1) return;
  const MovieState& m = SavedMovieState;
  const MovieRect r = ScaleMovieRect(m.x1, m.y1, m.x2, m.y2);
  MoveMovie(r.left, r.top, r.right, r.bottom);
}

void MoveMovie(int x1, int y1, int x2, int y2) {
  const std::lock_guard hold(MovieLock);
  if (MovieRunState.deviceId == -1) return;
  if (MovieRunState.method == kMovieMethodWmp) {
    if (IsWmpMoviePlaying() == 0) return;
    StoreWindowRect(x1, y1, x2, y2);
    std::copy(MovieRunState.rect, MovieRunState.rect + 4, wmp.rect);
    return;
  }
  if (IsDshowChannelPlaying(kMovieChannel) == 0) return;
  StoreWindowRect(x1, y1, x2, y2);
  PlaceMovieVideo();
}

void ClearMoviePlayCheckFile() {
  MemBlock block;
  const int size = ReadWholeFile(kMoviePlayCheckName, block, kBaseSlotSave, kKindSlotSaveData,
                                 "MoviePlayCheckFile");
  if (size < 0) return;
  std::int32_t value = 0;
  if (size >= 4 && block.data != nullptr) std::memcpy(&value, block.data, sizeof value);
  if (block.data != nullptr) MemFree(block);
  if (value == 0) DeleteFileInSlots(kMoviePlayCheckName, kBaseSlotSave, kKindSlotSaveData);
}

void WriteMoviePlayCheck(int value) {
  const std::int32_t word = value;
  WriteWholeFile(kMoviePlayCheckName, kBaseSlotSave, kKindSlotSaveData, &word, sizeof word);
}

void SetWmpVolume(int volume) {
  wmp.volume = std::clamp(volume, 0, 100);
  if (wmp.shown != 0) SetDshowChannelLayer(kMovieChannel, kLayerRequest, WmpLevel());
}

int WmpPlayerExists() { return wmp.exists; }

void CloseWmpMovie(int keep) {
  if (wmp.shown != 0) StopDshowChannelNow(kMovieChannel);
  wmp.shown = 0;
  if (keep == 0 || WmpKeepControl == 0) {
    wmp.exists = 0;
    std::fill(std::begin(wmp.rect), std::end(wmp.rect), -1);
  }
}

int IsWmpMoviePlaying() {
  return wmp.exists != 0 && wmp.shown != 0 && IsDshowChannelPlaying(kMovieChannel) != 0 ? 1 : 0;
}

void RepairLoadedMovieState() {
  MovieState& m = SavedMovieState;
  m.name[sizeof m.name - 1] = '\0';
  BoundMovieCorners(&m.x1, &m.y1, &m.x2, &m.y2);
}

void RestartLoopingMovie() {
  const MovieState m = SavedMovieState;
  if (m.name[0] == '\0' || m.loop != 1) return;
  PlayMovie(m.name, m.x1, m.y1, m.x2, m.y2, 1);
}

}  // namespace sf

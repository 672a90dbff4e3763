/*
 * Gives a test an X server of its own, runs a window manager and the program in it, sends pointer
 * and key events through XTest and reads the screen back as pixels. The constructor starts the
 * server and learns its display number; the connection opened there carries the later requests,
 * and the same number goes to the children in DISPLAY. Processes are started by one helper and
 * collected by another, and a process id that is not positive means nothing is there to stop.
 * Input goes out without waiting for the program to react, so a test acts and then polls with
 * WaitFor. The destructor takes things down in reverse: program, manager, connection, server, log
 * folder.
 */
#include "real_window/x_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

// After the test framework: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern char** environ;

namespace sf::test {

namespace {

// Starts args[0], looked up in PATH, with this process's environment overlaid by the entries in
// own. Returns the child's id, or -1 after recording a test failure. An empty outputPath leaves
// the child's output where the test's goes, and an empty folder keeps the current one.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& own,
            const std::string& outputPath, const std::string& folder) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    bool replaced = false;
    for (const std::string& value : own) {
      // Names are compared up to and including the "=", so an own entry DISPLAY=:5 replaces
      // DISPLAY=:0 but leaves DISPLAY_X=1 alone.
      replaced |= text.substr(0, text.find('=') + 1) == value.substr(0, value.find('=') + 1);
    }
    if (!replaced) env.emplace_back(text);
  }
  env.insert(env.end(), own.begin(), own.end());
  // These pointers go into the strings of env, so env must not grow or change from here until the
  // child is started.
  std::vector<char*> envp;
  for (std::string& value : env) envp.push_back(value.data());
  envp.push_back(nullptr);
  // The spawn call takes writable char pointers, and args is const, hence the copies; they must
  // outlive the call too.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outputPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions run in the order added: descriptor 2 becomes a copy of 1 after 1 is the file,
    // so both streams share one file and one write position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  // Added after the open, so a relative outputPath is still resolved against the test's own
  // folder.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so it is this value, not errno, that gets
  // described.
  if (error != 0) {
    ADD_FAILURE() << "cannot start " << args[0] << ": " << std::strerror(error);
    return -1;
  }
  return pid;
}

// The status of a child that ended within ms; nullopt-like -2 while it runs.
int Reap(pid_t pid, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    int status = 0;
    // A child can be collected once. After that its id is no longer a child and waitpid fails,
    // which is why callers reset their id when they get a status.
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    // A child ended by a signal has no exit code and gives -1, which stays distinct from the -2 of
    // one still running.
    if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (ended < 0) return -1;
    // The time is checked after the look at the child, so ms of 0 makes exactly one look without
    // sleeping.
    if (std::chrono::steady_clock::now() >= end) return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Reads the UTF-8 title a window sets through _NET_WM_NAME. A window that lacks it gives an empty
// string, which ListWindows takes as the sign of a frame.
std::string TitleOf(Display* display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  // The length is in units of four bytes, so up to 4096 bytes of title are read. A window without
  // the property still gives Success, hence the separate test of data.
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return title;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Pictures of different size count as wholly different: a 56 x 110 picture against an empty one
// gives 6160.
int XPicture::DifferingPixels(const XPicture& other) const {
  if (width != other.width || height != other.height) return width * height;
  int count = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) count += pixels[i] != other.pixels[i];
  return count;
}

// The tolerance holds for each channel by itself. For 0xFFFFC8 with 24, red and green must be at
// least 231 and blue between 176 and 224.
int XPicture::CountColour(std::uint32_t rgb, int tolerance) const {
  int count = 0;
  for (std::uint32_t p : pixels) {
    bool near = true;
    for (int shift : {0, 8, 16}) {
      near &= std::abs(static_cast<int>((p >> shift) & 0xFF) -
                       static_cast<int>((rgb >> shift) & 0xFF)) <= tolerance;
    }
    count += near;
  }
  return count;
}

// Writes a binary PPM: a text header, then three bytes a pixel in the order red, green, blue. The
// casts keep the low eight bits of each shifted value.
void XPicture::Save(const std::string& path) const {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (std::uint32_t p : pixels) {
    const char rgb[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8),
                         static_cast<char>(p)};
    out.write(rgb, 3);
  }
}

XSession::XSession(int width, int height) {
  std::string folder = (std::filesystem::temp_directory_path() / "sunfable-x-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so folder holds the real name afterwards. If it
  // fails, logFolder_ stays empty and the server's output is dropped.
  if (mkdtemp(folder.data()) != nullptr) logFolder_ = folder;
  // A plain pipe is inherited by the child, so the server can write to fds[1] under the same
  // number it is given on its command line.
  int fds[2];
  if (pipe(fds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  server_ = Spawn(
      {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
      {}, logFolder_.empty() ? "/dev/null" : logFolder_ + "/xvfb.txt", "");
  // The server must hold the last write end: if it dies early, read then sees the end of the pipe
  // at once instead of poll running out its time.
  close(fds[1]);
  // The server writes the display number it took once it listens.
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  // The number comes as digits and a newline, read byte by byte: "1", "2", newline gives 12. The
  // ten seconds count anew for each byte.
  while (server_ > 0 && poll(&wait, 1, 10000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) return;
  number_ = std::atoi(number.c_str());
  display_ = XOpenDisplay(DisplayName().c_str());
}

XSession::~XSession() {
  if (program_ > 0) StopProgram();
  if (manager_ > 0) {
    kill(manager_, SIGTERM);
    Reap(manager_, 5000);
  }
  // Closed while the server still runs, because Xlib ends the whole process when it finds its
  // connection broken.
  if (display_ != nullptr) XCloseDisplay(display_);
  if (server_ > 0) {
    kill(server_, SIGTERM);
    // The server gets five seconds to end by itself, which lets it remove its lock and socket,
    // before it is killed.
    if (Reap(server_, 5000) == -2) {
      kill(server_, SIGKILL);
      Reap(server_, 5000);
    }
  }
  if (!logFolder_.empty()) {
    // The overload with an error code does not throw, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(logFolder_, ignored);
  }
}

std::string XSession::ServerOutput() const {
  return "Xvfb wrote: " + ReadWhole(logFolder_ + "/xvfb.txt");
}

std::string XSession::ManagerOutput() const {
  return "evilwm wrote: " + ReadWhole(logFolder_ + "/evilwm.txt");
}

bool XSession::StartWindowManager() {
  if (display_ == nullptr) return false;
  // Its default font comes with the 75 and 100 dpi X fonts; "fixed" comes with the base fonts
  // the install script gives.
  manager_ = Spawn({"evilwm", "-fn", "fixed"}, {"DISPLAY=" + DisplayName()},
                   logFolder_.empty() ? "/dev/null" : logFolder_ + "/evilwm.txt", "");
  if (manager_ <= 0) return false;
  // Running, it owns the root window's redirections: another client cannot select them.
  return WaitFor(
      [&] {
        XWindowAttributes root;
        // Zero milliseconds makes this a plain look at whether the manager still runs. The event
        // masks of the root are those of all clients together, so the manager's selection is
        // visible from this connection.
        return Reap(manager_, 0) == -2 &&
               XGetWindowAttributes(display_, DefaultRootWindow(display_), &root) != 0 &&
               (root.all_event_masks & SubstructureRedirectMask) != 0;
      },
      10000);
}

// Runs the program in a "run" folder inside the game's folder, so its settings there outlast one
// start and the next start with the same game finds them. The output file is emptied at each
// start.
bool XSession::StartProgram(const GameFolder& game, const std::vector<std::string>& switches,
                            const std::vector<std::string>& environment) {
  const std::string run = game.PathOf("run");
  for (const char* folder : {"config", "data", "runtime", "tmp"}) {
    std::filesystem::create_directories(run + "/" + folder);
  }
  // The XDG rules want the runtime folder open to its owner alone; this replaces the permissions
  // it was created with.
  std::filesystem::permissions(run + "/runtime", std::filesystem::perms::owner_all);
  outputPath_ = run + "/output.txt";
  std::vector<std::string> own = {
      "DISPLAY=" + DisplayName(),
      "SUNFABLE_BACKEND=sdl",
      "SUNFABLE_REGISTRY=temporary",
      "XDG_CONFIG_HOME=" + run + "/config",
      "XDG_DATA_HOME=" + run + "/data",
      "XDG_RUNTIME_DIR=" + run + "/runtime",
      "TMPDIR=" + run + "/tmp",
      "SDL_AUDIODRIVER=dummy",
      // The X and driver libraries keep blocks the leak check cannot name.
      "ASAN_OPTIONS=detect_leaks=0",
  };
  // The test's own entries take the place of these.
  for (const std::string& entry : environment) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    // The name keeps its "=", so an entry takes out just the one with exactly that name before it
    // is added, and the child never sees two values for it.
    std::erase_if(own, [&](const std::string& value) { return value.starts_with(name); });
    own.push_back(entry);
  }
  std::vector<std::string> args = {SUNFABLE_PROGRAM};
  args.insert(args.end(), switches.begin(), switches.end());
  args.push_back(game.Path());
  program_ = Spawn(args, own, outputPath_, run);
  return program_ > 0;
}

// Not a pure query: when the program has ended, this collects it and drops its exit code, and a
// later WaitForExit returns -1.
bool XSession::ProgramRunning() {
  if (program_ <= 0) return false;
  const int status = Reap(program_, 0);
  if (status == -2) return true;
  program_ = -1;
  return false;
}

// Returns the exit code of a program that ends by itself within 20 seconds of SIGTERM. It is -1
// when none runs, when a signal ended it, or when it had to be killed.
int XSession::StopProgram() {
  if (program_ <= 0) return -1;
  kill(program_, SIGTERM);
  int status = Reap(program_, 20000);
  if (status == -2) {
    kill(program_, SIGKILL);
    Reap(program_, 5000);
    status = -1;
  }
  program_ = -1;
  return status;
}

int XSession::WaitForExit(int ms) {
  if (program_ <= 0) return -1;
  const int status = Reap(program_, ms);
  // On a timeout program_ is kept, so the program can still be waited for again or stopped.
  if (status == -2) return -1;
  program_ = -1;
  return status;
}

std::string XSession::ProgramOutput() const { return ReadWhole(outputPath_); }

namespace {

// A window that goes away while it is looked at fails its requests and is left out, where Xlib's
// own handler would end the test program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::vector<XWindowInfo> XSession::Windows() {
  // Xlib's error handler serves the whole process. Syncing first lets errors of earlier requests
  // reach the previous handler instead of being swallowed.
  XSync(display_, False);
  const XErrorHandler previous = XSetErrorHandler(IgnoreXError);
  std::vector<XWindowInfo> found = ListWindows();
  // Errors arrive later than the requests that caused them; this brings them in before the
  // previous handler returns.
  XSync(display_, False);
  XSetErrorHandler(previous);
  return found;
}

// Lists the viewable children of the root, with a titled client standing in for its frame. Call it
// through Windows, which puts the lenient error handler in place.
std::vector<XWindowInfo> XSession::ListWindows() {
  std::vector<XWindowInfo> found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0) {
    return found;
  }
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display_, children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable) {
      continue;
    }
    Window window = children[i];
    std::string title = TitleOf(display_, window);
    if (title.empty()) {
      // A frame: its client is the titled window inside.
      Window frameRoot = 0, frameParent = 0;
      Window* inside = nullptr;
      unsigned insideCount = 0;
      if (XQueryTree(display_, window, &frameRoot, &frameParent, &inside, &insideCount) != 0) {
        // Looks one level down and stops at the first titled child. If none has a title, the outer
        // window is listed with an empty one.
        for (unsigned k = 0; k < insideCount && title.empty(); ++k) {
          title = TitleOf(display_, inside[k]);
          if (!title.empty()) window = inside[k];
        }
        if (inside != nullptr) XFree(inside);
      }
      // The attributes read so far are the frame's; the size reported has to be the client's. A
      // client that has gone meanwhile is skipped.
      if (window != children[i] && XGetWindowAttributes(display_, window, &attributes) == 0) {
        continue;
      }
    }
    XWindowInfo info;
    info.id = window;
    Window child = 0;
    // A window's own x and y are relative to its parent, so the corner is translated to the root:
    // a client at 1,1 in a frame at 100,50 gives 101,51.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &info.x, &info.y,
                          &child);
    info.width = attributes.width;
    info.height = attributes.height;
    info.title = std::move(title);
    found.push_back(info);
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Takes the first listed window whose title contains titlePart. On a timeout *found is left as it
// was.
bool XSession::WaitForWindow(const std::string& titlePart, int ms, XWindowInfo* found) {
  return WaitFor(
      [&] {
        for (const XWindowInfo& window : Windows()) {
          if (window.title.find(titlePart) != std::string::npos) {
            *found = window;
            return true;
          }
        }
        return false;
      },
      ms);
}

void XSession::Focus(const XWindowInfo& window) {
  // The window must be viewable by now, or the server refuses the focus with an error.
  XSetInputFocus(display_, window.id, RevertToParent, CurrentTime);
  XSync(display_, False);
  Sleep(50);
}

// Asks the program to close the window, with the message a window manager sends for its close
// button, so the program's own closing code runs.
void XSession::Close(const XWindowInfo& window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window.id;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window.id, False, NoEventMask, &event);
  XSync(display_, False);
}

// Reads from the root window, so the picture shows what is on the screen, including windows lying
// over others. The rectangle must lie within the screen, because the server refuses one that
// reaches past it.
XPicture XSession::Grab(int x, int y, int width, int height) {
  XPicture picture;
  XImage* image =
      XGetImage(display_, DefaultRootWindow(display_), x, y, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      picture.pixels[static_cast<std::size_t>(row) * width + column] =
          XGetPixel(image, column, row) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return picture;
}

void XSession::MoveTo(int x, int y) {
  // Screen -1 means the one the pointer is on; x and y are root coordinates, not relative to a
  // window.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
  Sleep(30);
}

// The button stays down until Release, so moves in between make a drag.
void XSession::Press(int button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XSync(display_, False);
}

void XSession::Release(int button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XSync(display_, False);
}

void XSession::Click(int button, int holdMs) {
  Press(button);
  Sleep(holdMs);
  Release(button);
  Sleep(30);
}

void XSession::ClickAt(int x, int y, int button, int holdMs) {
  // Move and press go out together, with no pause between them as there would be with MoveTo and
  // Click.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XSync(display_, False);
  Sleep(holdMs);
  Release(button);
  Sleep(30);
}

// Modifiers go down before the key and come up after it in reverse order, so the key is pressed
// and released with them held. A long holdMs can bring the server's key repeat.
void XSession::KeyCode(unsigned keycode, const std::vector<unsigned long>& held, int holdMs) {
  for (unsigned long modifier : held) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), True, CurrentTime);
  }
  XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
  XSync(display_, False);
  Sleep(holdMs);
  XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, *modifier), False, CurrentTime);
  }
  XSync(display_, False);
  Sleep(30);
}

void XSession::Key(unsigned long keysym, const std::vector<unsigned long>& held, int holdMs) {
  KeyCode(XKeysymToKeycode(display_, keysym), held, holdMs);
}

void XSession::Type(const std::string& utf8) {
  // A keycode without symbols carries each character in turn, as its Unicode keysym.
  int low = 0, high = 0, perCode = 0;
  XDisplayKeycodes(display_, &low, &high);
  KeySym* map = XGetKeyboardMapping(display_, low, high - low + 1, &perCode);
  int spare = 0;
  // Searches from the highest keycode down for one with no symbol in any of its columns, so no
  // real key loses its meaning. Zero is never a valid keycode and stands for none found.
  for (int code = high; code >= low && spare == 0; --code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) empty &= map[(code - low) * perCode + i] == NoSymbol;
    if (empty) spare = code;
  }
  XFree(map);
  // A failed assertion returns from this method alone; the calling test goes on.
  ASSERT_NE(spare, 0) << "no free keycode to type with";
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length and its low bits start the code point; the text must be
    // well-formed UTF-8. For E3 81 82 the length is 3, the lead leaves 3, and the next bytes make
    // 0xC1 and then 0x3042.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    unsigned long codepoint = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) codepoint = (codepoint << 6) | (utf8[i + k] & 0x3F);
    i += length;
    // Latin-1 characters are their own keysyms; higher ones have 0x01000000 added, so 0x3042
    // becomes 0x01003042.
    KeySym sym = codepoint < 0x100 ? codepoint : 0x01000000 | codepoint;
    // The same symbol stands in the plain and the shifted column, so the character does not depend
    // on Shift.
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(display_, spare, 2, both, 1);
    XSync(display_, False);
    // The client reads the new mapping before the key comes.
    Sleep(60);
    KeyCode(spare, {}, 30);
  }
  // Empties the keycode again, so the next call finds it free.
  KeySym none[2] = {NoSymbol, NoSymbol};
  XChangeKeyboardMapping(display_, spare, 2, none, 1);
  XSync(display_, False);
}

bool XSession::WaitFor(const std::function<bool()>& condition, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    // The condition is tried before the clock is looked at, so it runs at least once even with ms
    // of 0. Its own running time can carry the wait past ms.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    Sleep(25);
  }
}

void XSession::Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace sf::test

/*
 * Gives the engine its file operations under game paths, which are Shift-JIS, accept both slashes
 * and ignore ASCII case. ResolvePath turns such a path into a native UTF-8 one, and the public
 * functions then work on that result with plain system calls. File wraps one descriptor and serves
 * the whole-file helpers, while atomic writes go through a temporary file beside the target.
 * Shared state is the disk flush switch, the counters for temporary names and the native folder
 * behind "//game", which GamePathOfFolder sets before paths below it can resolve.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/native_files.h"
#include "platform/text_encoding.h"

namespace sf::platform {
namespace {

constexpr int64_t kUnixEpochTicks = 116444736000000000;  // 1601-01-01 to 1970-01-01
constexpr int64_t kTicksPerSecond = 10000000;

// Nanoseconds are cut to whole 100 ns ticks (250 ns adds 2), and times before 1601 become 0
// because a FileTime has no sign.
FileTime ToFileTime(int64_t seconds, uint32_t nanoseconds) {
  int64_t ticks = kUnixEpochTicks + seconds * kTicksPerSecond + nanoseconds / 100;
  return ticks > 0 ? static_cast<FileTime>(ticks) : 0;
}

struct timespec ToTimespec(FileTime time) {
  int64_t ticks = static_cast<int64_t>(time) - kUnixEpochTicks;
  // Rounds down so that tv_nsec is never negative, which utimensat would refuse: -1 tick is second
  // -1 and 999999900 ns.
  int64_t seconds =
      ticks >= 0 ? ticks / kTicksPerSecond : (ticks - kTicksPerSecond + 1) / kTicksPerSecond;
  struct timespec result {};
  result.tv_sec = static_cast<time_t>(seconds);
  result.tv_nsec = static_cast<long>((ticks - seconds * kTicksPerSecond) * 100);
  return result;
}

// lstat looks at the entry itself, so a link whose target is gone still counts as existing.
bool EntryExists(const std::string& nativePath) {
  struct stat st {};
  return lstat(nativePath.c_str(), &st) == 0;
}

// Follows links, so a link to a file is a file and a dangling one is nothing.
PathKind NativeKind(const std::string& nativePath) {
  struct stat st {};
  if (nativePath.empty() || stat(nativePath.c_str(), &st) != 0) return PathKind::kNone;
  // A pipe, socket or device under a game's file name is no file of the game.
  if (S_ISDIR(st.st_mode)) return PathKind::kFolder;
  return S_ISREG(st.st_mode) ? PathKind::kFile : PathKind::kNone;
}

// An empty folder adds no slash, which keeps relative paths relative; "/" does not get a second
// one.
std::string Join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

// "a.dat" gives ".", "/a.dat" gives "/" and "/x/a.dat" gives "/x", so the result can always be
// opened as a folder.
std::string FolderOf(const std::string& nativePath) {
  size_t slash = nativePath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : nativePath.substr(0, slash);
}

// The entry of the folder whose name equals name ignoring case; the first in byte order when
// several do, so the choice does not depend on the order the folder lists them in.
std::string FindIgnoringCase(const std::string& folder, std::string_view name) {
  // A relative path starts with an empty folder, which means the current one. A folder that cannot
  // be read finds nothing, just like one without a match.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (const dirent* entry = readdir(dir)) {
    std::string_view candidate = entry->d_name;
    if (CompareIgnoringAsciiCase(candidate, name) == 0 && (found.empty() || candidate < found)) {
      found = candidate;
    }
  }
  closedir(dir);
  return found;
}

// Relaxed order is enough, as no other data depends on the switch.
std::atomic<bool> diskFlushes{true};

// With flushes switched off this reports success, so callers need no case of their own.
bool FlushToDisk(int fd) { return !diskFlushes.load(std::memory_order_relaxed) || fsync(fd) == 0; }

// A rename changes the folder, not the file, so syncing the file alone does not make the new name
// last through a power cut.
void SyncFolder(const std::string& folder) {
  if (!diskFlushes.load(std::memory_order_relaxed)) return;
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot sync a folder; the rename has happened either way.
  fsync(fd);
  close(fd);
}

// A short hidden name in the same folder, so a rename onto the target stays in one file system
// and a long target name cannot make it too long.
std::string TempNameBeside(const std::string& nativePath) {
  // The process id separates running programs and the atomic counter separates threads and calls
  // within one.
  static std::atomic<unsigned> counter{0};
  return FolderOf(nativePath) + "/.sunfable-" + std::to_string(getpid()) + "-" +
         std::to_string(counter++) + ".tmp";
}

// write may take fewer bytes than asked, so the loop goes on with the rest; size 0 succeeds
// without a call.
bool WriteAll(int fd, const void* data, size_t size) {
  auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Reads until capacity or the end of the file; readSome is read or pread at a moving offset.
template <typename ReadSome>
int64_t ReadFully(void* buffer, size_t capacity, ReadSome readSome) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t total = 0;
  while (total < capacity) {
    ssize_t got = readSome(bytes + total, capacity - total, total);
    if (got < 0 && errno == EINTR) continue;
    // An error after some bytes still delivers those bytes; -1 means that nothing was read at all.
    if (got < 0) return total > 0 ? static_cast<int64_t>(total) : -1;
    if (got == 0) break;
    total += static_cast<size_t>(got);
  }
  return static_cast<int64_t>(total);
}

// On an existing file kCreate empties it, kOpenAlways keeps its content and kCreateNew fails.
// kAppend is write-only, so Read fails on it.
int OpenFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::kRead:
      return O_RDONLY;
    case OpenMode::kReadWrite:
      return O_RDWR;
    case OpenMode::kCreate:
      return O_RDWR | O_CREAT | O_TRUNC;
    case OpenMode::kCreateNew:
      return O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
    case OpenMode::kOpenAlways:
      return O_RDWR | O_CREAT;
    case OpenMode::kAppend:
      return O_WRONLY | O_CREAT | O_APPEND;
  }
  return O_RDONLY;
}

// Counts the lead byte and the continuation bytes (10xxxxxx) after it: C3 A9 gives 2. The result
// is at least 1 even for malformed text, so the matching loop always moves on.
size_t Utf8CharLength(std::string_view text, size_t at) {
  size_t length = 1;
  while (at + length < text.size() &&
         (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

// Wildcard match over UTF-8 by characters; "*" backtracks to the latest star only, which is
// enough for a pattern without character classes.
bool MatchUtf8(std::string_view name, std::string_view pattern) {
  size_t n = 0;
  size_t p = 0;
  size_t starP = std::string_view::npos;
  size_t starN = 0;
  while (n < name.size()) {
    // Tested before the literal comparison, so the star first stands for no characters and grows
    // only on a mismatch.
    if (p < pattern.size() && pattern[p] == '*') {
      starP = ++p;
      starN = n;
      continue;
    }
    if (p < pattern.size()) {
      size_t nameLength = Utf8CharLength(name, n);
      size_t patternLength = Utf8CharLength(pattern, p);
      if (pattern[p] == '?' || CompareIgnoringAsciiCase(name.substr(n, nameLength),
                                                        pattern.substr(p, patternLength)) == 0) {
        n += nameLength;
        p += patternLength;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    // Lets the latest star take one more character and retries from there. For "save10.dat" and
    // "*0.dat" starN goes from 0 to 5, where "0.dat" matches to the end.
    starN += Utf8CharLength(name, starN);
    n = starN;
    p = starP;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Only stars may be left over: "a" matches "a*" but not "a?".
  return p == pattern.size();
}

// The game path of the folder that GamePathOfFolder could not name in Shift-JIS, and that folder.
constexpr std::string_view kGameRoot = "//game";
// Empty until GamePathOfFolder needs it; until then "//game" is a path like any other. No lock
// guards it, so it has to be set before other threads resolve paths.
std::string gameRootNative;

// Folder paths up to this length are given to the engine as they are; longer ones leave too little
// of its 512-byte paths for what it builds below them.
constexpr size_t kLongestPlainFolder = 256;

// The character after the prefix must be a separator or the end, so "//gamedata" is not taken for
// the root.
bool UnderGameRoot(std::string_view path) {
  return !gameRootNative.empty() && path.starts_with(kGameRoot) &&
         (path.size() == kGameRoot.size() || path[kGameRoot.size()] == '/' ||
          path[kGameRoot.size()] == '\\');
}

}  // namespace

std::string GamePathOfFolder(const std::string& nativeFolder) {
  const std::string sjis = Utf8ToSjis(nativeFolder);
  if (sjis.size() <= kLongestPlainFolder && SjisHoldsExactly(nativeFolder) &&
      !sjis.starts_with(kGameRoot)) {
    return sjis;
  }
  // Trailing slashes go, since what ResolvePath appends starts with its own separator. A later
  // call that gets here replaces the folder, and older "//game" paths then lead to the new one.
  gameRootNative = nativeFolder;
  while (gameRootNative.size() > 1 && gameRootNative.ends_with('/')) gameRootNative.pop_back();
  return std::string(kGameRoot);
}

std::string ResolvePath(std::string_view path) {
  const bool underRoot = UnderGameRoot(path);
  std::string utf8 = SjisToUtf8(underRoot ? path.substr(kGameRoot.size()) : path);
  // Comes after the conversion because the second byte of a Shift-JIS character can be 0x5C, the
  // backslash. It comes before the root is put in front, so a backslash in the native folder's
  // name survives.
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  // Below the game root: the folder's own bytes, exactly, then the rest as any game path.
  if (underRoot) utf8 = gameRootNative + utf8;
  // These views point into utf8, which must not change from here on.
  std::vector<std::string_view> components;
  for (size_t start = 0; start <= utf8.size();) {
    size_t end = std::min(utf8.find('/', start), utf8.size());
    std::string_view component(utf8.data() + start, end - start);
    // Doubled slashes and "." drop out, while ".." stays for the file system to follow.
    if (!component.empty() && component != ".") components.push_back(component);
    start = end + 1;
  }
  // "." and "./" lose all their components but still mean the current folder. An empty path stays
  // empty, which callers treat as a failure.
  if (components.empty() && !utf8.empty() && utf8[0] != '/') return ".";
  std::string root = !utf8.empty() && utf8[0] == '/' ? "/" : "";
  std::string exact = root;
  for (std::string_view component : components) exact = Join(exact, component);
  // The spelling as given wins over other cases, and the usual hit costs one lstat instead of
  // reading folders.
  if (exact.empty() || EntryExists(exact)) return exact;

  std::string resolved = root;
  bool missing = false;
  for (std::string_view component : components) {
    // Once a component has no match, the rest is appended as written without more lookups. With a
    // folder "data", "DATA/New.dat" becomes "data/New.dat", so a new file lands in the existing
    // folder.
    if (!missing && !EntryExists(Join(resolved, component))) {
      std::string match = FindIgnoringCase(resolved, component);
      missing = match.empty();
      if (!missing) {
        resolved = Join(resolved, match);
        continue;
      }
    }
    resolved = Join(resolved, component);
  }
  return resolved;
}

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means that the buffer is too short and is worth a larger try; other errors give an
    // empty path.
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  return Utf8ToSjis(buffer.data());
}

std::string UserDataFolder() {
  const char* dataHome = getenv("XDG_DATA_HOME");
  // Only an absolute value counts; a relative one falls through to HOME. Nothing is created here,
  // and without either variable the result is empty.
  if (dataHome != nullptr && dataHome[0] == '/')
    return Utf8ToSjis(std::string(dataHome) + "/sunfable");
  const char* home = getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return Utf8ToSjis(std::string(home) + "/.local/share/sunfable");
  }
  return {};
}

PathKind GetPathKind(std::string_view path) { return NativeKind(ResolvePath(path)); }

bool ResolveLink(std::string_view path, std::string* targetSjis) {
  const std::string native = ResolvePath(path);
  struct stat info;
  if (lstat(native.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return false;
  char* target = realpath(native.c_str(), nullptr);
  // realpath needs the target to exist, so a dangling link returns false and leaves *targetSjis as
  // it was.
  if (target == nullptr) return false;
  *targetSjis = Utf8ToSjis(target);
  std::free(target);
  return true;
}

std::string AbsoluteGamePath(std::string_view path) {
  char* absolute = path.empty() ? nullptr : realpath(ResolvePath(path).c_str(), nullptr);
  if (absolute == nullptr) return std::string(path);
  const std::string native = absolute;
  std::free(absolute);
  // A name that Shift-JIS cannot hold exactly would not lead back to the file, so the path is then
  // returned as it came, as it is for a missing file.
  return SjisHoldsExactly(native) ? Utf8ToSjis(native) : std::string(path);
}

bool GetFileInfo(std::string_view path, FileInfo* info) {
  std::string native = ResolvePath(path);
  struct statx sx {};
  if (native.empty() ||
      statx(AT_FDCWD, native.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
    return false;
  }
  info->kind = S_ISDIR(sx.stx_mode) ? PathKind::kFolder : PathKind::kFile;
  info->size = sx.stx_size;
  info->lastAccess = ToFileTime(sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec);
  info->lastWrite = ToFileTime(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
  // statx leaves this bit out when the file system has no creation time; the last write then
  // stands in.
  info->creation = (sx.stx_mask & STATX_BTIME) != 0
                       ? ToFileTime(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec)
                       : info->lastWrite;
  return true;
}

bool SetFileTimes(std::string_view path, const FileTime* lastAccess, const FileTime* lastWrite) {
  std::string native = ResolvePath(path);
  struct timespec times[2]{};
  // UTIME_OMIT leaves a time as it is, so a null argument changes nothing on its side.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (lastAccess != nullptr) times[0] = ToTimespec(*lastAccess);
  if (lastWrite != nullptr) times[1] = ToTimespec(*lastWrite);
  return !native.empty() && utimensat(AT_FDCWD, native.c_str(), times, 0) == 0;
}

// The source is left closed, so one descriptor never has two owners that close it.
File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  // Without this test, assigning a file to itself would close its own descriptor.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool File::Open(std::string_view path, OpenMode mode) {
  return OpenNative(ResolvePath(path), mode);
}

bool File::OpenNative(const std::string& nativePath, OpenMode mode) {
  // A reused File lets go of its earlier file first, and stays closed when the new open fails.
  Close();
  if (nativePath.empty()) return false;
  // Opened without blocking, so that a pipe under the name cannot hold the program; only a
  // regular file is kept, and then blocks as files do.
  fd_ = open(nativePath.c_str(), OpenFlags(mode) | O_NONBLOCK | O_CLOEXEC, 0666);
  struct stat st {};
  if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) ||
                   fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0)) {
    Close();
  }
  return fd_ >= 0;
}

// A closed file is left unwritten, so closing the closed files of untouched records touches no
// page of theirs.
void File::Close() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
}

// Reads from the current position and moves it; a count below capacity normally means the end of
// the file.
int64_t File::Read(void* buffer, size_t capacity) {
  if (fd_ < 0) return -1;
  return ReadFully(buffer, capacity,
                   [this](void* at, size_t count, size_t) { return read(fd_, at, count); });
}

int64_t File::ReadAt(int64_t offset, void* buffer, size_t capacity) {
  if (fd_ < 0 || offset < 0) return -1;
  return ReadFully(buffer, capacity, [this, offset](void* at, size_t count, size_t done) {
    // pread leaves the file position alone, so ReadAt can be mixed with Read and Seek. done is
    // what earlier rounds have read, so a short read continues behind it.
    return pread(fd_, at, count, static_cast<off_t>(offset + static_cast<int64_t>(done)));
  });
}

bool File::Write(const void* data, size_t size) { return fd_ >= 0 && WriteAll(fd_, data, size); }

int64_t File::Seek(int64_t offset, SeekFrom from) {
  if (fd_ < 0) return -1;
  int whence = from == SeekFrom::kBegin     ? SEEK_SET
               : from == SeekFrom::kCurrent ? SEEK_CUR
                                            : SEEK_END;
  return lseek(fd_, static_cast<off_t>(offset), whence);
}

int64_t File::Size() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool File::Sync() { return fd_ >= 0 && FlushToDisk(fd_); }

bool ReadWholeNativeFile(const std::string& nativePath, std::vector<uint8_t>* data) {
  data->clear();
  File file;
  if (!file.OpenNative(nativePath, OpenMode::kRead)) return false;
  int64_t size = file.Size();
  if (size < 0) return false;
  data->resize(static_cast<size_t>(size));
  int64_t got = file.Read(data->data(), data->size());
  if (got < 0) return false;
  // The file may have shrunk since its size was taken, so the buffer is cut to what was really
  // read.
  data->resize(static_cast<size_t>(got));
  return true;
}

bool ReadWholeFile(std::string_view path, std::vector<uint8_t>* data) {
  return ReadWholeNativeFile(ResolvePath(path), data);
}

int64_t ReadFileRange(std::string_view path, int64_t offset, int64_t size,
                      std::vector<uint8_t>* data) {
  data->clear();
  File file(path, OpenMode::kRead);
  int64_t fileSize = file.Size();
  if (fileSize < 0 || offset < 0) return -1;
  // Never more than the file holds, so a size from bad data cannot ask for a huge buffer.
  int64_t available = std::max<int64_t>(0, fileSize - offset);
  // A negative size means up to the end. For a 100-byte file, offset 90 and size 50 read 10 bytes;
  // an offset past the end reads 0 and is no error.
  int64_t wanted = size < 0 ? available : std::min(size, available);
  data->resize(static_cast<size_t>(wanted));
  int64_t got = file.ReadAt(offset, data->data(), data->size());
  data->resize(got > 0 ? static_cast<size_t>(got) : 0);
  return got;
}

bool WriteWholeFile(std::string_view path, const void* data, size_t size) {
  // Empties the file before writing, so a failed write leaves it short; WriteFileAtomic keeps the
  // old content in that case.
  File file(path, OpenMode::kCreate);
  return file.Write(data, size);
}

bool AppendToFile(std::string_view path, const void* data, size_t size) {
  File file(path, OpenMode::kAppend);
  return file.Write(data, size);
}

bool WriteNativeFileAtomic(const std::string& nativePath, const void* data, size_t size) {
  if (nativePath.empty()) return false;
  std::string temp = TempNameBeside(nativePath);
  // O_EXCL refuses a name that already exists, so a leftover temporary file is never written into.
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat old {};
  // The rename puts the new file in place of the old one, rights included, so the old rights are
  // copied over first.
  if (stat(nativePath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
  // The data must be on disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  bool ok = WriteAll(fd, data, size) && FlushToDisk(fd);
  // close stands first so that it runs even after a failed write, and its own error counts as
  // well.
  ok = close(fd) == 0 && ok;
  if (ok && rename(temp.c_str(), nativePath.c_str()) == 0) {
    SyncFolder(FolderOf(nativePath));
    return true;
  }
  // Reached after a failed write or a failed rename; the target still has its old content.
  unlink(temp.c_str());
  return false;
}

bool WriteFileAtomic(std::string_view path, const void* data, size_t size) {
  return WriteNativeFileAtomic(ResolvePath(path), data, size);
}

bool ReplaceFile(std::string_view from, std::string_view to) {
  std::string source = ResolvePath(from);
  std::string target = ResolvePath(to);
  // rename replaces an existing target in one step, but it works only within one file system.
  if (source.empty() || target.empty() || rename(source.c_str(), target.c_str()) != 0) return false;
  SyncFolder(FolderOf(target));
  return true;
}

void SetDiskFlushes(bool on) { diskFlushes.store(on, std::memory_order_relaxed); }

bool MovePath(std::string_view from, std::string_view to) {
  std::string source = ResolvePath(from);
  std::string target = ResolvePath(to);
  // rename would silently replace an existing target, so it is refused beforehand.
  if (!EntryExists(source) || target.empty() || EntryExists(target)) return false;
  return rename(source.c_str(), target.c_str()) == 0;
}

bool ExchangeFiles(std::string_view first, std::string_view second) {
  std::string a = ResolvePath(first);
  std::string b = ResolvePath(second);
  if (a.empty() || b.empty() || a == b ||
      renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0) {
    return false;
  }
  SyncFolder(FolderOf(a));
  SyncFolder(FolderOf(b));
  return true;
}

bool SwapFiles(std::string_view first, std::string_view second) {
  std::string a = ResolvePath(first);
  std::string b = ResolvePath(second);
  if (NativeKind(a) != PathKind::kFile || NativeKind(b) != PathKind::kFile || a == b) return false;
  if (ExchangeFiles(a, b)) return true;
  // Without the exchange, three renames do the swap: a to temp, b to a, temp to b. When one fails,
  // those already done are undone in reverse order, so both files return to their names.
  std::string temp = TempNameBeside(a);
  if (rename(a.c_str(), temp.c_str()) != 0) return false;
  if (rename(b.c_str(), a.c_str()) != 0) {
    rename(temp.c_str(), a.c_str());
    return false;
  }
  if (rename(temp.c_str(), b.c_str()) != 0) {
    rename(a.c_str(), b.c_str());
    rename(temp.c_str(), a.c_str());
    return false;
  }
  SyncFolder(FolderOf(a));
  SyncFolder(FolderOf(b));
  return true;
}

bool DeleteFile(std::string_view path) {
  std::string native = ResolvePath(path);
  // unlink removes a link itself, not the file it leads to, and refuses folders.
  return !native.empty() && unlink(native.c_str()) == 0;
}

bool DeleteFolder(std::string_view path) {
  std::string native = ResolvePath(path);
  // rmdir takes only an empty folder, so content is never deleted along with it.
  return !native.empty() && rmdir(native.c_str()) == 0;
}

bool CreateFolder(std::string_view path) {
  std::string native = ResolvePath(path);
  return !native.empty() && mkdir(native.c_str(), 0777) == 0;
}

bool CreateNativeFolders(const std::string& nativePath) {
  // Starts at 1 to pass over the root's slash: "/a/b/c" makes "/a", then "/a/b", and the last part
  // after the loop.
  for (size_t slash = nativePath.find('/', 1); slash != std::string::npos;
       slash = nativePath.find('/', slash + 1)) {
    mkdir(nativePath.substr(0, slash).c_str(), 0777);
  }
  mkdir(nativePath.c_str(), 0777);
  // mkdir also fails for folders that exist already, so its results are ignored and this final
  // look decides.
  return NativeKind(nativePath) == PathKind::kFolder;
}

bool CreateFolders(std::string_view path) { return CreateNativeFolders(ResolvePath(path)); }

bool CanCreateFileIn(std::string_view folder) {
  static std::atomic<unsigned> counter{0};
  const std::string native = ResolvePath(folder);
  // Creates a real file instead of reading the rights, which would not show a read-only mount.
  // Only a name already in use is worth another try; any other error answers at once.
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string probe = Join(native, ".sunfable-write-test-" + std::to_string(getpid()) +
                                               "-" + std::to_string(counter++));
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      unlink(probe.c_str());
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // Matched as UTF-8 so that "?" stands for one character, whether Shift-JIS stores it in one byte
  // or two.
  return MatchUtf8(SjisToUtf8(name), SjisToUtf8(pattern));
}

std::vector<FolderEntry> ListFolder(std::string_view folder, std::string_view pattern) {
  std::string native = ResolvePath(folder);
  std::string utf8Pattern = SjisToUtf8(pattern);
  DIR* dir = native.empty() ? nullptr : opendir(native.c_str());
  if (dir == nullptr) return {};
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != ".." && MatchUtf8(name, utf8Pattern)) names.emplace_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    int order = CompareIgnoringAsciiCase(a, b);
    // Names that differ only in case fall back to byte order, so the list does not depend on the
    // order in which the folder returns them.
    return order != 0 ? order < 0 : a < b;
  });
  std::vector<FolderEntry> entries;
  entries.reserve(names.size());
  for (const std::string& name : names) {
    // The kind is looked up under the native name, since the Shift-JIS one may not hold it
    // exactly. A dangling link or a pipe is still listed, as kNone.
    entries.push_back({Utf8ToSjis(name), NativeKind(Join(native, name))});
  }
  return entries;
}

}  // namespace sf::platform

// Files and folders named by game paths. A game path is Shift-JIS text as the engine builds it:
// "\" or "/" separate folders, and every name is found without regard to the case of ASCII
// letters, so game data made for a case-insensitive file system opens unchanged. Names on disk
// are UTF-8. Failures are return values (false, -1, empty); nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace sf::platform {

enum class PathKind { kNone, kFile, kFolder };

struct FileInfo {
  PathKind kind = PathKind::kNone;
  uint64_t size = 0;
  FileTime creation = 0;  // the last write where the file system keeps no creation time
  FileTime lastAccess = 0;
  FileTime lastWrite = 0;
};

struct FolderEntry {
  std::string name;  // Shift-JIS
  PathKind kind = PathKind::kNone;
};

// The on-disk path of a game path. Each existing component is matched ignoring case; from the
// first one that does not exist the rest is kept as given, so the result also names a file or
// folder about to be created.
std::string ResolvePath(std::string_view path);

// The game path that names a folder of the disk (its path as it is, any bytes). A folder whose path
// Shift-JIS cannot hold exactly (accented letters, emoji, bytes that are not UTF-8), or that is
// too long to leave room for the paths built below it, is named by the fixed root "//game"; paths
// under that root are found below the folder. One such folder is kept: the game folder.
std::string GamePathOfFolder(const std::string& nativeFolder);

// The process's current folder as a game path.
std::string CurrentFolder();

// The user's data folder of the engine as a game path: $XDG_DATA_HOME/sunfable, else
// ~/.local/share/sunfable; "" when neither variable gives an absolute path.
std::string UserDataFolder();

PathKind GetPathKind(std::string_view path);
// The game path a symbolic link finally leads to (every link along it followed); false for a
// path that is no link, or whose target is missing.
bool ResolveLink(std::string_view path, std::string* targetSjis);
// An existing file or folder as another program must be given it: absolute, its names as on disk,
// "/" between them. The path as given when nothing is there or Shift-JIS cannot hold the result.
std::string AbsoluteGamePath(std::string_view path);
bool GetFileInfo(std::string_view path, FileInfo* info);
// Sets the times that are not null; a file system keeps no settable creation time.
bool SetFileTimes(std::string_view path, const FileTime* lastAccess, const FileTime* lastWrite);

enum class OpenMode {
  kRead,        // an existing file, for reading
  kReadWrite,   // an existing file, for reading and writing
  kCreate,      // created or emptied, for reading and writing
  kCreateNew,   // created, for reading and writing; fails when anything (a link too) has the name
  kOpenAlways,  // opened, or created when missing; the contents stay
  kAppend,      // opened, or created when missing; every write goes to the end
};

enum class SeekFrom { kBegin, kCurrent, kEnd };

// An open file; closed when the object goes.
class File {
 public:
  File() = default;
  File(std::string_view path, OpenMode mode) { Open(path, mode); }
  ~File() { Close(); }
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool Open(std::string_view path, OpenMode mode);
  // Opens a path on disk as it is (UTF-8, exact case), for the platform layer's own files.
  bool OpenNative(const std::string& nativePath, OpenMode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Reads up to capacity bytes, fewer only at the end of the file; -1 on error.
  int64_t Read(void* buffer, size_t capacity);
  // The same at an offset, leaving the file position where it was.
  int64_t ReadAt(int64_t offset, void* buffer, size_t capacity);
  // Writes all of the bytes or reports failure.
  bool Write(const void* data, size_t size);
  // The new position, or -1.
  int64_t Seek(int64_t offset, SeekFrom from);
  int64_t Size() const;
  // Flushes the file's data to the disk.
  bool Sync();

 private:
  int fd_ = -1;
};

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(std::string_view path, std::vector<uint8_t>* data);
// size bytes from offset (size -1: to the end of the file); a file shorter than that gives what
// is there. Returns the bytes read, -1 when the file cannot be opened or read.
int64_t ReadFileRange(std::string_view path, int64_t offset, int64_t size,
                      std::vector<uint8_t>* data);
// Creates or empties the file and writes the bytes.
bool WriteWholeFile(std::string_view path, const void* data, size_t size);
bool AppendToFile(std::string_view path, const void* data, size_t size);
// Replaces the file as one step: the bytes go to a temporary file beside it, reach the disk, and
// the temporary file is renamed over the old one. When anything fails the old file is left as it
// was and no temporary file remains.
bool WriteFileAtomic(std::string_view path, const void* data, size_t size);
// Renames from over to (replacing it) as one step and flushes the folder.
bool ReplaceFile(std::string_view from, std::string_view to);
// Whether Sync, WriteFileAtomic and ReplaceFile wait for the disk (on by default). A fuzz run,
// whose files are thrown away, turns it off: the writes and renames happen just the same.
void SetDiskFlushes(bool on);

// Renames or moves a file or folder; fails when to exists.
bool MovePath(std::string_view from, std::string_view to);
// Exchanges the contents of two existing files; on failure both stay as they were.
bool SwapFiles(std::string_view first, std::string_view second);
// Exchanges two names in one step of the file system (false where it cannot, nothing changed).
bool ExchangeFiles(std::string_view first, std::string_view second);
bool DeleteFile(std::string_view path);
// Removes an empty folder.
bool DeleteFolder(std::string_view path);
// Creates one folder whose parent exists.
bool CreateFolder(std::string_view path);
// Creates every missing folder along the path; true when the whole path is then a folder.
bool CreateFolders(std::string_view path);
// True when a file can be made in the folder: a new file of a unique name is created there
// exclusively, never through a link, and removed again, so nothing already there is touched.
bool CanCreateFileIn(std::string_view folder);

// The files and folders in a folder whose names match the pattern ("*" any run of characters,
// "?" one character, letters in any case), sorted by name ignoring case.
std::vector<FolderEntry> ListFolder(std::string_view folder, std::string_view pattern);
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace sf::platform

#include "platform/single_instance.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

namespace sf::platform {

namespace {

constexpr char kMagic[4] = {'S', 'F', 'I', 'R'};
// Longest instance name a request may carry.
constexpr uint32_t kMaxNameBytes = 1024;
// How long a request may take to arrive, in all, once its connection is accepted.
constexpr int kReceiveTimeoutMs = 200;
// Connections read at once; later ones wait in the listen queue.
constexpr size_t kMaxPending = 16;
constexpr size_t kHeaderBytes = 16;

// An accepted connection whose request has not fully arrived. It is read without waiting, a
// little on every pass of the main loop, and dropped at its deadline.
struct Pending {
  int fd = -1;
  int64_t deadline = 0;
  std::string bytes;
};

struct Held {
  int lockFd = -1;
  int listenFd = -1;  // -1 while the name is held without a socket
  std::string socketPath;
  std::string name;  // upper-cased
  std::vector<Pending> pending;
};
Held held;
std::string folderOverride;

int64_t NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
  return upper;
}

// File names come from a hash of the name, so any name fits a socket address.
std::string NameStem(const std::string& upperName) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : upperName) hash = (hash ^ c) * 1099511628211ull;
  char stem[17];
  std::snprintf(stem, sizeof stem, "%016llx", static_cast<unsigned long long>(hash));
  return stem;
}

// A folder of this user alone: made when missing, refused when it is a link, belongs to someone
// else or can be reached by others.
bool PrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

std::string LockFolder() {
  if (!folderOverride.empty()) return PrivateFolder(folderOverride) ? folderOverride : "";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder;
  if (runtime != nullptr && runtime[0] == '/') {
    folder = std::string(runtime) + "/sunfable";
  } else {
    const char* temporary = std::getenv("TMPDIR");
    folder = std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") +
             "/sunfable-" + std::to_string(getuid());
  }
  return PrivateFolder(folder) ? folder : "";
}

bool SocketAddress(const std::string& path, sockaddr_un* address) {
  *address = {};
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool PeerIsThisUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == getuid();
}

void SetTimeouts(int fd) {
  timeval timeout{0, kReceiveTimeoutMs * 1000};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

bool WriteAll(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
    if (sent <= 0) {
      if (sent < 0 && errno == EINTR) continue;
      return false;
    }
    bytes += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

// The packed scene of a restart: 10000, or a scene 1-9999 with an entry point 0-99.
bool ValidRestartValue(uint32_t value) {
  const uint32_t scene = value & 0xFFFF;
  const uint32_t entry = value >> 16;
  return value == 10000 || (scene >= 1 && scene <= 9999 && entry <= 99);
}

uint32_t HeaderField(const std::string& bytes, int index) {
  uint32_t field;
  std::memcpy(&field, bytes.data() + index * 4, 4);
  return field;
}

// The bytes a request still needs: the header first, then the name it announces; 0 when the
// request is complete, -1 when the header already shows it cannot be one.
int64_t MissingBytes(const std::string& bytes) {
  if (bytes.size() < kHeaderBytes) return static_cast<int64_t>(kHeaderBytes - bytes.size());
  const uint32_t nameBytes = HeaderField(bytes, 3);
  if (std::memcmp(bytes.data(), kMagic, 4) != 0 || nameBytes != held.name.size()) return -1;
  return static_cast<int64_t>(kHeaderBytes + nameBytes - bytes.size());
}

// Checks every field of a complete request.
bool ParseRequest(const std::string& bytes, InstanceRequest* request) {
  if (bytes.compare(kHeaderBytes, std::string::npos, held.name) != 0) return false;
  const uint32_t kind = HeaderField(bytes, 1);
  const uint32_t value = HeaderField(bytes, 2);
  if (kind == static_cast<uint32_t>(InstanceRequestKind::kEnd)) {
    *request = {InstanceRequestKind::kEnd, 0};
    return true;
  }
  if (kind == static_cast<uint32_t>(InstanceRequestKind::kRestart) && ValidRestartValue(value)) {
    *request = {InstanceRequestKind::kRestart, value};
    return true;
  }
  return false;
}

// Takes in what has arrived on the connection. True when it is finished with (complete, broken
// or too late); the request is then in *request when it was a good one.
bool ReadPending(Pending& pending, int64_t now, bool* good, InstanceRequest* request) {
  for (;;) {
    const int64_t missing = MissingBytes(pending.bytes);
    if (missing < 0) return true;
    if (missing == 0) {
      *good = ParseRequest(pending.bytes, request);
      return true;
    }
    char chunk[256];
    const ssize_t got =
        recv(pending.fd, chunk, std::min<size_t>(sizeof chunk, missing), MSG_DONTWAIT);
    if (got > 0) {
      pending.bytes.append(chunk, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return now >= pending.deadline;
    return true;  // closed early or failed
  }
}

void AcceptPending(int64_t now) {
  while (held.pending.size() < kMaxPending) {
    const int fd = accept4(held.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (!PeerIsThisUser(fd)) {
      close(fd);
      continue;
    }
    held.pending.push_back({fd, now + kReceiveTimeoutMs, {}});
  }
}

void DropPending() {
  for (Pending& pending : held.pending) close(pending.fd);
  held.pending.clear();
}

}  // namespace

InstanceClaim ClaimInstance(std::string_view nameSjis) {
  const std::string folder = LockFolder();
  if (folder.empty()) return InstanceClaim::kFailed;
  const std::string name = UpperAscii(nameSjis);
  const std::string stem = folder + "/" + NameStem(name);
  const int lockFd =
      open((stem + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd < 0) return InstanceClaim::kFailed;
  if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    close(lockFd);
    return taken ? InstanceClaim::kRunning : InstanceClaim::kFailed;
  }
  if (held.lockFd >= 0) {  // this process runs under another name already
    close(lockFd);
    return InstanceClaim::kFailed;
  }
  // The lock is ours, so a socket file left there belongs to an instance that is gone. Anything
  // else there is not ours to remove: the name stays held by the lock, without a socket, so a
  // later start still finds this instance running.
  const std::string socketPath = stem + ".sock";
  struct stat existing;
  if (lstat(socketPath.c_str(), &existing) == 0) {
    if (!S_ISSOCK(existing.st_mode)) {
      std::fprintf(stderr, "sunfable: %s is not a socket; requests of later starts cannot arrive\n",
                   socketPath.c_str());
      held = {lockFd, -1, {}, name, {}};
      return InstanceClaim::kFirst;
    }
    unlink(socketPath.c_str());
  }
  sockaddr_un address;
  const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd < 0 || !SocketAddress(socketPath, &address) ||
      bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      chmod(socketPath.c_str(), 0600) != 0 || listen(listenFd, 8) != 0) {
    if (listenFd >= 0) close(listenFd);
    close(lockFd);
    return InstanceClaim::kFailed;
  }
  held = {lockFd, listenFd, socketPath, name, {}};
  return InstanceClaim::kFirst;
}

bool SendInstanceRequest(std::string_view nameSjis, const InstanceRequest& request) {
  const std::string folder = LockFolder();
  const std::string name = UpperAscii(nameSjis);
  sockaddr_un address;
  if (folder.empty() || name.size() > kMaxNameBytes ||
      !SocketAddress(folder + "/" + NameStem(name) + ".sock", &address)) {
    return false;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  SetTimeouts(fd);
  uint32_t header[4] = {0, static_cast<uint32_t>(request.kind), request.value,
                        static_cast<uint32_t>(name.size())};
  std::memcpy(header, kMagic, 4);
  const bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                    PeerIsThisUser(fd) && WriteAll(fd, header, sizeof header) &&
                    WriteAll(fd, name.data(), name.size());
  close(fd);
  return sent;
}

bool TakeInstanceRequest(InstanceRequest* request) {
  if (held.listenFd < 0) return false;
  const int64_t now = NowMs();
  AcceptPending(now);
  bool found = false;
  for (size_t i = 0; i < held.pending.size() && !found;) {
    bool good = false;
    if (ReadPending(held.pending[i], now, &good, request)) {
      close(held.pending[i].fd);
      held.pending.erase(held.pending.begin() + static_cast<std::ptrdiff_t>(i));
      found = good;
    } else {
      ++i;
    }
  }
  return found;
}

void ReleaseInstance() {
  if (held.lockFd < 0) return;
  DropPending();
  if (held.listenFd >= 0) {
    close(held.listenFd);
    unlink(held.socketPath.c_str());
  }
  close(held.lockFd);
  held = {};
}

void RemoveStaleInstanceSockets() {
  const std::string folder = LockFolder();
  if (folder.empty()) return;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.ends_with(".sock")) continue;
    const std::string stem = folder + "/" + std::string(name.substr(0, name.size() - 5));
    struct stat info;
    if (lstat((stem + ".sock").c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
        info.st_uid != getuid()) {
      continue;
    }
    // Our own name's socket is in use; any other lock this process holds is not.
    if (held.listenFd >= 0 && held.socketPath == stem + ".sock") continue;
    const int lockFd = open((stem + ".lock").c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (lockFd >= 0 && flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
      close(lockFd);  // a running instance holds it
      continue;
    }
    unlink((stem + ".sock").c_str());
    if (lockFd >= 0) close(lockFd);
  }
  closedir(dir);
}

void SetInstanceFolder(const std::string& nativeFolder) { folderOverride = nativeFolder; }

}  // namespace sf::platform

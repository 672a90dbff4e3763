#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sf::platform {

namespace {

constexpr char kMagic[4] = {'S', 'F', 'I', 'R'};
// Longest instance name a request may carry.
constexpr uint32_t kMaxNameBytes = 1024;
// How long a request may take to arrive once its connection is accepted.
constexpr int kReceiveTimeoutMs = 200;

struct Held {
  int lockFd = -1;
  int listenFd = -1;
  std::string socketPath;
  std::string name;  // upper-cased
};
Held held;
std::string folderOverride;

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

bool ReadAll(int fd, void* data, size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = recv(fd, bytes, size, 0);
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      return false;
    }
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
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

// Reads one request from an accepted connection and checks every field.
bool ReceiveRequest(int fd, InstanceRequest* request) {
  if (!PeerIsThisUser(fd)) return false;
  SetTimeouts(fd);
  uint32_t header[4];
  if (!ReadAll(fd, header, sizeof header) || std::memcmp(header, kMagic, 4) != 0) return false;
  const uint32_t kind = header[1];
  const uint32_t value = header[2];
  const uint32_t nameBytes = header[3];
  if (nameBytes != held.name.size() || nameBytes > kMaxNameBytes) return false;
  std::string name(nameBytes, '\0');
  if (!ReadAll(fd, name.data(), nameBytes) || name != held.name) return false;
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
  // The lock is ours, so a socket file left there belongs to an instance that is gone.
  const std::string socketPath = stem + ".sock";
  sockaddr_un address;
  const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  unlink(socketPath.c_str());
  if (listenFd < 0 || !SocketAddress(socketPath, &address) ||
      bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      chmod(socketPath.c_str(), 0600) != 0 || listen(listenFd, 8) != 0) {
    if (listenFd >= 0) close(listenFd);
    close(lockFd);
    return InstanceClaim::kFailed;
  }
  held = {lockFd, listenFd, socketPath, name};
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
  for (;;) {
    const int fd = accept4(held.listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    const bool taken = ReceiveRequest(fd, request);
    close(fd);
    if (taken) return true;
  }
}

void ReleaseInstance() {
  if (held.lockFd < 0) return;
  close(held.listenFd);
  unlink(held.socketPath.c_str());
  close(held.lockFd);
  held = {};
}

void SetInstanceFolder(const std::string& nativeFolder) { folderOverride = nativeFolder; }

}  // namespace sf::platform

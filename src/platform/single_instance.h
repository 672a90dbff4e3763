// One running instance per program name. The first start holds a lock file and listens on a
// Unix-domain socket, both in a folder of this user only ($XDG_RUNTIME_DIR/sunfable, else a
// folder named after the user id in the temporary folder, mode 0700). A later start finds the
// lock taken and hands its request to the running instance over the socket. Only the two
// forwarded requests are carried, and only from a peer of the same user.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sf::platform {

enum class InstanceRequestKind : uint32_t { kEnd = 1, kRestart = 2 };

// A request of a later start: end the running instance, or restart it at a packed scene
// (entry point * 65536 + scene number, or 10000 for none).
struct InstanceRequest {
  InstanceRequestKind kind = InstanceRequestKind::kEnd;
  uint32_t value = 0;
};

enum class InstanceClaim {
  kFirst,    // this process is now the running instance
  kRunning,  // another process runs under this name
  kFailed,   // the lock folder or socket could not be set up; run without the guard
};

// Claims the name (Shift-JIS; compared ignoring ASCII case) for this process. A process holds
// at most one name: claiming another while one is held fails (kFailed); ReleaseInstance first.
InstanceClaim ClaimInstance(std::string_view nameSjis);

// Sends a request to the instance running under the name; false when none answers.
bool SendInstanceRequest(std::string_view nameSjis, const InstanceRequest& request);

// The next request that reached the running instance, without waiting; false when none.
// Malformed requests, those for another name and those of other users are dropped.
bool TakeInstanceRequest(InstanceRequest* request);

// Gives the name up (no effect without one).
void ReleaseInstance();

// Removes the sockets that instances of this user which ended without their shutdown (a kill,
// a crash) left in the lock folder: those whose lock no process holds. Start-up calls it.
void RemoveStaleInstanceSockets();

// Tests put the lock folder elsewhere; an empty path goes back to the default.
void SetInstanceFolder(const std::string& nativeFolder);

}  // namespace sf::platform

#include "platform/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/game_folder.h"

namespace sf::platform {
namespace {

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override { SetInstanceFolder(folder_.PathOf("locks")); }
  void TearDown() override {
    ReleaseInstance();
    SetInstanceFolder("");
  }
  test::GameFolder folder_;
};

TEST_F(SingleInstance, OneClaimPerNameUntilReleased) {
  EXPECT_EQ(ClaimInstance("Name_A"), InstanceClaim::kFirst);
  EXPECT_EQ(ClaimInstance("NAME_a"), InstanceClaim::kRunning);
  // One process runs under one name only.
  EXPECT_EQ(ClaimInstance("Name_B"), InstanceClaim::kFailed);
  ReleaseInstance();
  EXPECT_EQ(ClaimInstance("Name_A"), InstanceClaim::kFirst);
  InstanceRequest request;
  EXPECT_FALSE(TakeInstanceRequest(&request));
}

TEST_F(SingleInstance, OnlyWellFormedRequestsArrive) {
  ASSERT_EQ(ClaimInstance("Name_A"), InstanceClaim::kFirst);
  const InstanceRequest refused[] = {
      {InstanceRequestKind::kRestart, 0},
      {InstanceRequestKind::kRestart, 10001},
      {InstanceRequestKind::kRestart, 100 * 65536 + 5},  // entry point above 99
      {static_cast<InstanceRequestKind>(7), 5},
  };
  for (const InstanceRequest& request : refused) {
    EXPECT_TRUE(SendInstanceRequest("Name_A", request));
  }
  EXPECT_TRUE(SendInstanceRequest("Name_A", {InstanceRequestKind::kRestart, 99 * 65536 + 9999}));
  EXPECT_TRUE(SendInstanceRequest("Name_A", {InstanceRequestKind::kEnd, 12345}));
  InstanceRequest request;
  ASSERT_TRUE(TakeInstanceRequest(&request));
  EXPECT_EQ(request.kind, InstanceRequestKind::kRestart);
  EXPECT_EQ(request.value, 99u * 65536 + 9999);
  ASSERT_TRUE(TakeInstanceRequest(&request));
  EXPECT_EQ(request.kind, InstanceRequestKind::kEnd);
  EXPECT_EQ(request.value, 0u);
  EXPECT_FALSE(TakeInstanceRequest(&request));
}

TEST_F(SingleInstance, AFolderOthersCanReachIsRefused) {
  folder_.AddFolder("open");
  std::filesystem::permissions(folder_.PathOf("open"), std::filesystem::perms::others_read,
                               std::filesystem::perm_options::add);
  SetInstanceFolder(folder_.PathOf("open"));
  EXPECT_EQ(ClaimInstance("Name_A"), InstanceClaim::kFailed);
  EXPECT_FALSE(SendInstanceRequest("Name_A", {InstanceRequestKind::kEnd, 0}));
}

// The one socket in the lock folder of a claimed name.
std::string SocketIn(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".sock") return entry.path().string();
  }
  return {};
}

TEST_F(SingleInstance, SomethingElseAtTheSocketPathIsLeftAndTheNameStaysHeld) {
  ASSERT_EQ(ClaimInstance("Name_A"), InstanceClaim::kFirst);
  const std::string socketPath = SocketIn(folder_.PathOf("locks"));
  ASSERT_FALSE(socketPath.empty());
  ReleaseInstance();
  ASSERT_TRUE(std::filesystem::create_directory(socketPath));

  EXPECT_EQ(ClaimInstance("Name_A"), InstanceClaim::kFirst);
  EXPECT_TRUE(std::filesystem::is_directory(socketPath));
  // A later start sees the name taken, though its requests find no socket.
  EXPECT_EQ(ClaimInstance("name_a"), InstanceClaim::kRunning);
  EXPECT_FALSE(SendInstanceRequest("Name_A", {InstanceRequestKind::kEnd, 0}));
  InstanceRequest request;
  EXPECT_FALSE(TakeInstanceRequest(&request));
  ReleaseInstance();
  EXPECT_TRUE(std::filesystem::is_directory(socketPath));
}

// Leaves a socket file at path, as an instance killed before its shutdown does.
void LeaveSocketAt(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

// Start-up removes the sockets of instances that are gone (no lock held, or no lock file) and
// leaves those of running ones, its own included, and anything that is not a socket.
TEST_F(SingleInstance, StaleSocketsAreRemovedAndLiveOnesKept) {
  const std::string locks = folder_.PathOf("locks");
  ASSERT_EQ(ClaimInstance("Name_A"), InstanceClaim::kFirst);
  const std::string own = SocketIn(locks);
  const std::string unheld = locks + "/00000000000000a1";
  const std::string lockless = locks + "/00000000000000a2";
  const std::string running = locks + "/00000000000000a3";
  LeaveSocketAt(unheld + ".sock");
  std::ofstream(unheld + ".lock").put('\n');
  LeaveSocketAt(lockless + ".sock");
  LeaveSocketAt(running + ".sock");
  std::ofstream(running + ".lock").put('\n');
  const int holder = open((running + ".lock").c_str(), O_RDWR);
  ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
  std::filesystem::create_directory(locks + "/00000000000000a4.sock");

  RemoveStaleInstanceSockets();
  namespace fs = std::filesystem;
  EXPECT_FALSE(fs::exists(unheld + ".sock"));
  EXPECT_FALSE(fs::exists(lockless + ".sock"));
  EXPECT_TRUE(fs::exists(running + ".sock"));
  EXPECT_TRUE(fs::exists(own));
  EXPECT_TRUE(fs::is_directory(locks + "/00000000000000a4.sock"));
  close(holder);
  EXPECT_TRUE(SendInstanceRequest("name_a", {InstanceRequestKind::kEnd, 0}));
}

// A client that trickles its request a byte at a time must never hold up the caller, which polls
// once per frame; it is dropped at its deadline while other requests still arrive.
TEST_F(SingleInstance, ASlowClientNeitherBlocksNorKeepsOthersOut) {
  ASSERT_EQ(ClaimInstance("Name_A"), InstanceClaim::kFirst);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = SocketIn(folder_.PathOf("locks"));
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  const int slow = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(connect(slow, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const char header[4] = {'S', 'F', 'I', 'R'};
  bool cutOff = false;
  std::atomic<bool> trickled{false};
  std::thread trickle([&] {
    for (char byte : header) {
      if (send(slow, &byte, 1, MSG_NOSIGNAL) != 1) {
        cutOff = true;
        trickled = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // Whatever follows the deadline finds the connection closed.
    const char rest[12] = {};
    cutOff = send(slow, rest, sizeof rest, MSG_NOSIGNAL) < 0 ||
             send(slow, rest, sizeof rest, MSG_NOSIGNAL) < 0;
    trickled = true;
  });

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto longestPoll = Clock::duration::zero();
  bool sent = false;
  int arrived = 0;
  // The caller polls until the trickle is over and the request is in; a loaded machine only
  // makes that take longer.
  while (!(trickled && arrived > 0) && Clock::now() - start < std::chrono::seconds(20)) {
    if (!sent && Clock::now() - start > std::chrono::milliseconds(50)) {
      sent = SendInstanceRequest("Name_A", {InstanceRequestKind::kRestart, 5});
    }
    const auto before = Clock::now();
    InstanceRequest request;
    if (TakeInstanceRequest(&request)) {
      ++arrived;
      EXPECT_EQ(request.value, 5u);
    }
    longestPoll = std::max(longestPoll, Clock::now() - before);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  trickle.join();
  close(slow);
  EXPECT_TRUE(sent);
  EXPECT_EQ(arrived, 1);
  // Well below the 150 ms between two bytes that a blocking read would wait.
  EXPECT_LT(longestPoll, std::chrono::milliseconds(100));
  EXPECT_TRUE(cutOff);
}

}  // namespace
}  // namespace sf::platform

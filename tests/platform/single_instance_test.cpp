#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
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
  std::thread trickle([&] {
    for (char byte : header) {
      if (send(slow, &byte, 1, MSG_NOSIGNAL) != 1) {
        cutOff = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // Whatever follows the deadline finds the connection closed.
    const char rest[12] = {};
    cutOff = send(slow, rest, sizeof rest, MSG_NOSIGNAL) < 0 ||
             send(slow, rest, sizeof rest, MSG_NOSIGNAL) < 0;
  });

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto longestPoll = Clock::duration::zero();
  bool sent = false;
  int arrived = 0;
  while (Clock::now() - start < std::chrono::milliseconds(700)) {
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

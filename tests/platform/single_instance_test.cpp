#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace sf::platform

#pragma once
// A fresh device with the profile module on a persistent object, the embedded cloud, the
// built-in avatar table, and helpers to sign in, read and write the cloud and count profile events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cloud/DataSnapshot.h"
#include "platform/engine/Harness.h"
#include "social/Profile.h"

namespace cloud {
class Database;
}
class PersonaLoomManager;
class ProfileCacheManager;

class SocialTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
  /// Runs frames until no completion is waiting (and a few more).
  void Settle();
  /// Copies and reads the shipped configuration database (texts, avatar addresses).
  void LoadTables();
  /// Lets the module start and initialise the cloud services.
  void StartModule();
  /// Starts the module, signs in and waits for the own-profile read to answer.
  void SignIn();

  cloud::Database& cloud();
  void WriteCloud(const std::string& path, const std::string& json);
  cloud::DataSnapshot ReadCloud(const std::string& path);
  static std::string Me();
  static std::string ProfilePath(const std::string& id) { return "Users/" + id + "/Profile"; }

  /// Set before SetUp: the module lives on the game's own start-up object, with every other
  /// service of the run (the avatar cache, the save sync), as the lobby expects.
  bool withStartupObject = false;
  std::unique_ptr<engine::testing::Harness> harness;
  PersonaLoomManager* module = nullptr;
  ProfileCacheManager* cache = nullptr;
  /// Every "ON_USER_PROFILE_UPDATED" in order.
  std::vector<Profile> profileEvents;
};

// The cache of other players' profiles: read-through lookups, one-shot watches, and records that
// name another user than the one whose place they hold.
#include <string>
#include <vector>

#include "platform/cloud/Database.h"
#include "platform/engine/Log.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileCacheManager.h"
#include "tests/social/SocialFixture.h"

namespace {

// Gives the lookup tests a record builder and a collector that notes answers in the order they
// arrive. Watches are observed through profileEvents of the base fixture instead.
class ProfileCacheTest : public SocialTest {
 protected:
  // The picture's file name follows the display name, so two records for one id with different
  // names differ in two fields. The id is independent of the path the record is written to, which
  // lets a test store a mismatched one.
  static std::string Record(const std::string& id, const std::string& name) {
    return Profile{id, name, "https://pics.example/" + name + ".png", "FR"}.ToJson();
  }
  /// A lookup's answers: the names given back, "none" for nothing.
  std::vector<std::string> answers;
  // The callback copies the name out and does not keep the pointer, which may be null. It captures
  // this, so lookups have to be settled before the test ends.
  std::function<void(const Profile*)> Collect() {
    return [this](const Profile* p) { answers.push_back(p ? p->DisplayName : "none"); };
  }
};

TEST_F(ProfileCacheTest, SignedOutALookupNeverAnswers) {
  WriteCloud(ProfilePath("rival"), Record("rival", "Rival"));
  StartModule();
  cache->GetUserProfile("rival", Collect());
  Settle();
  // Silence is the expected result: the callback is not even given the null that a failed or empty
  // read produces.
  EXPECT_TRUE(answers.empty());
}

TEST_F(ProfileCacheTest, ACachedIdAnswersBeforeTheLookupReturns) {
  WriteCloud(ProfilePath("rival"), Record("rival", "Rival"));
  SignIn();
  cache->GetUserProfile("rival", Collect());
  // Issued before any frame runs, so this lookup cannot profit from the first one's answer. Both
  // must be answered, yet only one cache entry may result.
  cache->GetUserProfile("rival", Collect());
  EXPECT_TRUE(answers.empty()) << "the first lookups read the cloud";
  Settle();
  EXPECT_EQ(answers, (std::vector<std::string>{"Rival", "Rival"})) << "both concurrent lookups get it";
  EXPECT_EQ(cache->Profiles.size(), 1u);
  WriteCloud(ProfilePath("rival"), Record("rival", "Renamed"));
  // The record in the cloud has changed by now. No Settle follows, so the answer must come from
  // the cache, inside the call, with the old name.
  cache->GetUserProfile("rival", Collect());
  EXPECT_EQ(answers.back(), "Rival") << "synchronous, and as first fetched";
  EXPECT_EQ(answers.size(), 3u);
  EXPECT_EQ(cache->GetCachedProfile("rival")->DisplayName, "Rival");
}

TEST_F(ProfileCacheTest, AFailedOrEmptyReadAnswersNothingAndCachesNothing) {
  SignIn();
  cache->GetUserProfile("nobody", Collect());
  Settle();
  WriteCloud(ProfilePath("rival"), Record("rival", "Rival"));
  // The count of 1 limits the fault to the next read, so the last lookup of this test can succeed
  // without clearing it.
  cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Fail("timeout", 1));
  cache->GetUserProfile("rival", Collect());
  Settle();
  EXPECT_EQ(answers, (std::vector<std::string>{"none", "none"}));
  // If the failure were cached, the lookup below would answer none again instead of reading the
  // record.
  EXPECT_FALSE(cache->ProfileHasCached("rival"));
  cache->GetUserProfile("rival", Collect());
  Settle();
  EXPECT_EQ(answers.back(), "Rival") << "the next lookup reads again";
}

TEST_F(ProfileCacheTest, AWatchWaitsForTheFirstProfileAnnouncesItOnceAndStops) {
  SignIn();
  // Signing in announces the player's own profile. Clearing the list makes the counts below belong
  // to the watch alone.
  profileEvents.clear();
  cache->AddProfileListner("newcomer");
  Settle();
  EXPECT_TRUE(profileEvents.empty()) << "no profile yet: silent";
  // Running watches are held here by user id. The entry has to survive an empty place, since the
  // profile may be written later.
  EXPECT_EQ(cache->DRPlayerProfiles.count("newcomer"), 1u);
  WriteCloud(ProfilePath("newcomer"), Record("newcomer", "Newcomer"));
  Settle();
  ASSERT_EQ(profileEvents.size(), 1u);
  EXPECT_EQ(profileEvents[0].DisplayName, "Newcomer");
  EXPECT_EQ(cache->DRPlayerProfiles.count("newcomer"), 0u) << "the watch has stopped";
  WriteCloud(ProfilePath("newcomer"), Record("newcomer", "Later"));
  Settle();
  EXPECT_EQ(profileEvents.size(), 1u);
  // The second write came after the watch had ended, so the cache keeps the first profile, just as
  // it does after a lookup.
  EXPECT_EQ(cache->GetCachedProfile("newcomer")->DisplayName, "Newcomer");

  cache->AddProfileListner("newcomer");  // cached: refused
  WriteCloud(ProfilePath("looked-up"), Record("looked-up", "Looked"));
  cache->GetUserProfile("looked-up", Collect());
  Settle();
  cache->AddProfileListner("looked-up");
  Settle();
  EXPECT_EQ(profileEvents.size(), 1u) << "an id a lookup cached is not watched";
  EXPECT_TRUE(cache->DRPlayerProfiles.empty());
}

TEST_F(ProfileCacheTest, ARecordNamingAnotherUserIsNeverCachedAsThatUser) {
  SignIn();
  // A copy, not a reference, so that a change to the player's own profile would show in the
  // comparison below.
  const Profile mine = module->PROFILE_CONTROLLER().userData;
  profileEvents.clear();
  // The forger writes at its own place a record that claims to be the player, and another one.
  WriteCloud(ProfilePath("forger"), Record(Me(), "Forged"));
  WriteCloud(ProfilePath("forger2"), Record("victim", "Forged"));
  // A watch and a lookup both lead into the cache, so the mismatched record at forger is tried
  // through each of them.
  cache->AddProfileListner("forger");
  cache->AddProfileListner("forger2");
  cache->GetUserProfile("forger", Collect());
  Settle();
  // To the caller of a lookup a mismatched record looks like a missing one: one answer, and it is
  // null.
  EXPECT_EQ(answers, (std::vector<std::string>{"none"}));
  EXPECT_TRUE(profileEvents.empty()) << "nothing announced, so no view relabels anyone";
  EXPECT_TRUE(cache->Profiles.empty());
  EXPECT_EQ(module->PROFILE_CONTROLLER().userData, mine);
  EXPECT_TRUE(engine::Log::CapturedContains("Profile at Users/forger names another user"));
  EXPECT_EQ(cache->DRPlayerProfiles.size(), 2u) << "the watches stay for a real profile";

  // No new watch is added. The announcement below comes from the one started earlier, which the
  // mismatched record did not use up.
  WriteCloud(ProfilePath("forger"), Record("forger", "Honest"));
  Settle();
  ASSERT_EQ(profileEvents.size(), 1u);
  EXPECT_EQ(profileEvents[0].UserID, "forger");
  EXPECT_EQ(cache->GetCachedProfile("forger")->DisplayName, "Honest");
}

TEST_F(ProfileCacheTest, IdsThatAreNotKeysReachNoOtherPlace) {
  WriteCloud("Users/a/Profile", Record("a", "A"));
  SignIn();
  // The id becomes one segment of the path Users/id/Profile. With dots resolved, x/../a would lead
  // to Users/a/Profile, where a real record lies, so an id of this form has to be refused.
  cache->AddProfileListner("../a");
  cache->AddProfileListner("a/Profile/..");
  cache->GetUserProfile("x/../a", Collect());
  Settle();
  EXPECT_TRUE(cache->DRPlayerProfiles.empty());
  // The lookup still answers its caller once, with null, whereas the refused watches leave no
  // trace.
  EXPECT_EQ(answers, (std::vector<std::string>{"none"}));
  EXPECT_TRUE(cache->Profiles.empty());
}

}  // namespace

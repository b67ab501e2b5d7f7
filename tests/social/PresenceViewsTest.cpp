// The presence poller and the avatar view that friends rows and chat bubbles put beside a user.
#include <string>

#include "app/utility/GameUtility.h"
#include "platform/cloud/Database.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/RawImage.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/PersonaLoomManager.h"
#include "social/PersonaLoomSettings.h"
#include "social/ProfileCacheManager.h"
#include "social/views/FriendsAvatarViewController.h"
#include "social/views/OnlineStatusController.h"
#include "tests/social/SocialFixture.h"

namespace {

// Stored presence counts milliseconds from 1970, while the poller's UserLastActivity and
// ServerTime are shifted by this amount. A stored 1000 is therefore expected as 1000 + kEpoch.
constexpr int64_t kEpoch = OnlineStatusController::kUnixEpochFromYearOne;

class PresenceViewsTest : public SocialTest {
 protected:
  // The clock is fixed before sign-in so that ServerTime can be compared exactly with NowMs(). The
  // base TearDown puts the system clock back.
  void SetUp() override {
    SocialTest::SetUp();
    engine::Clock::Set(engine::DateTime(2026, 6, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc));
    auto* root = engine::GameObject::Create("Friends");
    friends = root->AddComponent<BuddyLoomManager>();
    SignIn();
    row = engine::GameObject::Create("Row");
    poller = row->AddComponent<OnlineStatusController>();
    // The waits in the tests are measured against this interval: 10 s spans several passes, 2.1 s
    // just over one.
    poller->UpdateInterval = 2.f;
    poller->UpdateAction = [this] { ++updates; };
  }
  // Presence already known, keyed by user id and shared by the pollers. Within this class the name
  // hides the profile cache pointer of SocialTest, which has to be written SocialTest::cache.
  FriendsSystemData& cache() { return friends->FirebaseController->FRIENDS_SYSTEM_DATA(); }
  static int64_t NowMs() { return int64_t(engine::Clock::UtcNow().SecondsSince1970() * 1000); }

  BuddyLoomManager* friends = nullptr;
  engine::GameObject* row = nullptr;
  OnlineStatusController* poller = nullptr;
  int updates = 0;
};

TEST_F(PresenceViewsTest, ACachedFriendIsReportedAtOnceWithoutARead) {
  cache().FriendsOnlineStatus["pal"] = OnlineStatus{true, 1000};
  // With reads failing, the update expected below can only come from the cached entry.
  cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Fail("no reads expected"));
  poller->UserID = "pal";
  poller->CheckOnce = true;
  // No frame is stepped between this call and the expectations, so a cached entry must be reported
  // inside StartCheck itself.
  poller->StartCheck();
  EXPECT_EQ(updates, 1) << "before StartCheck returns";
  EXPECT_TRUE(poller->IsOnline);
  EXPECT_EQ(poller->UserLastActivity, 1000 + kEpoch);
  EXPECT_EQ(poller->ServerTime, NowMs() + kEpoch);
  harness->Advance(10);
  EXPECT_EQ(updates, 1) << "checked once, the poll ended";
}

TEST_F(PresenceViewsTest, AStoredRecordIsReadOnceThenServedFromTheCacheToEveryPoller) {
  WriteCloud("Users/pal/OnlineStatus", R"({"IsOnline":false,"LastOnline":1780000000000})");
  poller->UserID = "pal";
  poller->CheckOnce = true;
  poller->StartCheck();
  Settle();
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(poller->IsOnline);
  // The answer of the first read is kept under the user's id, and this entry is what the second
  // poller is served further down.
  ASSERT_EQ(cache().FriendsOnlineStatus.count("pal"), 1u);
  EXPECT_EQ(cache().FriendsOnlineStatus["pal"].LastOnline, 1780000000000);
  harness->Advance(10);
  EXPECT_EQ(updates, 1);

  // Later passes of any poller repeat the presence first known, even after it changed.
  WriteCloud("Users/pal/OnlineStatus", R"({"IsOnline":true,"LastOnline":1790000000000})");
  auto* other = engine::GameObject::Create("Chat")->AddComponent<OnlineStatusController>();
  int otherUpdates = 0;
  other->UserID = "pal";
  other->UpdateAction = [&] { ++otherUpdates; };
  // The cloud now says online, but the entry cached above wins: the new poller answers
  // synchronously with the older offline state.
  other->StartCheck();
  EXPECT_EQ(otherUpdates, 1);
  EXPECT_FALSE(other->IsOnline);
}

TEST_F(PresenceViewsTest, WithoutARecordTheUserIsReadEveryIntervalAndTheOwnerHearsNothing) {
  poller->UserID = "quiet";
  poller->StartCheck();
  Settle();
  // Five seconds cover at least two more passes at the 2 s interval. Each finds no record, and
  // none of them may cache that absence, or the record written next would stay unseen.
  harness->Advance(5);
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(poller->IsOnline);
  WriteCloud("Users/quiet/OnlineStatus", R"({"IsOnline":true,"LastOnline":1780000000000})");
  // Just over one interval, so at least one pass falls inside it. Settle then lets the read of
  // that pass answer.
  harness->Advance(2.1);
  Settle();
  EXPECT_EQ(updates, 1) << "the next pass read it";
  EXPECT_TRUE(poller->IsOnline);
}

TEST_F(PresenceViewsTest, AFailedReadLeavesTheUserOfflineAnHourAgoWithoutTellingTheOwner) {
  cloud().faults().Set(cloud::DatabaseOperation::Get, cloud::Fault::Fail("unreachable", 1));
  poller->UserID = "pal";
  // Set to true beforehand, so that the false expected below proves that the failed read itself
  // resets the flag.
  poller->IsOnline = true;
  poller->StartCheck();
  Settle();
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(poller->IsOnline);
  // One hour is 60 x 60 x 1000 ms. Both fields are on the same scale, so their difference needs no
  // kEpoch.
  EXPECT_EQ(poller->ServerTime - poller->UserLastActivity, 3'600'000);
}

TEST_F(PresenceViewsTest, DisablingStopsThePollAndEnablingDoesNotRestartIt) {
  poller->UserID = "pal";
  poller->StartCheck();
  Settle();
  row->SetActive(false);
  poller->StartCheck();  // inactive: nothing happens
  // With this entry present, any poll still running would report at its next pass, which gives the
  // count of zero below its meaning.
  cache().FriendsOnlineStatus["pal"] = OnlineStatus{true, 0};
  row->SetActive(true);
  harness->Advance(10);
  EXPECT_EQ(updates, 0);
  poller->StartCheck();
  EXPECT_EQ(updates, 1);
  // A stored 0 is passed on as plain 0 and is not shifted by kEpoch as the stored 1000 was in the
  // first test.
  EXPECT_EQ(poller->UserLastActivity, 0) << "an unknown last connection stays unknown";
}

TEST_F(PresenceViewsTest, TheLastActivityTextNamesTheLargestUnit) {
  struct Row {
    bool online;
    int64_t agoMs;
    const char* text;
  };
  // The largest whole unit wins and the rest is dropped: 3 days and 2 hours reads as 3 days, and
  // 61,000 ms as 1 minutes, with the plural kept. Below one second the text is empty, and an
  // online user is Online whatever the elapsed time.
  for (const Row& r : {Row{true, 5000, "Online"}, Row{false, 3 * 86'400'000LL + 7'200'000, "Active 3 days ago"},
                       Row{false, 5 * 3'600'000LL, "Active 5 hours ago"}, Row{false, 61'000, "Active 1 minutes ago"},
                       Row{false, 9000, "Active 9 seconds ago"}, Row{false, 400, ""}}) {
    // The text is worked out from these three public fields, so the rows set them directly and no
    // poll has to run.
    poller->IsOnline = r.online;
    poller->ServerTime = 10'000'000'000;
    poller->UserLastActivity = poller->ServerTime - r.agoMs;
    EXPECT_EQ(poller->GetStringLastActivity(), r.text) << r.agoMs;
  }
}

// A 1 x 1 PNG, the picture a cached avatar file holds.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                              0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
                              0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x08,
                              0xd7, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xdd, 0x8d,
                              0xb0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST_F(PresenceViewsTest, TheAvatarViewShowsTheDefaultUntilTheUsersOwnPictureIsKnown) {
  auto* utility = engine::GameObject::Create("Utility")->AddComponent<GameUtility>();
  const std::string url = "https://pics.example/pal.png";
  const std::string name = GameUtility::Url2FileName(url);
  // The length is passed explicitly because the picture contains zero bytes, at which a plain C
  // string would end.
  ASSERT_TRUE(engine::files::WriteFileAtomic(engine::files::Join(engine::Application::persistentDataPath(), name),
                                             std::string(reinterpret_cast<const char*>(kPng), sizeof kPng)));
  // The cache maps the address to the bare file name, not to the full path under the persistent
  // data directory. With the entry and the file in place the picture can be shown without a
  // download.
  utility->Url2PathCache[url] = name;
  WriteCloud(ProfilePath("pal"), Profile{"pal", "Pal", url, "FR"}.ToJson());
  WriteCloud(ProfilePath("faceless"), Profile{"faceless", "Faceless", "", "FR"}.ToJson());

  auto* view = row->AddComponent<FriendsAvatarViewController>();
  view->AvatarImage = row->AddComponent<engine::ui::RawImage>();
  // Borrowed from the settings and compared by pointer: the view must show this very texture, not
  // an equal one.
  engine::Texture* fallback = module->PROFILE_SETTING()->DefaultAvatarTexture.get();
  ASSERT_NE(fallback, nullptr);
  // Two ways to have no picture: nobody has no stored profile, and faceless has one with an empty
  // AvatarUrl.
  for (const char* who : {"nobody", "faceless"}) {
    view->LoadAvatar(who);
    Settle();
    EXPECT_EQ(view->AvatarImage->texture(), fallback) << who;
    EXPECT_EQ(view->CurrentUserID, who);
  }
  view->LoadAvatar("pal");
  EXPECT_EQ(view->AvatarImage->texture(), fallback) << "the default while the profile is read";
  Settle();
  ASSERT_NE(view->AvatarImage->texture(), nullptr);
  EXPECT_NE(view->AvatarImage->texture(), fallback);
  // The stored picture is one pixel wide, so this shows that the file was decoded and not merely
  // that the texture changed.
  EXPECT_EQ(view->AvatarImage->texture()->width(), 1);

  // A row recycled for another user before the first answer comes keeps the second user's picture.
  SocialTest::cache->Profiles.clear();
  // With the profile cache emptied, both ids have to be read from the cloud, so the answer for pal
  // comes when the view already belongs to faceless. Had the cache been left filled, pal would be
  // answered at once and nothing would overlap.
  view->LoadAvatar("pal");
  view->LoadAvatar("faceless");
  Settle();
  EXPECT_EQ(view->AvatarImage->texture(), fallback);

  view->ClearData();
  EXPECT_TRUE(view->CurrentUserID.empty());
  row->SetActive(false);
  EXPECT_EQ(view->AvatarImage->texture(), nullptr) << "a hidden view lets its picture go";
}

}  // namespace

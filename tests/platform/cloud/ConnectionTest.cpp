// Connection state, on-disconnect writes, offline calls, and the store surviving restarts.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "CloudTest.h"
#include "platform/cloud/EmbeddedStore.h"
#include "platform/cloud/OnDisconnect.h"
#include "platform/cloud/ServerValue.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"

using cloud::Variant;

// TEST_P cases need a parameter, so these run just for the values the suite is instantiated with
// at the end; the StoreFileTest cases use TEST_F and run once, with the backend fixed to the
// embedded one.
class ConnectionTest : public CloudTest {};

// What is particular to the embedded store: its file.
class StoreFileTest : public CloudTestBase {
 protected:
  Backend backend() const override { return Backend::Embedded; }
  std::string StoreFile() const { return dir_ + "/database.json"; }
};

TEST_P(ConnectionTest, InfoConnectedFollowsGoingOfflineAndOnline) {
  auto db = Open();
  std::vector<std::string> states;
  db->GetReference(".info/connected").AddValueListener(cloud::ValueHandler([&](const cloud::ValueChangedEventArgs& e) {
    states.push_back(e.snapshot.ToString());
  }));
  // Pumping after each switch delivers that state before the next one is made, so the expected
  // list has one entry per step: attach, offline, online.
  Pump();
  db->GoOffline();
  Pump();
  db->GoOnline();
  Pump();
  EXPECT_EQ(states, (std::vector<std::string>{"True", "False", "True"}));
  // Only success is ruled out; the test leaves open which error a write under .info ends with.
  EXPECT_FALSE(Wait(db->GetReference(".info/connected").SetValueAsync(false)).isCompletedSuccessfully());
}

TEST_P(ConnectionTest, OnDisconnectWritesApplyWhenTheClientGoesOfflineAndOnlyOnce) {
  auto me = Open();
  auto friendDevice = Open();
  auto isOnline = me->GetReference("Users/me/OnlineStatus/IsOnline");
  auto lastSeen = me->GetReference("Users/me/OnlineStatus/LastSeen");
  ASSERT_TRUE(Wait(isOnline.OnDisconnect().SetValue(false)).isCompletedSuccessfully());
  ASSERT_TRUE(Wait(lastSeen.OnDisconnect().SetValue(cloud::ServerValue::Timestamp())).isCompletedSuccessfully());
  // Written after both registrations, so the false seen later can come only from the disconnect,
  // and not from a registration applied too early.
  ASSERT_TRUE(Wait(isOnline.SetValueAsync(true)).isCompletedSuccessfully());

  std::vector<std::string> seen;
  friendDevice->GetReference("Users/me/OnlineStatus/IsOnline")
      .AddValueListener(
          cloud::ValueHandler([&](const cloud::ValueChangedEventArgs& e) { seen.push_back(e.snapshot.ToString()); }));
  Pump();
  AdvanceClock(60);  // the timestamp is taken when the write is made, at disconnect
  me->GoOffline();
  Pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"True", "False"}));
  auto stamp = Read(friendDevice->GetReference("Users/me/OnlineStatus/LastSeen")).value();
  // Exact equality would fail if the stamp had been taken at registration, because AdvanceClock
  // moved the time on in between.
  EXPECT_EQ(stamp, Variant(cloud::EmbeddedStore::NowMilliseconds()));

  // Registrations are spent; a reconnect must register again.
  me->GoOnline();
  // The value is set back to true without a new OnDisconnect. If the first registration were still
  // alive, the second GoOffline would turn it to false again.
  ASSERT_TRUE(Wait(isOnline.SetValueAsync(true)).isCompletedSuccessfully());
  me->GoOffline();
  Pump();
  EXPECT_EQ(Read(friendDevice->GetReference("Users/me/OnlineStatus/IsOnline")).value(), Variant(true));
}

TEST_P(ConnectionTest, ClosingAClientAppliesItsOnDisconnectWrites) {
  auto watcher = Open();
  {
    // Leaving this block drops the client without a GoOffline call. The watcher is opened outside
    // it, so it can still read afterwards.
    auto me = Open();
    auto ref = me->GetReference("Users/me/OnlineStatus/IsOnline");
    Wait(ref.SetValueAsync(true));
    Wait(ref.OnDisconnect().SetValue(false));
    auto cancelled = me->GetReference("Users/me/OnlineStatus/Other");
    Wait(cancelled.OnDisconnect().SetValue("x"));
    Wait(cancelled.OnDisconnect().Cancel());
  }
  // Comparing the whole parent checks two things at once: IsOnline was rewritten by its
  // registration, and the cancelled registration wrote no Other child.
  EXPECT_EQ(Read(watcher->GetReference("Users/me/OnlineStatus")).GetRawJsonValue(), R"({"IsOnline":false})");
}

TEST_P(ConnectionTest, CallsMadeOfflineWaitAndGoThroughOnReconnect) {
  auto me = Open();
  auto other = Open();
  me->GoOffline();
  // The two tasks are kept and not waited on, since neither can finish before GoOnline.
  auto write = me->GetReference("Users/me/Profile/DisplayName").SetValueAsync("Player1234");
  auto read = me->GetReference("Users/other/Profile").GetValueAsync();
  // Written after the read was issued. The read later yields "Other", which shows that it is
  // answered from the state at reconnect and not from the state at the call.
  Wait(other->GetReference("Users/other/Profile/DisplayName").SetValueAsync("Other"));
  Pump();
  EXPECT_FALSE(write->isDone());
  EXPECT_FALSE(read->isDone());
  EXPECT_FALSE(Read(other->GetReference("Users/me/Profile")).exists());
  me->GoOnline();
  Pump();
  EXPECT_TRUE(write->isCompletedSuccessfully());
  EXPECT_EQ(read->result().Child("DisplayName").value(), Variant("Other"));
  EXPECT_EQ(Read(other->GetReference("Users/me/Profile/DisplayName")).value(), Variant("Player1234"));
}

TEST_P(ConnectionTest, ListenersCatchUpOnReconnect) {
  auto me = Open();
  auto other = Open();
  std::vector<std::string> added;
  me->GetReference("UserFriends/me")
      .AddChildAddedListener(
          cloud::ChildHandler([&](const cloud::ChildChangedEventArgs& e) { added.push_back(e.snapshot.key()); }));
  // The listener attaches while the location is still empty, so the f1 reported later can come
  // only from catching up.
  Pump();
  me->GoOffline();
  Wait(other->GetReference("UserFriends/me/f1").SetValueAsync(0));
  Pump();
  EXPECT_TRUE(added.empty());
  me->GoOnline();
  Pump();
  EXPECT_EQ(added, std::vector<std::string>{"f1"});
}

TEST_F(StoreFileTest, TheStoreSurvivesARestartWithEveryValueType) {
  // The text is compared as a string after the restart, so its keys are in sorted order. Whole is
  // 2.0 to check that a double without a fraction does not come back as an integer.
  const std::string json =
      R"({"Data":{"CoinNum":1500,"IsBuyGiftBox":true,"Name":"Player42","Score":12.25,"Version":3,"Whole":2.0}})";
  {
    auto db = Open();
    SetJson(db->GetReference("Users/dev1"), json);
    // This is 2^53 + 1, the smallest positive integer a double cannot hold; a trip through a
    // double would turn it into 9007199254740992.
    Wait(db->GetReference("Big").SetValueAsync(int64_t(9007199254740993)));
  }
  auto db = Open();
  auto snap = Read(db->GetReference("Users/dev1"));
  EXPECT_EQ(snap.GetRawJsonValue(), json);
  EXPECT_TRUE(snap.Child("Data/Whole").value().isDouble());
  EXPECT_TRUE(snap.Child("Data/CoinNum").value().isInt64());
  EXPECT_EQ(Read(db->GetReference("Big")).value().int64Value(), 9007199254740993);
  // Also catches temporary files or set-aside copies that saving or loading might leave in the
  // directory.
  for (auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename(), "database.json") << "left behind: " << entry.path();
}

TEST_F(StoreFileTest, ChangesReachTheFileSoonWithoutClosing) {
  auto db = Open();
  // The test counts on this giving the store that db already uses, so that the shorter delay
  // governs the write made through db.
  auto store = cloud::EmbeddedStore::Open(dir_);
  store->SetFlushDelay(0.01);
  Wait(db->GetReference("Users/dev1/Data/CoinNum").SetValueAsync(77));
  bool written = false;
  // Polls up to 200 times with 10 ms sleeps, so for about two seconds at least, and stops at the
  // first hit. db stays open throughout, so closing cannot be what saved the value.
  for (int i = 0; i < 200 && !written; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto text = engine::files::ReadFile(StoreFile());
    // A file that does not exist yet gives no text and counts as not written, so the loop goes on.
    written = text && text->find("\"CoinNum\":77") != std::string::npos;
  }
  EXPECT_TRUE(written);
  auto text = engine::files::ReadFile(StoreFile());
  ASSERT_TRUE(text);
  // With exceptions turned off, parse returns a discarded value on bad input, so a half-written
  // file fails the check instead of throwing.
  EXPECT_FALSE(nlohmann::json::parse(*text, nullptr, false).is_discarded());
}

TEST_F(StoreFileTest, OnDisconnectWritesLeftByALostClientAreAppliedAtTheNextOpen) {
  // What a run that ended without closing its client leaves behind.
  std::ofstream(StoreFile()) << R"({"data":{"Users":{"me":{"OnlineStatus":{"IsOnline":true}}}},)"
                             << R"("onDisconnect":[{"path":"Users/me/OnlineStatus/IsOnline","value":false}]})";
  auto db = Open();
  EXPECT_EQ(Read(db->GetReference("Users/me/OnlineStatus/IsOnline")).value(), Variant(false));
}

TEST_F(StoreFileTest, AnUnreadableStoreIsKeptAsideNotOverwritten) {
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // Open reads it.
  std::ofstream(StoreFile()) << "{ not json";
  auto db = Open();
  EXPECT_FALSE(Read(db->GetReference("")).exists());
  EXPECT_TRUE(engine::files::Exists(StoreFile() + ".unreadable"));
}

TEST_F(StoreFileTest, AStoreFileThatCannotBeReadWholeIsKeptAside) {
  std::string deep = R"({"data":)";
  for (int i = 0; i < 40000; ++i) deep += R"({"a":)";
  // 40000 braces close the nested maps and one more closes the outer object, so the text is
  // well-formed JSON and its depth is the only trouble.
  deep += "1" + std::string(40000, '}') + "}";
  // Four of these pair a good "data" with a broken "onDisconnect". Loading just the good half
  // would make the root exist and fail the check below.
  const std::string cases[] = {
      R"({"data":{},"onDisconnect":[{"path":5,"value":1}]})",
      R"({"data":{"a":1},"onDisconnect":[{"value":1}]})",
      R"({"data":{"a":1},"onDisconnect":[{"path":"a/$b","value":1}]})",
      R"({"data":{"a":1},"onDisconnect":[{"path":"a","value":{"b.c":1}}]})",
      R"({"data":{"a":1},"onDisconnect":{"path":"a"}})",
      R"({"data":{"a.b":1}})",
      R"([{"data":{"a":1}}])",
      deep,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 80));
    // Clears the copy set aside in the round before, so the later comparison sees this round's
    // file. Removing a missing file is no error, which covers the first round.
    std::filesystem::remove(StoreFile() + ".unreadable");
    std::ofstream(StoreFile()) << text;
    {
      auto db = Open();
      EXPECT_FALSE(Read(db->GetReference("")).exists()) << "nothing is read from a file read only in part";
    }
    EXPECT_EQ(engine::files::ReadFile(StoreFile() + ".unreadable"), text);
    // Checked after the client has closed, so closing a store that took no writes must not create
    // a new file either.
    EXPECT_FALSE(engine::files::Exists(StoreFile()));
  }
}

TEST_F(StoreFileTest, ValuesAtTheDepthLimitSurviveARestart) {
  std::string path = "p";
  // The path starts with one segment, so counting from 1 gives exactly kMaxDepth segments; a limit
  // of 3 would give p/p/p.
  for (std::size_t i = 1; i < cloud::kMaxDepth; ++i) path += "/p";
  std::string value = "1";
  for (std::size_t i = 0; i < cloud::kMaxDepth; ++i) value = R"({"v":)" + value + "}";
  {
    auto db = Open();
    // The value adds kMaxDepth levels below a path that already has as many, so loading has to
    // accept nesting about twice as deep as either limit.
    SetJson(db->GetReference(path), value);
  }
  auto db = Open();
  EXPECT_EQ(Read(db->GetReference(path)).GetRawJsonValue(), value);
  EXPECT_FALSE(engine::files::Exists(StoreFile() + ".unreadable"));
}

TEST_F(StoreFileTest, TheDefaultClientKeepsItsStoreInTheDataDirectory) {
  std::string old = engine::Application::persistentDataPath();
  engine::Application::SetPersistentDataPath(dir_);
  // Drops a default instance that may already exist, so the next one is created after the data
  // path has changed.
  cloud::Database::ResetDefaultInstance();
  auto db = cloud::Database::DefaultInstance();
  // The value must still reach the file and survive the reset with this set to false.
  db->SetPersistenceEnabled(false);
  Wait(db->GetReference("Users/dev1/Data/Version").SetValueAsync(4));
  // Gives up the test's own handle first, so that it does not keep the client alive through the
  // reset.
  db.reset();
  cloud::Database::ResetDefaultInstance();  // closes the store, which saves it
  auto text = engine::files::ReadFile(dir_ + "/cloud/database.json");
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\"Version\":4"), std::string::npos);
  EXPECT_EQ(Read(cloud::Database::DefaultInstance()->GetReference("Users/dev1/Data/Version")).value(), Variant(4));
  // The instance created by the read above works on dir_, so it is dropped before the old path is
  // restored.
  cloud::Database::ResetDefaultInstance();
  engine::Application::SetPersistentDataPath(old);
}

CLOUD_BACKENDS(ConnectionTest);

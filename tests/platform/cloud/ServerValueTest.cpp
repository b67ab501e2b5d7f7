// Values the service fills in: the time of the write, and increments made atomically.
#include "CloudTest.h"
#include "platform/cloud/ServerValue.h"

using cloud::ServerValue;
using cloud::Variant;

// Writes placeholders that are resolved when the write is applied, instead of numbers worked out
// on the device, and checks what ends up stored. Two clients queue increments on the same counters
// without waiting for each other; all writes are then awaited and the node is read once, so a lost
// or doubled increment shows in the totals.
class ServerValueTest : public CloudTest {};

TEST_P(ServerValueTest, IncrementsAddToTheStoredNumberAndTimestampsAreTheServiceTime) {
  auto a = Open();
  auto b = Open();
  auto node = a->GetReference("ChallengeMatch/m1");
  SetJson(node, R"({"TotalBet":700,"TotalPlayer":1,"MatchName":"level-7","Ratio":0.5})");
  std::vector<std::shared_ptr<cloud::Task>> writes;
  for (int i = 0; i < 10; ++i) {
    // Two devices raising the counters at once, with no transaction: every increment counts.
    writes.push_back(a->GetReference("ChallengeMatch/m1").UpdateChildrenAsync(
        {{"TotalBet", ServerValue::Increment(int64_t(700))}, {"TotalPlayer", ServerValue::Increment(int64_t(1))}}));
    writes.push_back(b->GetReference("ChallengeMatch/m1/TotalBet").SetValueAsync(ServerValue::Increment(int64_t(700))));
  }
  writes.push_back(node.Child("Ratio").SetValueAsync(ServerValue::Increment(0.25)));
  writes.push_back(node.Child("MatchName").SetValueAsync(ServerValue::Increment(int64_t(3))));
  writes.push_back(node.Child("Absent").SetValueAsync(ServerValue::Increment(int64_t(-2))));
  writes.push_back(node.Child("Stamp").SetValueAsync(ServerValue::Timestamp()));
  for (auto& w : writes) ASSERT_TRUE(Wait(w).isCompletedSuccessfully()) << w->errorMessage();
  auto snap = Read(b->GetReference("ChallengeMatch/m1"));
  // Each of the ten rounds adds 700 twice, once per client: 700 + 20 * 700 = 14700. TotalPlayer is
  // raised by one client only: 1 + 10 = 11.
  EXPECT_EQ(snap.Child("TotalBet").value(), Variant(700 + 20 * 700));
  EXPECT_EQ(snap.Child("TotalPlayer").value(), Variant(11));
  EXPECT_EQ(snap.Child("Ratio").value(), Variant(0.75));
  EXPECT_EQ(snap.Child("MatchName").value(), Variant(3)) << "what is not a number is replaced";
  EXPECT_EQ(snap.Child("Absent").value(), Variant(-2));
  // An exact match, which needs a clock that stands still between the write and this line.
  EXPECT_EQ(snap.Child("Stamp").value(), Variant(cloud::EmbeddedStore::NowMilliseconds()));
  EXPECT_EQ(Wait(node.Child("Bad").SetValueAsync(Variant::FromMap({{".sv", "yesterday"}}))).errorCode(),
            int(cloud::DatabaseErrorCode::InvalidValue));
}

CLOUD_BACKENDS(ServerValueTest);

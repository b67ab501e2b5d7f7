// Transactions: re-run on the current value until the write wins, abort, and contention.
#include "CloudTest.h"

using cloud::MutableData;
using cloud::TransactionResult;
using cloud::Variant;

namespace {
// Absent or non-integer data counts as 0, as the game's counters do.
TransactionResult Increment(MutableData& data, int* runs) {
  // Counts runs, not commits: a transaction may call its handler several times, and any side
  // effect in it is repeated each time.
  ++*runs;
  Variant v = data.value();
  // Nothing stored gives 0 and so a write of 1; a stored 7 gives 8.
  int64_t n = v.isInt64() ? v.int64Value() : 0;
  data.SetValue(n + 1);
  return TransactionResult::Success(data);
}
}  // namespace

// Takes a pair as its parameter: the back end and how often the main thread is drained while
// transactions are being started.
class TransactionTest : public CloudTestBase, public ::testing::WithParamInterface<std::tuple<Backend, int>> {
 protected:
  Backend backend() const override { return std::get<0>(GetParam()); }
};

// Two devices raise one counter 50 times each, interleaved; every increment must land once.
TEST_P(TransactionTest, TwoClientsInterleavingOneHundredIncrementsReachExactlyOneHundred) {
  const int drainEvery = std::get<1>(GetParam());  // 0: start everything before any answer arrives
  auto a = Open();
  auto b = Open();
  // Shared by the handlers of both clients and not atomic, so they must not run at the same time
  // on different threads.
  int runs = 0;
  std::vector<std::shared_ptr<cloud::TransactionTask>> tasks;
  for (int i = 0; i < 50; ++i) {
    tasks.push_back(a->GetReference("ChallengeMatch/m1/TotalPlayer").RunTransaction([&](MutableData& d) {
      return Increment(d, &runs);
    }));
    tasks.push_back(b->GetReference("ChallengeMatch/m1/TotalPlayer").RunTransaction([&](MutableData& d) {
      return Increment(d, &runs);
    }));
    // Testing drainEvery first keeps 0 out of the modulo. With 3 the queue is drained at i = 0, 3,
    // 6 and so on, with 1 in every round.
    if (drainEvery && i % drainEvery == 0) engine::MainThread::Drain();
  }
  Pump();
  for (auto& t : tasks) {
    ASSERT_TRUE(t->isCompletedSuccessfully()) << t->errorMessage();
    EXPECT_TRUE(t->committed());
  }
  EXPECT_EQ(Read(a->GetReference("ChallengeMatch/m1/TotalPlayer")).value(), Variant(100));
  // One run per transaction would make exactly 100. More runs with a total of still 100 means that
  // the rejected ones left nothing behind.
  EXPECT_GT(runs, 100);  // stale first runs were rejected and run again
}

// Two back ends times three intervals give six instances of the test.
INSTANTIATE_TEST_SUITE_P(Interleavings, TransactionTest,
                         ::testing::Combine(::testing::Values(Backend::Embedded, Backend::Rest),
                                            ::testing::Values(0, 1, 3)),
                         [](const auto& info) {
                           // Builds names such as Embedded_DrainEvery0. GoogleTest needs them
                           // unique and made of letters, digits and underscores.
                           return std::string(std::get<0>(info.param) == Backend::Embedded ? "Embedded" : "Rest") +
                                  "_DrainEvery" + std::to_string(std::get<1>(info.param));
                         });

class TransactionRulesTest : public CloudTest {};

TEST_P(TransactionRulesTest, FirstRunMaySeeNothingThenRunsOnTheStoredValue) {
  auto db = Open();
  auto ref = db->GetReference("Leaderboard/total_level/GLOBAL/dev1");
  ASSERT_TRUE(Wait(ref.SetValueAsync(15)).isCompletedSuccessfully());
  std::vector<std::string> seen;
  auto t = ref.RunTransaction([&](MutableData& d) {
    seen.push_back(d.value().ToString());
    int64_t stored = d.value().isInt64() ? d.value().int64Value() : 0;
    // The first run sees nothing and proposes max(0, 12) = 12, which must not be stored. The
    // second sees 15 and keeps max(15, 12) = 15, so a lower score never replaces a higher one.
    d.SetValue(std::max<int64_t>(stored, 12));
    return TransactionResult::Success(d);
  });
  Wait(t);
  EXPECT_EQ(seen, (std::vector<std::string>{"", "15"}));
  EXPECT_TRUE(t->committed());
  EXPECT_EQ(t->result().value(), Variant(15));
  EXPECT_EQ(Read(ref).value(), Variant(15));
}

TEST_P(TransactionRulesTest, AbortWritesNothingAndIsNotASuccess) {
  auto db = Open();
  auto ref = db->GetReference("UnreadMessages/me/you");
  ASSERT_TRUE(Wait(ref.SetValueAsync(3)).isCompletedSuccessfully());
  auto t = ref.RunTransaction([](MutableData&) { return TransactionResult::Abort(); });
  Wait(t);
  // An abort ends the task as faulted with a code of its own, so callers can tell it from other
  // errors.
  EXPECT_TRUE(t->isFaulted());
  EXPECT_FALSE(t->committed());
  EXPECT_EQ(t->errorCode(), int(cloud::DatabaseErrorCode::TransactionAborted));
  EXPECT_EQ(Read(ref).value(), Variant(3));
}

TEST_P(TransactionRulesTest, ListenersSeeTheCommittedValueOnce) {
  auto db = Open();
  auto ref = db->GetReference("ChallengeMatch/m1/TotalBet");
  std::vector<std::string> values;
  // Registered before any write, so the first entry is the empty node. Each transaction may then
  // add one entry only; a value from a rejected run would show up as an extra one.
  ref.AddValueListener(
      cloud::ValueHandler([&](const cloud::ValueChangedEventArgs& e) { values.push_back(e.snapshot.ToString()); }));
  int runs = 0;
  Wait(ref.RunTransaction([&](MutableData& d) { return Increment(d, &runs); }));
  Wait(ref.RunTransaction([&](MutableData& d) { return Increment(d, &runs); }));
  Pump();
  EXPECT_EQ(values, (std::vector<std::string>{"", "1", "2"}));
}

TEST_P(TransactionRulesTest, AThrowingHandlerFailsTheTransactionAndWritesNothing) {
  auto db = Open();
  auto ref = db->GetReference("ChallengeMatch/m1/TotalBet");
  ASSERT_TRUE(Wait(ref.SetValueAsync(10)).isCompletedSuccessfully());
  auto t = ref.RunTransaction([](MutableData& d) -> TransactionResult {
    // The first run is handed null although 10 is stored, and that is where this throws. A handler
    // has to accept null as a passing state, or it fails on data that is in fact there.
    if (d.value().isNull()) throw std::runtime_error("not a number");
    return TransactionResult::Success(d);
  });
  Wait(t);
  EXPECT_TRUE(t->isFaulted());
  // The exception does not escape to the caller; its text is carried in the task's error message.
  EXPECT_NE(t->errorMessage().find("not a number"), std::string::npos);
  EXPECT_EQ(Read(ref).value(), Variant(10));
}

CLOUD_BACKENDS(TransactionRulesTest);

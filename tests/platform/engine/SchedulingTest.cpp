// Fixed steps, invokes and routines on the virtual clock.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

using namespace engine;

namespace {

class Scheduling : public ::testing::Test {
 protected:
  engine::testing::Harness h;
};

// Counts fixed steps and keeps the delta seen in each. Inside FixedUpdate, Time::deltaTime() has
// to give the fixed step of 0.02 s, not the length of the frame.
class FixedCounter : public Behaviour {
 public:
  int steps = 0;
  std::vector<float> deltas;
  void FixedUpdate() override {
    ++steps;
    deltas.push_back(Time::deltaTime());
  }
};

TEST_F(Scheduling, FixedStepsAccumulateScaledTime) {
  auto* c = GameObject::Create("F")->AddComponent<FixedCounter>();
  h.Step(1);  // Start frame; 1/60 s < 0.02 s, no step yet
  EXPECT_EQ(c->steps, 0);
  h.Step(59);  // one second in all: 50 steps of 0.02 s
  EXPECT_EQ(c->steps, 50);
  for (float d : c->deltas) EXPECT_FLOAT_EQ(d, 0.02f);
  // At half speed 60 frames bring 0.5 s of scaled time, which is 25 more steps: 50 + 25 = 75. At
  // scale 0 no time accumulates, so the count stays.
  Time::SetTimeScale(0.5f);
  h.Step(60);
  EXPECT_EQ(c->steps, 75);
  Time::SetTimeScale(0.f);
  h.Step(30);
  EXPECT_EQ(c->steps, 75);
  // A long frame runs several steps in one go.
  Time::SetTimeScale(1.f);
  int before = c->steps;
  // 0.1 s holds five steps of 0.02 s, and all of them run inside this one frame.
  Engine::Get().Frame(0.1);
  EXPECT_EQ(c->steps - before, 5);
}

TEST_F(Scheduling, RepeatingInvokeCatchesUpAcrossFrames) {
  auto* b = GameObject::Create("T")->AddComponent<Behaviour>();
  int ticks = 0;
  // The period is shorter than a 1/60 s frame, so some frames have to make two calls to keep up.
  // The tolerance of 1 below allows for a call that falls right at the end of the second.
  b->InvokeRepeating("InvokeReducingFillAmount", 0.01f, 0.01f, [&] { ++ticks; });
  h.Advance(1.0);
  // One call per elapsed 0.01 s period, whatever the frame length.
  EXPECT_NEAR(ticks, 100, 1);
  b->CancelInvoke("InvokeReducingFillAmount");
  EXPECT_FALSE(b->IsInvoking("InvokeReducingFillAmount"));
  int frozen = ticks;
  h.Advance(0.5);
  EXPECT_EQ(ticks, frozen);
}

TEST_F(Scheduling, InvokesSurviveInactivityRoutinesDoNot) {
  auto* go = GameObject::Create("Host");
  auto* b = go->AddComponent<Behaviour>();
  int invoked = 0, resumed = 0;
  b->Invoke("Later", 0.5f, [&] { ++invoked; });
  // The counter is passed as a parameter because a coroutine copies its parameters into its own
  // frame, while captures stay in the lambda object.
  auto loop = [](int* counter) -> Routine {
    for (;;) {
      ++*counter;
      co_await Wait(0.1f);
    }
  };
  b->StartRoutine("Loop", loop(&resumed));
  EXPECT_EQ(resumed, 1) << "a routine runs to its first wait inside the start call";
  h.Advance(0.25);
  int atDeactivation = resumed;
  // One count comes from the start call and two from the waits that end near 0.1 s and 0.2 s.
  EXPECT_GE(atDeactivation, 3);
  go->SetActive(false);
  h.Advance(0.5);
  EXPECT_EQ(resumed, atDeactivation);
  // The invoke fell due 0.5 s after it was set, while the host was inactive, and still ran; the
  // routine was dropped at deactivation.
  EXPECT_EQ(invoked, 1);
  EXPECT_EQ(b->runningRoutineCount(), 0);
  // Re-enabling does not restart it.
  go->SetActive(true);
  h.Advance(0.3);
  EXPECT_EQ(resumed, atDeactivation);
}

TEST_F(Scheduling, StopRoutineByNameIsPerHostAndDisablingDoesNotStop) {
  auto* a = GameObject::Create("A")->AddComponent<Behaviour>();
  auto* b = GameObject::Create("B")->AddComponent<Behaviour>();
  int na = 0, nb = 0;
  auto count = [](int* n) -> Routine {
    for (;;) {
      co_await NextFrame();
      ++*n;
    }
  };
  // Two routines may share a name on one host. Each counts once a frame, so two frames give 4, and
  // StopRoutine("Count") ends both while B's routine of that name runs on.
  a->StartRoutine("Count", count(&na));
  a->StartRoutine("Count", count(&na));
  b->StartRoutine("Count", count(&nb));
  h.Step(2);
  EXPECT_EQ(na, 4);
  EXPECT_EQ(nb, 2);
  a->StopRoutine("Count");
  b->SetEnabled(false);  // only deactivation stops routines
  h.Step(2);
  EXPECT_EQ(na, 4);
  EXPECT_EQ(nb, 4);
}

TEST_F(Scheduling, RoutineWaitsScaledRealtimeUntilAndChildren) {
  auto* b = GameObject::Create("R")->AddComponent<Behaviour>();
  std::vector<std::string> trace;
  bool flag = false;
  auto child = [](std::vector<std::string>* t) -> Routine {
    t->push_back("child");
    co_await Wait(0.1f);
    t->push_back("child done");
  };
  auto main = [child](std::vector<std::string>* t, bool* f) -> Routine {
    // A wait of zero still gives up the rest of the frame, which is why the trace is empty right
    // after the start call.
    co_await Wait(0.f);
    t->push_back("after one frame");
    co_await WaitUntil([f] { return *f; });
    t->push_back("flag");
    co_await child(t);
    t->push_back("after child");
    co_await WaitRealtime(0.2f);
    t->push_back("realtime");
  };
  b->StartRoutine("Main", main(&trace, &flag));
  EXPECT_TRUE(trace.empty());
  h.Step();
  EXPECT_EQ(trace, std::vector<std::string>{"after one frame"});
  h.Step(5);
  // The condition is looked at again in the next frame; that same frame logs "flag" and runs the
  // child up to its first wait, so "child" is the last entry.
  flag = true;
  h.Step();
  EXPECT_EQ(trace.back(), "child");
  Time::SetTimeScale(0.f);
  h.Advance(1.0);
  EXPECT_EQ(trace.back(), "child") << "scaled waits freeze at time scale 0";
  Time::SetTimeScale(1.f);
  h.Advance(0.2);
  EXPECT_EQ(trace.back(), "after child");
  // The real-time wait began about halfway through the last 0.2 s, so another 0.25 s is more than
  // enough to end it.
  h.Advance(0.25);
  EXPECT_EQ(trace.back(), "realtime");
}

TEST_F(Scheduling, RoutineMayRunOnAnotherHostAndDiesWithIt) {
  auto* gun = GameObject::Create("Gun")->AddComponent<Behaviour>();
  int steps = 0;
  auto wait = [](int* n) -> Routine {
    for (;;) {
      ++*n;
      co_await NextFrame();
    }
  };
  gun->StartRoutine("WaitForNextFire", wait(&steps));
  h.Step(3);
  // One count inside the start call and one for each of three frames.
  EXPECT_EQ(steps, 4);
  Destroy(gun->gameObject());
  h.Step(3);
  EXPECT_EQ(steps, 5) << "runs in the frame of the destroy, then never again";
}

TEST_F(Scheduling, AnExceptionInARoutineEndsOnlyThatRoutine) {
  auto* b = GameObject::Create("R")->AddComponent<Behaviour>();
  auto bad = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("bad routine");
  };
  int n = 0;
  auto good = [](int* c) -> Routine {
    for (;;) {
      ++*c;
      co_await NextFrame();
    }
  };
  b->StartRoutine("Bad", bad());
  b->StartRoutine("Good", good(&n));
  // Bad throws in the first of these frames. Good still counts in all three, plus once at its
  // start, and is the one routine left running.
  h.Step(3);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(b->runningRoutineCount(), 1);
}

}  // namespace

namespace {

Routine CountFrames(int* n) {
  for (;;) {
    ++*n;
    co_await NextFrame();
  }
}
// The awaited child loops without end, so this routine stays suspended here, and stopping it has
// to reach down to the child.
Routine AwaitCounter(int* n) { co_await CountFrames(n); }

TEST_F(Scheduling, StoppingARoutineStopsTheChildItAwaits) {
  struct Case {
    const char* how;
    bool byHandle;
  };
  for (const Case& c : {Case{"by name", false}, Case{"by handle", true}}) {
    SCOPED_TRACE(c.how);
    auto* b = GameObject::Create("P")->AddComponent<Behaviour>();
    int counted = 0;
    RoutineHandle handle = b->StartRoutine("P", AwaitCounter(&counted));
    h.Step(3);
    // Without this guard a child that had not been counting at all would pass the comparison
    // below.
    ASSERT_GT(counted, 1);
    if (c.byHandle) b->StopRoutine(handle);
    else b->StopRoutine("P");
    int at = counted;
    h.Step(3);
    EXPECT_EQ(counted, at) << "the awaited child keeps counting";
  }
}

TEST_F(Scheduling, RepeatingInvokesKeepTimeWithoutDrift) {
  struct Case {
    double frame;
    float delay, rate;
    double run;
    int calls;
  };
  // The counts are exact and include the call due at the very end of the run: with delay and rate
  // 0.1 the calls fall at 0.1, 0.2 and so on to 1.0, which makes 10. The float 0.1f is slightly
  // more than 0.1, so adding it up without care would push the last call past the end.
  for (const Case& c : {Case{0.1, 0.1f, 0.1f, 1.0, 10}, Case{1.0 / 60, 0.05f, 0.05f, 3.0, 60},
                        Case{0.02, 0.3f, 0.3f, 3.0, 10}, Case{1.0 / 60, 0.1f, 0.1f, 10.0, 100}}) {
    SCOPED_TRACE(std::to_string(c.frame) + " s frames, every " + std::to_string(c.rate) + " s");
    engine::testing::Harness local;
    Engine::Get().SetFrameLength(c.frame);
    auto* b = GameObject::Create("T")->AddComponent<Behaviour>();
    int calls = 0;
    b->InvokeRepeating("Tick", c.delay, c.rate, [&] { ++calls; });
    h.Advance(c.run);
    EXPECT_EQ(calls, c.calls);
  }
}

}  // namespace

// The loader's sign-in for each way the answer comes: in time, never within the 15 s limit and
// then late (with the prompt still up, or after the player chose offline play), failed, cancelled.
// Whatever happens, the prompt is offered once, a success signs in however late it is, and the
// loader goes past its sign-in step exactly once.
#include <algorithm>

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/startup/LoadingOnces.h"
#include "data/GamePlayData.h"
#include "platform/cloud/Auth.h"
#include "platform/cloud/Fault.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/TestPointer.h"
#include "social/PersonaLoomManager.h"
#include "tests/flows/FlowFixture.h"

namespace {

bool Active(const char* name) {
  engine::GameObject* go = engine::GameObject::Find(name);
  return go && go->activeInHierarchy();
}

int CountLines(const std::string& text) {
  const auto& lines = engine::Log::Captured();
  return int(std::count_if(lines.begin(), lines.end(), [&](const auto& e) { return e.text == text; }));
}

int CountLinesStartingWith(const std::string& prefix) {
  const auto& lines = engine::Log::Captured();
  return int(std::count_if(lines.begin(), lines.end(), [&](const auto& e) { return e.text.rfind(prefix, 0) == 0; }));
}

enum class Then { Nothing, ReleaseWhilePrompted, PlayOfflineThenRelease };

struct Case {
  const char* name;
  cloud::Fault fault;
  Then then;
  bool signedIn;
  const char* failureLine;  // the one "Fail to Login" line, or nullptr
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SignInFlowTest : public FlowTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SignInFlowTest, PromptOnceSignInWheneverItSucceedsLoaderAdvancedOnce) {
  const Case& c = GetParam();
  engine::Prefs::SetInt("DeservedOnline", 1);
  auto& auth = cloud::Auth::DefaultInstance();
  if (c.fault.kind != cloud::Fault::Kind::None) auth.faults().Set(cloud::AuthOperation::SignIn, c.fault);
  int onPlayerOffline = 0;
  static int key;
  EventDispatcher::GetInstance().GetEventManagerInstance().AddEventListener(
      EventStringEnum::OnPlayerOffLine, Listener<>(&key, [&] { ++onPlayerOffline; }));
  StartGame();

  if (c.then == Then::Nothing) {
    StepUntil([&] { return InLobby() || Active("OffLineTipPlane"); }, 60 * 20);
  } else {
    ASSERT_TRUE(StepUntil([&] { return Active("OffLineTipPlane"); }, 60 * 20)) << "the 15 s limit offers the prompt";
    EXPECT_EQ(LoadingOnces::Instance->LoadingStep(), 3) << "the loader still waits";
    if (c.then == Then::PlayOfflineThenRelease) {
      // The player takes offline play; the answer comes while the loader runs its later steps.
      ASSERT_TRUE(engine::ui::TestPointer::Click("Button_SureOffline"));
      harness->Step();
      EXPECT_GE(LoadingOnces::Instance->LoadingStep(), 4);
    }
    auth.ReleaseHeld();  // the answer arrives late
  }
  if (c.signedIn) {
    ASSERT_TRUE(StepUntil([&] { return InLobby(); })) << "the sign-in moves the loader on";
  }
  harness->Advance(3.0);

  PersonaLoomManager* m = PersonaLoomManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->IsUserLogined(), c.signedIn);
  EXPECT_EQ(onPlayerOffline, c.signedIn ? 1 : 0);
  int expectedFailures = c.failureLine ? 1 : 0;
  EXPECT_EQ(CountLinesStartingWith("Fail to Login : "), expectedFailures) << "the prompt is offered once";
  if (c.failureLine) {
    EXPECT_EQ(CountLines(c.failureLine), 1);
  }
  // A failed sign-in leaves the loader waiting at the prompt; every other run passes each step once.
  for (int step = 3; step <= 6; ++step)
    EXPECT_EQ(CountLines("LoadingStep Num " + std::to_string(step)), c.signedIn && step < 6 ? 1 : 0) << "step " << step;
  if (c.signedIn) {
    EXPECT_TRUE(InLobby());
    EXPECT_FALSE(GamePlayData::Instance().IsOffline()) << "a late success still marks the game online";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SignInFlowTest,
    ::testing::Values(
        Case{"InTime", cloud::Fault{}, Then::Nothing, true, nullptr},
        Case{"LateWhilePrompted", cloud::Fault::Hang(1), Then::ReleaseWhilePrompted, true,
             "Fail to Login : wait too long!"},
        Case{"LateAfterOfflinePlay", cloud::Fault::Hang(1), Then::PlayOfflineThenRelease, true,
             "Fail to Login : wait too long!"},
        Case{"Failed", cloud::Fault::Fail("no route to the service", 1), Then::Nothing, false,
             "Fail to Login : no route to the service"},
        Case{"Cancelled", cloud::Fault::Cancel(1), Then::Nothing, false,
             "Fail to Login : SignInWithEmailAndPasswordAsync was canceled."}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

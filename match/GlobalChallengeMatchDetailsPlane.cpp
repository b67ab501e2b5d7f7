#include "match/GlobalChallengeMatchDetailsPlane.h"

#include "platform/engine/Reflection.h"

engine::Ref<GlobalChallengeMatchDetailsPlane> GlobalChallengeMatchDetailsPlane::instance;

void GlobalChallengeMatchDetailsPlane::Awake() { instance = this; }

void GlobalChallengeMatchDetailsPlane::OnDestroy() {
  if (instance == this) instance.reset();
}

void GlobalChallengeMatchDetailsPlane::Init(std::shared_ptr<MatchSummary> summary, const std::string& name) {
  matchSummaryData = std::move(summary);
  matchName = name;
}

ENGINE_REGISTER_COMPONENT(GlobalChallengeMatchDetailsPlane, [](auto& t) { t.template Base<UIBaseWindow>(); });

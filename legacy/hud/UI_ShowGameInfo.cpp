/*
 * Puts one figure of the running game, chosen by infoType, into a text. Value builds the string;
 * Start writes it once and Update repeats that every frame unless once is set.
 */
#include "legacy/hud/UI_ShowGameInfo.h"

#include <string>

#include "legacy/GameController.h"
#include "legacy/GameLevel.h"
#include "platform/engine/Format.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Text.h"

std::string UI_ShowGameInfo::Value() const {
  GameController* game = GameController::instance();
  const GamingData* d = game ? game->gamingData() : nullptr;
  // Before the gaming data and its level exist the text is empty rather than showing a false 0.
  if (!d || !d->gameLevel) return "";
  switch (infoType) {
    // Shots left are worked out, not stored: a limit of 10 with 3 fired gives "7".
    case InfoType::Bullet: return std::to_string(d->gameLevel->bulletLimit() - d->fireCount);
    case InfoType::Score: return std::to_string(d->gameScore);
    case InfoType::BestScore: return std::to_string(d->gameLevel->bestScore());
    case InfoType::RoundLeft: return std::to_string(d->roundLeft());
    case InfoType::TimeLeft: return std::to_string(d->gameTimeLeft());
    case InfoType::TimeFloatLeft: return engine::format::Number(d->gameTimeFloatLeft(), "0.00");
    case InfoType::BounsGold: return std::to_string(d->bounsGold);
  }
  return "";
}

void UI_ShowGameInfo::Start() {
  if (!text) text = GetComponent<engine::ui::Text>();
  if (text) text->SetText(Value());
}

void UI_ShowGameInfo::Update() {
  // With once set, the value read in Start stays, so the data has to be ready by then.
  if (!once && text) text->SetText(Value());
}

// Pairs each name with its number, so a new InfoType needs an entry here as well as a case in
// Value.
ENGINE_REGISTER_ENUM(UI_ShowGameInfo::InfoType, {{"Bullet", 0}, {"Score", 1}, {"BestScore", 2}, {"RoundLeft", 3},
                                                 {"TimeLeft", 4}, {"TimeFloatLeft", 5}, {"BounsGold", 6}});

ENGINE_REGISTER_COMPONENT(UI_ShowGameInfo, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("infoType", &UI_ShowGameInfo::infoType)
      .Field("text", &UI_ShowGameInfo::text)
      .Field("once", &UI_ShowGameInfo::once);
});

/*
 * On every Update, reads how many videos of the chosen kind were used today and shows what is left
 * of 10, so 3 used reads "7".
 */
#include "legacy/windows/UI_ShowVideoBounsInfo.h"

#include <string>

#include "legacy/PlayerDataManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Text.h"

void UI_ShowVideoBounsInfo::Update() {
  const auto& day = PlayerDataManager::inter()->playerNewDayData();
  // The switch has no default case, so this start value stands in for a type outside the enum.
  int used = day.videoGetDiamond;
  switch (type) {
    case ShowType::Gold: used = day.videoGetGold; break;
    case ShowType::Diamond: used = day.videoGetDiamond; break;
    case ShowType::Moves: used = day.videoGetMoves; break;
    case ShowType::Energy: used = day.videoGetEnergy; break;
  }
  if (countText) countText->SetText(std::to_string(10 - used));
  // Only a label; no reward is granted here.
  if (rewardText) rewardText->SetText(type == ShowType::Gold ? "X100" : "X1");
}

// The numbers must stay equal to the enumerators' values in the header.
ENGINE_REGISTER_ENUM(UI_ShowVideoBounsInfo::ShowType, {{"Gold", 0}, {"Diamond", 1}, {"Moves", 2}, {"Energy", 3}});

ENGINE_REGISTER_COMPONENT(UI_ShowVideoBounsInfo, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("type", &UI_ShowVideoBounsInfo::type)
      .Field("countText", &UI_ShowVideoBounsInfo::countText)
      .Field("rewardText", &UI_ShowVideoBounsInfo::rewardText);
});

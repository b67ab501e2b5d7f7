/*
 * Shows and hides the matching view and writes its time; UI_BattleUI drives it and fills in the
 * player names.
 */
#include "legacy/windows/UI_Battle_MatchPlayerUI.h"

#include "app/toolkit/Tav_Tools.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

// A new search puts "?" in place of the last opponent's name until UI_BattleUI writes the one
// found. With searching false the name stays as it is.
void UI_Battle_MatchPlayerUI::Show(bool searching) {
  gameObject()->SetActive(true);
  if (matchingUI) matchingUI->SetActive(searching);
  if (searching && oPlayerName) oPlayerName->SetText("?");
}

void UI_Battle_MatchPlayerUI::Hide() { gameObject()->SetActive(false); }

// The number is kept even when there is no text to show it.
void UI_Battle_MatchPlayerUI::SetMatchTime(int seconds) {
  matchTime = seconds;
  if (matchTimeText) matchTimeText->SetText(Tav_Tools::TimeString(seconds, 2));
}

ENGINE_REGISTER_COMPONENT(UI_Battle_MatchPlayerUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("mPlayerIcon", &UI_Battle_MatchPlayerUI::mPlayerIcon)
      .Field("mPlayerName", &UI_Battle_MatchPlayerUI::mPlayerName)
      .Field("oPlayerIcon", &UI_Battle_MatchPlayerUI::oPlayerIcon)
      .Field("oPlayerName", &UI_Battle_MatchPlayerUI::oPlayerName)
      .Field("matchTimeText", &UI_Battle_MatchPlayerUI::matchTimeText)
      .Field("matchingUI", &UI_Battle_MatchPlayerUI::matchingUI);
});

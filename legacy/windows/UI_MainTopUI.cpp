/*
 * Polls the wallet's gold on every Update and rewrites the text only when the number differs;
 * shown_ starts at -1, so a first balance of 0 is still written.
 */
#include "legacy/windows/UI_MainTopUI.h"

#include <string>

#include "legacy/PlayerDataManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Text.h"

void UI_MainTopUI::Update() {
  const int gold = PlayerDataManager::inter()->gold();
  if (!goldText || gold == shown_) return;
  shown_ = gold;
  goldText->SetText(std::to_string(gold));
}

ENGINE_REGISTER_COMPONENT(UI_MainTopUI, [](auto& t) { t.template Base<engine::Behaviour>().Field("goldText", &UI_MainTopUI::goldText); });

/*
 * Runs one booster button: Awake loads the booster and greys the button if none is held, and a
 * click goes through UseBooster, which switches the effect on in the player controller, takes one
 * from the count and greys the button. haveBooster is the gate between these steps; Grey clears it
 * and nothing here sets it again, so a button works once in its lifetime.
 */
#include "legacy/hud/UI_GameUI_GameBoosterUI.h"

#include <string>

#include "app/widgets/GUI_Button.h"
#include "app/widgets/GUI_Materials.h"
#include "legacy/ShootingGameBooster.h"
#include "legacy/ShootingPlayerController.h"
#include "legacy/hud/UI_GameUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

void UI_GameUI_GameBoosterUI::Awake() {
  if (!button) button = GetComponent<GUI_Button>();
  if (!guiMaterials) guiMaterials = GetComponent<GUI_Materials>();
  if (button) button->SetNewListener([this](engine::GameObject*) { UseBooster(); });
  if (booster) {
    // Load comes before the count is read below, as that count decides whether the button starts
    // out grey.
    booster->Load();
    if (icon && booster->icon) icon->SetSprite(booster->icon.get());
  }
  if (!booster || booster->count() == 0) {
    if (countUI) countUI->SetActive(false);
    Grey();
  }
}

void UI_GameUI_GameBoosterUI::Grey() {
  haveBooster = false;
  if (guiMaterials) guiMaterials->SetGrayShader();
  // UseBooster also checks haveBooster, so the rule does not rest on the button's state alone.
  if (button) button->buttonEventState = 0;
}

void UI_GameUI_GameBoosterUI::Update() {
  if (booster && countText && countUI && countUI->activeSelf()) countText->SetText(std::to_string(booster->count()));
}

void UI_GameUI_GameBoosterUI::UseBooster() {
  if (!haveBooster || !booster || booster->count() <= 0) return;
  ShootingPlayerController* rig = ShootingPlayerController::instance();
  // Leaves before the count is touched, so a booster is not spent when there is no controller to
  // apply it to.
  if (!rig) return;
  switch (booster->type) {
    case ShootingGameBooster::BoosterType::ClearWind:
      rig->SetUseClearWind(true);
      if (UI_GameUI* hud = UI_GameUI::instance()) hud->HideWind();
      break;
    case ShootingGameBooster::BoosterType::MaxZoom: rig->SetUseMaxZoom(true); break;
    case ShootingGameBooster::BoosterType::ScoreBouns: rig->SetUseScoreBouns(true); break;
  }
  // With 3 held, the count drops to 2 and the button still goes grey. countUI stays up, so Update
  // shows the new number.
  booster->ChangeCount(-1);
  Grey();
}

ENGINE_REGISTER_COMPONENT(UI_GameUI_GameBoosterUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("button", &UI_GameUI_GameBoosterUI::button)
      .Field("booster", &UI_GameUI_GameBoosterUI::booster)
      .Field("countUI", &UI_GameUI_GameBoosterUI::countUI)
      .Field("countText", &UI_GameUI_GameBoosterUI::countText)
      .Field("icon", &UI_GameUI_GameBoosterUI::icon)
      .Field("guiMaterials", &UI_GameUI_GameBoosterUI::guiMaterials);
});

/*
 * Fills one level button from a GameLevel. SetLevel loads the level's stored values, keeps the
 * unlock state for callers of unlocked(), and then shows either the lock or the number and stars.
 */
#include "legacy/windows/UI_GameLevel_LevelIcon.h"

#include <string>

#include "app/widgets/GUI_Button.h"
#include "app/widgets/GUI_Materials.h"
#include "legacy/GameLevel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

void UI_GameLevel_LevelIcon::SetLevel(GameLevel* level) {
  m_Level = level;
  if (!level) return;
  level->LoadData();
  unlocked_ = level->isUnlock();
  if (lockUI) lockUI->SetActive(!unlocked_);
  if (unlockUI) unlockUI->SetActive(unlocked_);
  // A locked button stops here, so its number and star picture keep whatever they held before.
  if (!unlocked_) {
    if (gui_Materials) gui_Materials->SetGrayShader();
    return;
  }
  if (gui_Materials) gui_Materials->CancelGrayShader();
  if (levelText) levelText->SetText(std::to_string(level->levelID() + 1));
  const int stars = level->starCount();
  if (starLevel) {
    // The pictures start at one star, so 2 stars take entry 1. No stars, more than 3, or a list
    // too short for the count hides the image instead of reading past the list.
    const bool show = stars >= 1 && stars <= 3 && std::size_t(stars) <= starLevelSprite.size();
    starLevel->gameObject()->SetActive(show);
    if (show) starLevel->SetSprite(starLevelSprite[std::size_t(stars - 1)].get());
  }
}

ENGINE_REGISTER_COMPONENT(UI_GameLevel_LevelIcon, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("levelText", &UI_GameLevel_LevelIcon::levelText)
      .Field("starLevel", &UI_GameLevel_LevelIcon::starLevel)
      .Field("starLevelSprite", &UI_GameLevel_LevelIcon::starLevelSprite)
      .Field("unlockUI", &UI_GameLevel_LevelIcon::unlockUI)
      .Field("lockUI", &UI_GameLevel_LevelIcon::lockUI)
      .Field("button", &UI_GameLevel_LevelIcon::button)
      .Field("gui_Materials", &UI_GameLevel_LevelIcon::gui_Materials);
});

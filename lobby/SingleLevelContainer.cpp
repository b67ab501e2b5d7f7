/*
 * Fills one block of the map with level buttons. Awake collects the template's slots and the
 * current level, and Init, called by SingleGameLevel with the block's number, puts a button in
 * each slot through CreateButton. It also reports back to the map: the last block asks for the
 * scroll, and the block with the current level records its slot.
 */
#include "lobby/SingleLevelContainer.h"

#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "lobby/SingleGameLevel.h"
#include "lobby/SingleLevelButton.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/GraphicRaycaster.h"
#include "platform/engine/ui/RectTransform.h"

void SingleLevelContainer::Awake() {
  _levelItemParent = GameUtility::FindDeepChild(gameObject(), "SingleScenesContent");
  if (engine::Transform* hint = GameUtility::FindDeepChild(gameObject(), "LevelFirstClick")) _firstClick = hint->gameObject();
  // A slot's position in this list decides its level number, so the order of the children matters.
  // Children without a RectTransform are left out and take no number.
  _levelItems.clear();
  if (_levelItemParent)
    for (int c = 0; c < _levelItemParent->childCount(); ++c)
      if (auto* slot = dynamic_cast<engine::ui::RectTransform*>(_levelItemParent->GetChild(c))) _levelItems.emplace_back(slot);
  _currentSingleLevelIndex = GamePlayData::Instance().CurrentSingleLevel();
}

void SingleLevelContainer::Init(int levelIndex) {
  _levelParentIndex = levelIndex;
  _singleGameLevelBtn = ResourceManager::GetInstance().GetSingleLevelButton();
  // Blocks count from 0, so with three of them the one with index 2 asks for the scroll, and it is
  // asked for once.
  if (SingleGameLevel::instance && levelIndex + 1 == SingleGameLevel::instance->_createSingleItemNum)
    SingleGameLevel::instance->SetContentParentSize();
  for (std::size_t k = 1; k <= _levelItems.size(); ++k) {
    engine::ui::RectTransform* slot = _levelItems[k - 1].get();
    if (!slot) continue;
    // Blocks use orders from 10 up to their count plus 9, so 15 is above them for as many as five
    // blocks.
    if (k == 20) {
      // The top slot draws above every block and takes touches wherever it overlaps one.
      auto* canvas = slot->gameObject()->AddComponent<engine::ui::Canvas>();
      canvas->SetOverrideSorting(true);
      canvas->SetSortingOrder(15);
      slot->gameObject()->AddComponent<engine::ui::GraphicRaycaster>();
    }
    CreateButton(slot, int(k));
  }
  // Only the block with level 1 can show the hint, and only until the level card has been opened
  // once.
  if (_firstClick) _firstClick->SetActive(levelIndex == 0 && ArchiveData::GetInstance().GetFirstLevelClickBtnTip() == 0);
}

// Without a button template the slots stay empty. The button's Awake has to run before
// SetLevelIndex, which compares the number with the current level read there.
void SingleLevelContainer::CreateButton(engine::ui::RectTransform* slot, int k) {
  if (!_singleGameLevelBtn) return;
  engine::GameObject* go = engine::Instantiate(_singleGameLevelBtn.get(), slot);
  go->SetActive(true);
  go->transform()->SetLocalScale({0.42f, 0.42f, 0.42f});
  go->transform()->SetLocalRotation(engine::quat::Identity());
  if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(go->transform())) rt->SetAnchoredPosition({0, 0});
  auto* button = go->GetComponent<SingleLevelButton>();
  if (!button) return;
  // Slots count from 1 and blocks from 0: slot 5 of block 2 is level 5 + 40 = 45.
  const int level = k + 20 * _levelParentIndex;
  button->SetLevelIndex(level);
  // Above the path drawn in the slot.
  go->transform()->SetAsLastSibling();
  if (level == _currentSingleLevelIndex && SingleGameLevel::instance) SingleGameLevel::instance->_currentLevelTrans = slot;
}

ENGINE_REGISTER_COMPONENT(SingleLevelContainer, [](auto& t) { t.template Base<engine::Component>(); });

/*
 * Shows one level of the map and handles its tap. Awake gathers the widgets and reads the current
 * level, then the block calls SetLevelIndex, whose first call picks the frame, number and lock
 * through ApplyLevel. The medal follows a moment later in ShowMedal. OnClick relies on the lock
 * state set there, and a button that was never given a level stays locked.
 */
#include "lobby/SingleLevelButton.h"

#include <string>

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "data/GamePlayData.h"
#include "lobby/SingleLevelChoose.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

void SingleLevelButton::Awake() {
  engine::GameObject* go = gameObject();
  _levelStateSprite = go->GetComponent<engine::ui::Image>();
  _levelBtn = go->GetComponent<engine::ui::Button>();
  // The search includes this object itself, so its own animator is skipped and the first one on a
  // descendant is kept for the lock animation.
  for (engine::Animator* a : go->GetComponentsInChildren<engine::Animator>(true))
    if (a->gameObject() != go) {
      _btnClickAnimator = a;
      break;
    }
  _levelNum = GameUtility::FindDeepChild<engine::ui::Text>(go, "LevelNum");
  _numberChoice = GameUtility::FindDeepChild<engine::ui::Text>(go, "ChoiceNum");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "Choice")) _choiceObj = t->gameObject();
  _starImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "LevelStar");
  EventTriggerListener::OnClickAddListener(_levelBtn.get(), [this] { OnClick(); }, true);
  GamePlayData& d = GamePlayData::Instance();
  // Read once, so the frame and lock reflect the progress at creation time.
  _currentLevel = d.CurrentSingleLevel();
  _totalLevel = d.TotalSingleLevel();
  if (_starImg) _starImg->gameObject()->SetActive(false);
}

// Only the first call draws. A later call changes the number that OnClick and ShowMedal use, but
// not the frame, text or lock.
void SingleLevelButton::SetLevelIndex(int level) {
  _levelIndex = level;
  if (_isCreateBtn) return;
  _isCreateBtn = true;
  ApplyLevel();
}

void SingleLevelButton::ApplyLevel() {
  // With current level 7, level 5 gets state 1, level 7 state 2 and level 9 state 3. In state 2
  // the number appears in the "Choice" object instead of the plain label.
  _frameState = _levelIndex < _currentLevel ? 1 : _levelIndex == _currentLevel ? 2 : 3;
  if (_levelStateSprite) _levelStateSprite->SetSprite(ResourceManager::GetInstance().GetLevelStateSprite(_frameState));
  if (_choiceObj) _choiceObj->SetActive(_frameState == 2);
  if (_levelNum) {
    _levelNum->gameObject()->SetActive(_frameState != 2);
    _levelNum->SetText(std::to_string(_levelIndex));
  }
  if (_numberChoice) _numberChoice->SetText(std::to_string(_levelIndex));
  _isLocked = _currentLevel < _levelIndex;
  if (GameUtility::ist) {
    engine::Ref<SingleLevelButton> self(this);
    // The callback tests its Ref before use, because the button may be gone when the delay ends.
    GameUtility::ist->DelayTime(0.01f, [self] {
      if (self) self->ShowMedal();
    });
  }
}

void SingleLevelButton::ShowMedal() {
  if (_isLocked) {
    _singleRecordType = SingleLevelRecordType::Null;
  } else {
    // The list starts at level 1, so level 6 reads entry 5. With six medals stored, level 7
    // returns here and its star stays hidden, as Awake left it.
    const auto& medals = GamePlayData::Instance().SingleLevelStarTypeList;
    // The current level has no medal yet.
    if (int(medals.size()) < _levelIndex) return;
    _singleRecordType = SingleLevelRecordType(medals[std::size_t(_levelIndex - 1)]);
  }
  if (!_starImg) return;
  const bool shown = _singleRecordType != SingleLevelRecordType::Null;
  _starImg->gameObject()->SetActive(shown);
  if (shown) _starImg->SetSprite(ResourceManager::GetInstance().GetSingleRecordTypeSprite(int(_singleRecordType)));
}

void SingleLevelButton::OnClick() {
  if (_isLocked) {
    if (_btnClickAnimator) _btnClickAnimator->Play("LockBtnAnimation", 0, 0.f);
    return;
  }
  const auto& levels = GamePlayData::Instance().level2LevelInfo;
  auto it = levels.find(_levelIndex);
  if (it == levels.end() || !UIMainController::instance) return;
  // The push comes before the lookup so that the card's window can be found, and Init then fills
  // it. The false leaves the start to the player.
  UIMainController::instance->HttpPush(UIType::SingleLevelChoose);
  if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::SingleLevelChoose))
    if (auto* card = w->GetComponent<SingleLevelChoose>()) card->Init(it->second, false);
}

ENGINE_REGISTER_COMPONENT(SingleLevelButton, [](auto& t) { t.template Base<engine::Component>(); });

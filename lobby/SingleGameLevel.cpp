/*
 * Builds the scrolled level map and moves it to the player's current level. Awake publishes the
 * instance before Start runs, because the blocks made in Start reach back through it. Init of the
 * last block calls SetContentParentSize, which waits 0.1 s before UpdateLevelParentPositon
 * measures a block and starts the tween. PrefetchPart needs no window and can run before the map
 * exists.
 */
#include "lobby/SingleGameLevel.h"

#include <algorithm>

#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/GamePlayData.h"
#include "lobby/SingleLevelContainer.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/tween/ComponentTweens.h"

engine::Ref<SingleGameLevel> SingleGameLevel::instance;

void SingleGameLevel::Awake() {
  instance = this;
  _singleSceneParent = GameUtility::FindDeepChild<engine::ui::RectTransform>(gameObject(), "ContentParent");
}

// The map is built on the window's first frame, once its whole tree is awake, so every block and
// button made here has run its own creation step before it is filled in.
void SingleGameLevel::Start() {
  // Whole blocks only: a total of 65 gives 3 blocks, as integer division drops the remainder.
  _createSingleItemNum = GamePlayData::Instance().TotalSingleLevel() / 20;
  engine::GameObject* block = ResourceManager::GetInstance().GetSingleLevelContainer();
  if (!block || !_singleSceneParent) return;
  const int n = _createSingleItemNum;
  for (int i = 0; i < n; ++i) {
    engine::GameObject* go = engine::Instantiate(block, _singleSceneParent.get());
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetLocalRotation(engine::quat::Identity());
    auto* container = go->GetComponent<SingleLevelContainer>();
    if (!container) continue;
    // For the last block this already schedules the scroll, although the block joins the list only
    // below; the delay lets the list fill first.
    container->Init(i);
    // Earlier blocks draw above later ones, so a block's top slot may reach into the next.
    if (auto* canvas = go->GetComponent<engine::ui::Canvas>()) {
      // With three blocks the orders are 12, 11 and 10.
      canvas->SetOverrideSorting(true);
      canvas->SetSortingOrder(n - i + 9);
    }
    _singleLevelContainers.emplace_back(container);
  }
}

// The tween drives this window's content, so it ends with the window. The instance is cleared only
// while it still points here, so a newer window stays registered.
void SingleGameLevel::OnDestroy() {
  scroll_.Kill();
  if (instance == this) instance.reset();
}

void SingleGameLevel::SetContentParentSize() {
  Invoke("UpdateLevelParentPositon", 0.1f, [this] { UpdateLevelParentPositon(); });
}

// One level is a twentieth of a block. With a height of 4000 that is 200, so level 25 gives -4000
// - 1000 + 600 = -4400. Levels 20, 40 and 60 add 300 more than their neighbours, so level 20 gives
// 500 - 4000 = -3500. The result is held at -maxMoveY or above.
float SingleGameLevel::ScrollTarget(int level, float height, float maxMoveY) {
  const float s = height / 20;
  float y;
  if (level <= 20) {
    y = (level == 20 ? 500.f : 200.f) - s * float(level);
  } else if (level <= 40) {
    y = -height - s * float(level - 20) + (level == 40 ? 900.f : 600.f);
  } else {
    y = -2 * height - s * float(level - 40) + (level == 60 ? 900.f : 600.f);
  }
  return std::max(y, -maxMoveY);
}

bool SingleGameLevel::PrefetchPart(int part) {
  ResourceManager& r = ResourceManager::GetInstance();
  switch (part) {
    case 0:
      r.GetSingleLevelContainer();
      r.GetSingleLevelButton();
      for (int state = 1; state <= 3; ++state) {
        r.GetLevelStateSprite(state);
        r.GetSingleRecordTypeSprite(state);
      }
      return true;
    case 1:
      r.GetWindowPrefab(UIType::SingeGameLevel);
      return true;
    case 2:  // the reel's icons are pictures to decode: the weapons' in one frame, the bullets' in the next
    case 3: {
      // A missing item type loads nothing but still returns true, since false tells the caller
      // that the parts have ended.
      const auto& items = GamePlayData::Instance().packType2PackaItemInfo;
      if (auto it = items.find(part == 2 ? PackageItemType::Weapon : PackageItemType::Bullet); it != items.end())
        for (const auto& item : it->second) r.GetPackageItemSprite(item->spriteName);
      return true;
    }
    default:
      return false;
  }
}

void SingleGameLevel::UpdateLevelParentPositon() {
  if (_singleLevelContainers.empty() || !_singleLevelContainers.front() || !_singleSceneParent) return;
  auto* first = dynamic_cast<engine::ui::RectTransform*>(_singleLevelContainers.front()->transform());
  if (!first) return;
  _singleLevelHeight = first->rect().height;
  _currentSingleLevel = GamePlayData::Instance().CurrentSingleLevel();
  const float y = ScrollTarget(_currentSingleLevel, _singleLevelHeight, _maxMoveY);
  // An earlier scroll is stopped first, so two tweens never pull the same position.
  scroll_.Kill();
  scroll_ = tween::AnchorPosY(_singleSceneParent.get(), y, _animationTime);
}

ENGINE_REGISTER_COMPONENT(SingleGameLevel, [](auto& t) {
  t.template Base<UIBaseWindow>()
      .Field("_animationTime", &SingleGameLevel::_animationTime)
      .Field("_maxMoveY", &SingleGameLevel::_maxMoveY);
});

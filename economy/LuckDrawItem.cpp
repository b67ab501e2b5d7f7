/*
 * Shows one prize row in a wheel slot: Awake finds the frame, amount and icon, and UpdateItem
 * writes into whichever of them exist, so it has to run after Awake.
 */
#include "economy/LuckDrawItem.h"

#include <string>

#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

void LuckDrawItem::Awake() {
  _frameImg = GetComponent<engine::ui::Image>();
  _numTxt = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Num");
  _typeImg = GameUtility::FindDeepChild<engine::ui::Image>(gameObject(), "Image_Type");
}

void LuckDrawItem::UpdateItem(const LuckDrawInfo& info, int index, LuckDrawType wheel) {
  ResourceManager& res = ResourceManager::GetInstance();
  if (_numTxt) _numTxt->SetText(std::to_string(info.num));
  if (_typeImg) _typeImg->SetSprite(res.GetLuckDrawIcon(LuckDrawRewrdTypeName(info._itemType)));
  // The remainder picks one of two frames: slots 0, 2, 4 use frame 0 and slots 1, 3, 5 use frame
  // 1.
  if (_frameImg) _frameImg->SetSprite(res.GetLuckDrawFrame(index % 2, LuckDrawTypeName(wheel)));
}

ENGINE_REGISTER_COMPONENT(LuckDrawItem, [](auto& t) { t.template Base<engine::Component>(); });

/*
 * Drives one selectable picture cell. InitIcon stores the cell's number and picks its sprite,
 * SetIsSelected switches the marks, and a click passes the stored number to ChangeHeadIcon. The
 * child lookup is shared by these methods and Awake, so they work in either order.
 */
#include "social/windows/HeadIconItem.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/GamePlayData.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "social/windows/ChangeHeadIcon.h"

void HeadIconItem::FindChildren() {
  // The button stands for all four children: once it is found, the lookup is not repeated.
  if (_chooseBtn) return;
  _chooseBtn = GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), "Button_Choose");
  _iconImg = GameUtility::FindDeepChild<engine::ui::Image>(gameObject(), "HeadIcon");
  _frameImg = GameUtility::FindDeepChild<engine::ui::Image>(gameObject(), "Frame");
  _chooseImg = GameUtility::FindDeepChild<engine::ui::Image>(gameObject(), "Image_Choose");
}

void HeadIconItem::Awake() {
  FindChildren();
  engine::Ref<HeadIconItem> self(this);
  // The number is read at the click, not here, so an InitIcon after Awake still counts.
  EventTriggerListener::OnClickAddListener(_chooseBtn.get(), [self] {
    if (self && ChangeHeadIcon::instance) ChangeHeadIcon::instance->UpdateChooseIconIndex(self->_chooseIndex);
  });
}

void HeadIconItem::InitIcon(int number) {
  FindChildren();  // a cell made under a window that is not shown yet has had no Awake
  _chooseIndex = number;
  // The picture every device shows for avatar n's address (the avatar cache shows the same).
  int picture = GamePlayData::BuiltInAvatarNumber(GamePlayData::Instance().GetAvatarUrl(number));
  // A result of 0 means no built-in number was found for the address, and the cell's own number is
  // used: for 7, a result of 0 shows sprite 7.
  if (_iconImg) _iconImg->SetSprite(ResourceManager::GetInstance().GetBuiltInAvatarSprite(picture ? picture : number));
}

void HeadIconItem::SetIsSelected(bool selected) {
  FindChildren();
  if (_frameImg) _frameImg->SetEnabled(selected);
  if (_chooseImg) _chooseImg->SetEnabled(selected);
}

ENGINE_REGISTER_COMPONENT(HeadIconItem, [](auto& t) { t.template Base<engine::Component>(); });

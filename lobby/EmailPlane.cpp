/*
 * Rebuilds the inbox each time the window is enabled: reminders due today go into
 * _recieveGiftList, ChangeGiftItem makes a row for each, and UpdateNoEmailTips switches between
 * the list and the empty notice. A row that is taken calls back into RemoveItem through the static
 * instance. _emailItemList and _recieveGiftList share one order, and RemoveItem relies on it to
 * drop the gift that belongs to a row.
 */
#include "lobby/EmailPlane.h"

#include <algorithm>

#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/BottomButtonControl.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GameConfig.h"
#include "data/GamePlayData.h"
#include "lobby/EmailItem.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/GridLayoutGroup.h"

engine::Ref<EmailPlane> EmailPlane::instance;

namespace {
// A reminder the game writes itself; taking it opens `window` and marks it shown for today.
Gift Reminder(const char* from, EmailMessageContentType content, std::function<void()> callBack) {
  Gift g;
  g.fromName = from;
  g.message = std::string("From\n") + from;
  // Set although the game makes this entry itself, because EmailItem ignores clicks on gifts
  // without it.
  g.isFromServer = true;
  g.Count = 1;
  // EmailItem runs the callback only for this message type.
  g.emailMessageType = EmailMessageType::Message;
  g.contentType = content;
  g.messageCallBack = std::move(callBack);
  return g;
}
void Open(UIType window) {
  if (UIMainController::instance) UIMainController::instance->HttpPush(window);
}
}  // namespace

void EmailPlane::Awake() {
  instance = this;
  engine::GameObject* go = gameObject();
  if (auto* t = GameUtility::FindDeepChild(go, "NullEmailTips")) _noEmail = t->gameObject();
  _facebookLoginBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_FaceBookLogin");
  if (auto* t = GameUtility::FindDeepChild(go, "EmailItemContent")) _emailItemListParent = t->gameObject();
}

void EmailPlane::OnDestroy() {
  if (instance == this) instance.reset();
}

void EmailPlane::OnEnable() {
  // Emptied first, or each reopening would add the same reminders again.
  _recieveGiftList.clear();
  AddGeneratedEntries();
  if (_facebookLoginBtn) _facebookLoginBtn->gameObject()->SetActive(false);
  ChangeGiftItem();
  // Has to follow ChangeGiftItem, since it judges emptiness by the rows just made.
  UpdateNoEmailTips();
  if (auto* grid = _emailItemListParent ? _emailItemListParent->GetComponent<engine::ui::GridLayoutGroup>() : nullptr)
    grid->SetCellSize({GameConfig::realScreenWidth() - 20, 148});
}

void EmailPlane::AddGeneratedEntries() {
  GamePlayData& d = GamePlayData::Instance();
  if (d.IsCanShowSignIn())
    _recieveGiftList.push_back(Reminder("Daily Gift", EmailMessageContentType::SignIn, [] {
      // The date is written when the reminder is taken, not when it is listed, so merely opening
      // the inbox does not use it up.
      ArchiveData::GetInstance().SetSignInLastShowDateTime(engine::Clock::Now());
      Open(UIType::SignIn);
    }));
  if (d.IsCanShowGiftBoxToday())
    _recieveGiftList.push_back(Reminder("Special Gift Box", EmailMessageContentType::GiftBox, [] {
      ArchiveData::GetInstance().SetSpecialBoxShowDateTime(engine::Clock::Now());
      Open(UIType::GiftBox);
    }));
}

void EmailPlane::ChangeGiftItem() {
  _emailItemList.clear();
  _isNeedUpdateItems = _emailItemListParent != nullptr;
  if (!_emailItemListParent) return;
  // Clears everything under the container, so anything else placed there goes too.
  for (engine::Transform* child : _emailItemListParent->transform()->children()) engine::Destroy(child->gameObject());
  engine::Log::Info("Create Friend Items _friendInfoList  " + std::to_string(_recieveGiftList.size()));
  engine::GameObject* prefab = ResourceManager::GetInstance().GetEmailItem();
  // Without a prefab no rows are made, and the window then shows the empty notice even if
  // reminders were generated.
  if (!prefab) return;
  for (const Gift& gift : _recieveGiftList) {
    engine::GameObject* row = engine::Instantiate(prefab, _emailItemListParent->transform());
    row->transform()->SetLocalScale({1, 1, 1});
    EmailItem* item = row->GetComponent<EmailItem>();
    if (!item) continue;
    item->Init(gift);
    _emailItemList.emplace_back(item);
  }
}

void EmailPlane::RemoveItem(EmailItem* item) {
  auto it = std::find_if(_emailItemList.begin(), _emailItemList.end(), [item](const auto& r) { return r.get() == item; });
  // A row that is not listed is ignored, so a repeated call for the same row cannot remove another
  // gift.
  if (it == _emailItemList.end()) return;
  const auto index = it - _emailItemList.begin();
  _emailItemList.erase(it);
  // The row's position picks the gift: taking the first of two rows erases entry 0 from both
  // lists, and the second row becomes entry 0 in each.
  if (index < std::ptrdiff_t(_recieveGiftList.size())) _recieveGiftList.erase(_recieveGiftList.begin() + index);
  if (_noEmail) _noEmail->SetActive(_emailItemList.empty());
}

// The list container and the notice are opposites here: one row or more shows the list, none shows
// the notice.
void EmailPlane::UpdateNoEmailTips() {
  const bool any = !_emailItemList.empty();
  if (_emailItemListParent) _emailItemListParent->SetActive(any);
  if (_noEmail) _noEmail->SetActive(!any);
}

void EmailPlane::OnWindowEnter() {
  UIBaseWindow::OnWindowEnter();
  if (BottomButtonControl::Instance) BottomButtonControl::Instance->CurrentUIType(UIType::EmailPlane);
}

ENGINE_REGISTER_COMPONENT(EmailPlane, [](auto& t) { t.template Base<UIBaseWindow>(); });

/*
 * Runs a bottom bar of five slots plus a back button. Awake finds the buttons by name and wires
 * their clicks; most handlers first select a slot and then push a window through UIMainController.
 * Selection goes through SetCurrentButtonIndex, which redraws the bar when the index changes.
 * While enabled, the bar also listens for two events: one shows or hides the back button, the
 * other refreshes the offline hint.
 */
#include "app/windows/BottomButtonControl.h"

#include "app/windows/CommonSecondLevelMenu.h"
#include "app/utility/AppText.h"
#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "data/GamePlayData.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIMainController.h"
#include "app/windows/UIWindowManager.h"
#include "economy/Package.h"
#include "economy/ShopPlane.h"
#include "platform/engine/Input.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

// Set in Awake and cleared in OnDestroy, there only if it still points to the instance being
// destroyed.
BottomButtonControl* BottomButtonControl::Instance = nullptr;

namespace {
engine::ui::RectTransform* Rect(engine::Component* c) {
  return c ? dynamic_cast<engine::ui::RectTransform*>(c->transform()) : nullptr;
}

// The reference width of the UI: 750 on tall screens, wider on squat ones.
float RealScreenWidth() {
  // A 1080 x 1920 screen has a ratio of 0.5625, under the limit, and gives 750; 1536 x 2048 has
  // 0.75 and gives 1000.5. Sizes of zero or less also give 750, which avoids a division by zero.
  float w = float(engine::Input::screenWidth()), h = float(engine::Input::screenHeight());
  if (w <= 0 || h <= 0 || w / h < 0.565f) return 750.f;
  return w / h * 1334.f;
}
}  // namespace

void BottomButtonControl::Awake() {
  Instance = this;
  // With enlargement off, the selected size equals the normal one.
  if (!isSelectedToBig) _bigSize = _normalSize;
  auto find = [this](const char* name) { return GameUtility::FindDeepChild<engine::ui::Button>(gameObject(), name); };
  _button_LikeOrReturn = find("Button_MoreGame");
  _button_Gift = find("Button_Gift");
  _button_Fight = find("Button_Fight");
  _button_Equip = find("Button_Package");
  _button_Shop = find("Button_Shop");
  _button_back = find("Button_Back");
  if (engine::Transform* t = GameUtility::FindDeepChild(gameObject(), "Image_OfflineBg"))
    _offlineFriendTips = t->gameObject();
  // Keys are slot numbers from the left; SetBtnPosition turns them into x positions, and the click
  // handlers and CurrentUIType select by them.
  _index2ButtonDic = {{1, _button_LikeOrReturn}, {2, _button_Gift}, {3, _button_Fight}, {4, _button_Equip},
                      {5, _button_Shop}};

  // This button leaves the current selection as it is.
  EventTriggerListener::OnClickAddListener(_button_LikeOrReturn, [] {
    if (UIMainController::instance) UIMainController::instance->HttpPush(UIType::MoreGame);
  });
  EventTriggerListener::OnClickAddListener(_button_Gift, [this] { OnClickGiftBtn(); });
  EventTriggerListener::OnClickAddListener(_button_Fight, [this] {
    SetCurrentButtonIndex(3);
    if (UIMainController::instance) UIMainController::instance->Push(UIType::GameLobby);
  });
  EventTriggerListener::OnClickAddListener(_button_Equip, [this] {
    SetCurrentButtonIndex(4);
    if (!UIMainController::instance) return;
    UIMainController::instance->Push(UIType::Package);
    // Looked up after the push, so that the page just requested can be switched to its weapon
    // items; if it is not found, the step is skipped.
    if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::Package))
      if (auto* p = w->GetComponent<Package>()) p->UpdatePackageItemType(PackageItemType::Weapon);
  });
  EventTriggerListener::OnClickAddListener(_button_Shop, [this] {
    SetCurrentButtonIndex(5);
    if (!UIMainController::instance) return;
    UIMainController::instance->Push(UIType::ShopPlane);
    if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::ShopPlane))
      if (auto* s = w->GetComponent<ShopPlane>()) s->ChangeContentParentTrans(ShopBeSoldType::Coin);
  });
  // Offline, the event is sent again after the pop so that its listeners, this bar among them,
  // refresh their state.
  EventTriggerListener::OnClickAddListener(_button_back, [this] {
    SetCurrentButtonIndex(1);
    if (UIMainController::instance) UIMainController::instance->Pop();
    if (GamePlayData::Instance().IsOffline()) EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent("On_Player_Offline");
  });
  if (_currentButtonIndex != 3) SetCurrentButtonIndex(3);
}

void BottomButtonControl::OnEnable() {
  SetBtnPosition();
  IsShowBackBtn(false);
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  bus.AddEventListener("Is_Show_Bottom_Back_Btn", this, &BottomButtonControl::IsShowBackBtn);
  bus.AddEventListener("On_Player_Offline", this, &BottomButtonControl::OnPlayerOffline);
  // Called directly as well, since the connection state may have changed while the bar was
  // disabled and not listening.
  OnPlayerOffline();
  _gameLanguage = int(GamePlayData::Instance().gameLanguage);
}

// Removes exactly the two listeners that OnEnable added; keep the pairs matched, or a disabled bar
// would go on receiving events.
void BottomButtonControl::OnDisable() {
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  bus.RemoveEventListener("Is_Show_Bottom_Back_Btn", this, &BottomButtonControl::IsShowBackBtn);
  bus.RemoveEventListener("On_Player_Offline", this, &BottomButtonControl::OnPlayerOffline);
}

void BottomButtonControl::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void BottomButtonControl::SetCurrentButtonIndex(int index) {
  // Selecting the current slot again costs no redraw.
  if (index == _currentButtonIndex) return;
  _oldButtonIndex = _currentButtonIndex;
  _currentButtonIndex = index;
  UpdateChooseBtnIndexState();
}

// Moves the highlight to match a window without opening one, unlike the click handlers. Types not
// listed keep the current selection.
void BottomButtonControl::CurrentUIType(UIType type) {
  switch (type) {
    case UIType::GameLobby: SetCurrentButtonIndex(3); break;
    case UIType::Package: SetCurrentButtonIndex(4); break;
    case UIType::ShopPlane: SetCurrentButtonIndex(5); break;
    case UIType::FriendPlane: SetCurrentButtonIndex(1); break;
    case UIType::EmailPlane: SetCurrentButtonIndex(2); break;
    default: break;
  }
}

void BottomButtonControl::UpdateChooseBtnIndexState() {
  ++redrawCount_;
  // An index without a slot falls back to 3 before anything is drawn.
  if (!_index2ButtonDic.count(_currentButtonIndex)) _currentButtonIndex = 3;
  float x = 0;
  for (auto& [index, button] : _index2ButtonDic) {
    // Slot 1 is not redrawn here, so while it is current the other four all appear unselected.
    if (index == 1 || !button) continue;
    bool selected = index == _currentButtonIndex;
    auto* rt = Rect(button);
    if (isSelectedToBig && rt) rt->SetSizeDelta(selected ? _bigSize : _normalSize);
    if (auto* img = button->GetComponent<engine::ui::Image>())
      img->SetSprite(ResourceManager::GetInstance().GetBottomBtnSprite(!selected));
    if (engine::Transform* l = GameUtility::FindDeepChild(button->gameObject(), "Image_Left"))
      l->gameObject()->SetActive(selected && _currentButtonIndex > 1);
    // The right marker stays hidden on slot 5, which has no neighbour on that side.
    if (engine::Transform* r = GameUtility::FindDeepChild(button->gameObject(), "Image_Right"))
      r->gameObject()->SetActive(selected && _currentButtonIndex < 5);
    float s = selected ? _bigScale : 1.f;
    float offset = selected ? _yUpNum : 0.f;
    // The button's first child is the content that gets raised and scaled, and that child's own
    // first child is shifted separately. Either may be missing.
    engine::Transform* content = button->transform()->childCount() > 0 ? button->transform()->GetChild(0) : nullptr;
    if (content && content->childCount() > 0)
      if (auto* inner = dynamic_cast<engine::ui::RectTransform*>(content->GetChild(0)))
        inner->SetAnchoredPosition({0, selected ? -7.f : 0.f});
    if (isSelectedToBig && rt) {
      rt->SetAnchoredPosition({x, 0});
      // The width is read after the size was set above, so an enlarged button pushes the following
      // ones along by its new width.
      x += rt->rect().width;
    }
    // A dynamic_cast of a null pointer yields null, so a button without children passes through
    // here untouched.
    if (auto* c = dynamic_cast<engine::ui::RectTransform*>(content)) {
      c->SetAnchoredPosition({0, offset});
      c->SetLocalScale({s, s, c->localScale().z});
    }
  }
}

void BottomButtonControl::IsShowBackBtn(bool isShow) {
  if (_button_back) _button_back->gameObject()->SetActive(isShow);
}

void BottomButtonControl::OnPlayerOffline() {
  auto& d = GamePlayData::Instance();
  // The hint shows if either condition fails; OnClickGiftBtn tests the same two before opening the
  // mail window.
  if (_offlineFriendTips) _offlineFriendTips->SetActive(d.IsOffline() || !d.canLoginFirebase());
}

void BottomButtonControl::SetBtnPosition() {
  // A reference width of 750 gives slots 150 wide at x = 0, 150, 300, 450 and 600. The back button
  // shares the first place with slot 1, and unset buttons are skipped because Rect returns null
  // for them.
  float w = RealScreenWidth() / 5.f;
  auto place = [w](engine::ui::Button* b, float x) {
    if (auto* rt = Rect(b)) {
      rt->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, w);
      rt->SetAnchoredPosition({x, 0});
    }
  };
  place(_button_back, 0);
  for (auto& [index, button] : _index2ButtonDic) place(button, w * float(index - 1));
}

void BottomButtonControl::OnClickGiftBtn() {
  auto& d = GamePlayData::Instance();
  // Online with login available, the click selects slot 2 and opens the mail window. Otherwise the
  // selection stays put and a message menu opens instead.
  if (d.canLoginFirebase() && !d.IsOffline()) {
    SetCurrentButtonIndex(2);
    if (UIMainController::instance) UIMainController::instance->Push(UIType::EmailPlane);
    return;
  }
  if (!UIMainController::instance) return;
  UIMainController::instance->HttpPush(UIType::CommonSecondLevelMenu);
  // The menu is fetched after the push and then filled in. If login is available at this point,
  // the player must be offline, which selects text 55; without login it is 54.
  if (UIBaseWindow* w = UIWindowManager::GetInstance().GetWindow(UIType::CommonSecondLevelMenu))
    if (auto* menu = w->GetComponent<CommonSecondLevelMenu>())
      menu->Init([] {}, AppText(3), AppText(d.canLoginFirebase() ? 55 : 54), true, "Sure");
}

ENGINE_REGISTER_COMPONENT(BottomButtonControl, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("_normalSize", &BottomButtonControl::_normalSize)
      .Field("_bigSize", &BottomButtonControl::_bigSize)
      .Field("isSelectedToBig", &BottomButtonControl::isSelectedToBig);
});

/*
 * Lets the player choose a built-in avatar and a display name together. Awake finds the widgets
 * and builds one cell for each avatar number; OnWindowEnable then loads the stored name and number
 * each time the window opens. Cell clicks change only the selection, and typing only refreshes the
 * counter, so nothing is written to GamePlayData until OnSure has checked the name. OnSure hands
 * over both values, raises both events and closes through OnQuit, while Quit closes without
 * writing.
 */
#include "social/windows/ChangeHeadIcon.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Outline.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RichText.h"
#include "platform/engine/ui/Text.h"
#include "social/ProfileCacheManager.h"
#include "social/ProfileController.h"
#include "social/windows/HeadIconItem.h"

ChangeHeadIcon* ChangeHeadIcon::instance = nullptr;

namespace {
// Texts of the window, in the text table.
constexpr int kTitleText = 200, kNameHintText = 201, kWrongNameText = 202, kSureText = 203, kQuitText = 204;

// Measures the parsed text rather than the raw string, so the counter and the validity check agree
// on one length.
int Characters(const std::string& text) { return int(engine::ui::RichText::Parse(text, false).text().size()); }

void SetCaption(engine::ui::Button* button, int textId) {
  if (!button) return;
  if (auto* label = button->GetComponentInChildren<engine::ui::Text>(true)) label->SetText(AppText(textId));
}

engine::ui::RectTransform* RectOf(engine::Component* c) {
  return c ? dynamic_cast<engine::ui::RectTransform*>(c->transform()) : nullptr;
}
}  // namespace

void ChangeHeadIcon::Awake() {
  instance = this;
  engine::GameObject* go = gameObject();
  _sureBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Sure");
  _quitBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_Quit");
  _headIconImg = GameUtility::FindDeepChild<engine::ui::RawImage>(go, "Image_Head");
  _inputTips = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_InputTips");
  _nameInputField = GameUtility::FindDeepChild<engine::ui::InputField>(go, "InputField_Name");
  if (engine::Transform* t = GameUtility::FindDeepChild(go, "GridLayoutContent")) _contentTrans = t->gameObject();
  _tipsImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_Tips");
  _lengthTipsTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_LengthTips");
  _wrongTips = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_WrongTips");
  engine::Ref<ChangeHeadIcon> self(this);
  if (_nameInputField)
    _nameInputField->onValueChanged().AddListener([self](const std::string& text) {
      if (self) self->OnNameChanged(text);
    });
  EventTriggerListener::OnClickAddListener(_sureBtn.get(), [self] {
    if (self) self->OnSure();
  });
  EventTriggerListener::OnClickAddListener(_quitBtn.get(), [self] {
    if (self) self->OnQuit();
  });

  headIconItemPrefab = ResourceManager::GetInstance().GetHeadIconItem();
  if (!headIconItemPrefab || !_contentTrans) return;
  // Avatar numbers start at 1, which leaves 0 free to match no cell. With a length of 3 the map
  // gets the keys 1, 2 and 3.
  for (int number = 1; number <= GamePlayData::Instance().GetDisplayHeadIconLength(); ++number) {
    engine::GameObject* cell = engine::Instantiate(headIconItemPrefab.get(), _contentTrans->transform(), false);
    cell->transform()->SetLocalPosition({0, 0, 0});
    cell->transform()->SetLocalScale({1, 1, 1});
    cell->transform()->SetLocalRotation(engine::quat::Identity());
    auto* item = cell->GetComponent<HeadIconItem>();
    if (!item) continue;
    item->InitIcon(number);
    _headIconList[number] = item;
  }
}

void ChangeHeadIcon::OnDestroy() {
  // A newer window may already have taken the pointer in its Awake; the older one must not clear
  // it.
  if (instance == this) instance = nullptr;
}

void ChangeHeadIcon::ApplyTexts() {
  if (auto* title = GameUtility::FindDeepChild<engine::ui::Text>(gameObject(), "Text_Title")) title->SetText(AppText(kTitleText));
  if (_wrongTips) _wrongTips->SetText(AppText(kWrongNameText));
  SetCaption(_sureBtn.get(), kSureText);
  SetCaption(_quitBtn.get(), kQuitText);
  if (_nameInputField)
    if (auto* hint = dynamic_cast<engine::ui::Text*>(_nameInputField->placeholder())) hint->SetText(AppText(kNameHintText));
}

void ChangeHeadIcon::OnWindowEnable() {
  ApplyTexts();
  isForced = false;
  if (ProfileCacheManager::Instance) {
    engine::Ref<ChangeHeadIcon> self(this);
    ProfileCacheManager::Instance->GetUserProfile(ProfileController::DEVICE_UID(), [self](const Profile* p) {
      if (self && p && GameUtility::ist) GameUtility::ist->CheckAndUpdateAvatar(p->AvatarUrl, self->_headIconImg.get());
    });
  }
  if (_wrongTips) _wrongTips->gameObject()->SetActive(false);
  GamePlayData& data = GamePlayData::Instance();
  if (_nameInputField) _nameInputField->SetText(data.GetDisplayName());
  // Called by hand so that the counter and its colour are right from the start, before the player
  // types.
  OnNameChanged(_nameInputField ? _nameInputField->text() : std::string());
  // Allows RefreshCells to move the selected cell to the front once for this opening.
  _iscurrentSetAsFirst = false;
  if (_tipsImg) _tipsImg->gameObject()->SetActive(true);
  if (auto* grid = _contentTrans ? dynamic_cast<engine::ui::RectTransform*>(_contentTrans->transform()) : nullptr)
    grid->SetAnchoredPosition({0, 0});
  _currentHeadIconIndex = data.GetDisplayHeadIconIndex();
  RefreshCells();
  if (_inputTips && _nameInputField) _inputTips->SetText(_nameInputField->text());
  engine::Ref<ChangeHeadIcon> self(this);
  auto fit = [self] {
    if (self) self->FitLabel();
  };
  // FitLabel compares widths, so it waits 0.1 seconds after the text above was set; Invoke does
  // the same job when there is no GameUtility instance.
  if (GameUtility::ist)
    GameUtility::ist->DelayTime(0.1f, fit);
  else
    Invoke("FitLabel", 0.1f, fit);
  // Blink toggles, so a repeat left from an earlier opening would work against the new one.
  CancelInvoke("Blink");
  InvokeRepeating("Blink", 0.f, 0.8f, &ChangeHeadIcon::Blink);
}

// Keeps the label no wider than the name field: with a field of 300, a label of 420 is cut to 300,
// while one of 180 keeps its natural width.
void ChangeHeadIcon::FitLabel() {
  engine::ui::RectTransform* label = RectOf(_inputTips.get());
  engine::ui::RectTransform* field = RectOf(_nameInputField.get());
  if (!label || !field) return;
  auto* fitter = _inputTips->gameObject()->GetComponent<engine::ui::ContentSizeFitter>();
  if (label->rect().width >= field->rect().width) {
    // A long name stops at the field's edge instead of running past it.
    if (fitter) fitter->SetHorizontalFit(engine::ui::ContentSizeFitter::FitMode::Unconstrained);
    // The fitter must be off by now, or it would size the label by its text again.
    label->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, field->rect().width);
  } else if (fitter) {
    // Undoes the fixed mode that a longer name may have set in an earlier opening.
    fitter->SetHorizontalFit(engine::ui::ContentSizeFitter::FitMode::PreferredSize);
  }
}

void ChangeHeadIcon::Blink() {
  if (_tipsImg) _tipsImg->gameObject()->SetActive(!_tipsImg->gameObject()->activeSelf());
}

// Polls for the first focus of the name field; isForced makes the switch-off of the blinking hint
// happen once per opening.
void ChangeHeadIcon::Update() {
  if (!isForced && _nameInputField && _nameInputField->isFocused()) {
    isForced = true;
    CancelInvoke("Blink");
    if (_tipsImg) _tipsImg->gameObject()->SetActive(false);
  }
}

// Marks the one cell whose number is selected. The move to the front happens only in the first
// call after an opening, so a later click does not reorder the grid while the player is choosing.
void ChangeHeadIcon::RefreshCells() {
  for (auto& [number, cell] : _headIconList) {
    if (!cell) continue;
    bool selected = number == _currentHeadIconIndex;
    cell->SetIsSelected(selected);
    if (selected && !_iscurrentSetAsFirst) cell->transform()->SetAsFirstSibling();
  }
  _iscurrentSetAsFirst = true;
}

void ChangeHeadIcon::UpdateChooseIconIndex(int number) {
  _currentHeadIconIndex = number;
  RefreshCells();
}

bool ChangeHeadIcon::IsNameValid(const std::string& name) const {
  int length = Characters(name);
  int limit = _nameInputField ? _nameInputField->characterLimit() : 0;
  // Without a limit, or without the field, only the lower bound counts. With a limit of 12,
  // lengths 5 to 12 pass, and 4 or 13 fail.
  return length >= MinNameLength && (limit <= 0 || length <= limit);
}

void ChangeHeadIcon::OnNameChanged(const std::string& text) {
  if (_wrongTips) _wrongTips->gameObject()->SetActive(false);
  if (!_lengthTipsTxt) return;
  int limit = _nameInputField ? _nameInputField->characterLimit() : 0;
  // With a limit of 12, four characters show "4/12" in red and a fifth turns it into "5/12" in
  // white.
  _lengthTipsTxt->SetText(std::to_string(Characters(text)) + "/" + std::to_string(limit));
  engine::Color colour = IsNameValid(text) ? engine::Color::white() : engine::Color(1, 0, 0, 1);
  _lengthTipsTxt->SetColor(colour);
  if (auto* outline = _lengthTipsTxt->gameObject()->GetComponent<engine::ui::Outline>()) outline->effectColor = colour;
}

void ChangeHeadIcon::OnSure() {
  std::string name = _nameInputField ? _nameInputField->text() : std::string();
  if (!IsNameValid(name)) {
    // The window stays open with nothing written; the next edit hides the notice through
    // OnNameChanged.
    if (_wrongTips) _wrongTips->gameObject()->SetActive(true);
    return;
  }
  GamePlayData& data = GamePlayData::Instance();
  data.SetDisplayHeadIconIndex(_currentHeadIconIndex);
  data.SetDisplayName(name);
  auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
  // Both values are handed over before either event, so a listener of one can already ask for the
  // other. Both events are raised even if only one value changed.
  bus.TriggerEvent(EventStringEnum::HeadIconChanged);
  bus.TriggerEvent(EventStringEnum::DisplayNameChanged);
  OnQuit();
}

void ChangeHeadIcon::OnQuit() {
  if (UIMainController::instance)
    UIMainController::instance->HttpPop();
  else if (UIGameController::instance)
    UIGameController::instance->Pop();
}

ENGINE_REGISTER_COMPONENT(ChangeHeadIcon, [](auto& t) { t.template Base<UIBaseWindow>(); });

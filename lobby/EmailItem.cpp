/*
 * Shows one Gift and pays it out when its button is clicked. Init binds the child widgets and
 * fills them from a copy of the gift. A click leads to OnRecieveEmailSuccess, which adds the
 * currency, runs the message's callback, has EmailPlane forget the row and finally destroys it.
 */
#include "lobby/EmailItem.h"

#include "app/events/EventTriggerListener.h"
#include "app/utility/AppText.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "economy/RecieveReward.h"
#include "lobby/EmailPlane.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

// The result is the key for GetEmailItemIcon, so changing a string here changes which icon is
// asked for.
std::string EmailMessageContentTypeName(EmailMessageContentType type) {
  switch (type) {
    case EmailMessageContentType::Coin: return "Coin";
    case EmailMessageContentType::Diamond: return "Diamond";
    case EmailMessageContentType::SignIn: return "SignIn";
    case EmailMessageContentType::GiftBox: return "GiftBox";
    default: return "UnKnown";
  }
}

// Called from both Awake and Init because either may come first; the flag keeps the search and the
// listener registration to a single run.
void EmailItem::Find() {
  if (found_) return;
  found_ = true;
  engine::GameObject* go = gameObject();
  _giftTypeImg = GameUtility::FindDeepChild<engine::ui::Image>(go, "Image_GiftIcon");
  _giftMessageTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Message");
  _numTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Num");
  _fromNameTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_FromName");
  _recieveBtn = GameUtility::FindDeepChild<engine::ui::Button>(go, "Button_RecieveGift");
  EventTriggerListener::OnClickAddListener(_recieveBtn.get(), [this] { OnClickRecieveGiftBtn(); }, true);
}

void EmailItem::Awake() { Find(); }

void EmailItem::Init(const Gift& gift) {
  Find();
  GamePlayData& d = GamePlayData::Instance();
  _stringTranslateDic = d.StringTranslateDic;
  _gameLanguage = d.gameLanguage;
  _giftInfo = gift;
  if (_giftTypeImg)
    _giftTypeImg->SetSprite(ResourceManager::GetInstance().GetEmailItemIcon(EmailMessageContentTypeName(gift.contentType)));
  if (_giftMessageTxt) _giftMessageTxt->SetText(gift.message);
  if (_numTxt) {
    // Text 40 in the current language, followed by the count. When the entry or the language is
    // missing, the word stays empty and a count of 5 reads " 5".
    std::string amount;
    auto it = _stringTranslateDic.find(40);
    if (it != _stringTranslateDic.end()) {
      auto s = it->second.strings.find(_gameLanguage);
      if (s != it->second.strings.end()) amount = s->second;
    }
    _numTxt->SetText(amount + " " + std::to_string(gift.Count));
    _numTxt->gameObject()->SetActive(false);
  }
  if (_fromNameTxt) _fromNameTxt->SetText(gift.fromName);
}

void EmailItem::OnClickRecieveGiftBtn() {
  // For a gift without this flag the click does nothing and the row stays.
  if (!_giftInfo.isFromServer) return;
  ArchiveData::GetInstance().SetGiftServerCoinConvertDate();
  OnRecieveEmailSuccess();
}

void EmailItem::OnRecieveEmailSuccess() {
  GamePlayData& d = GamePlayData::Instance();
  // The currency and the callback below are decided separately, so one gift can bring both. Any
  // other gift type adds nothing.
  if (_giftInfo.GiftType == GiftType::Diamond) {
    d.AddDiamondNum(_giftInfo.Count);
    RecieveReward::Show(_giftInfo.Count, ShopBeSoldType::Diamond);
  } else if (_giftInfo.GiftType == GiftType::Coin) {
    d.AddCoinNum(_giftInfo.Count);
    RecieveReward::Show(_giftInfo.Count, ShopBeSoldType::Coin);
  }
  // Runs while the row and its gift still exist; the removal and Destroy come after it.
  if (_giftInfo.emailMessageType == EmailMessageType::Message && _giftInfo.messageCallBack) _giftInfo.messageCallBack();
  if (EmailPlane::instance) EmailPlane::instance->RemoveItem(this);
  engine::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(EmailItem, [](auto& t) { t.template Base<engine::Behaviour>(); });

#pragma once
// One row of the inbox: the icon of what it is about, the message, who it is from and a button
// that takes it.
#include <map>

#include "data/GameLanguage.h"
#include "data/StringTranslate.h"
#include "lobby/Gift.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class EmailItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> _giftTypeImg;
  engine::Ref<engine::ui::Text> _giftMessageTxt, _numTxt, _fromNameTxt;
  engine::Ref<engine::ui::Button> _recieveBtn;
  std::map<int, StringTranslate> _stringTranslateDic;
  GameLanguage _gameLanguage{};

  const Gift& GiftInfo() const { return _giftInfo; }
  void Init(const Gift& gift);
  void OnClickRecieveGiftBtn();

  void Awake() override;

 private:
  void Find();
  void OnRecieveEmailSuccess();
  Gift _giftInfo;
  bool found_ = false;
};

#pragma once
// One row of the more-games window: an app's picture, name and install button.
#include <optional>

#include "economy/PromotionGameInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class Button;
class RawImage;
class Text;
}  // namespace engine::ui

class MoreGameItem : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::RawImage> _iconImage;
  engine::Ref<engine::ui::Button> _installBtn;
  engine::Ref<engine::ui::Text> _gameNameTxt;
  std::optional<CommonPromotionGameInfo> _ami;

  void UpdateMoreGameItem(const CommonPromotionGameInfo& info);
  void Clear();

  void Awake() override;
};

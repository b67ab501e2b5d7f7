/*
 * Declares a bar that reads its profile from GamePlayData and then follows profile events while
 * enabled.
 */
#pragma once
// The lobby's player bar: avatar, name, id and flag; opens the profile window.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "social/Profile.h"

namespace engine::ui {
class Image;
class RawImage;
}  // namespace engine::ui

class TopButtonControl : public engine::Component {
 public:
  // Awake looks these widgets up by child name.
  engine::ui::RawImage* _headRawImg = nullptr;
  engine::ui::Text* _playerNameTxt = nullptr;
  engine::ui::Text* _idText = nullptr;
  engine::ui::Button* _selfInfoBtn = nullptr;
  engine::ui::Image* _countryImg = nullptr;
  // The own profile as it was at the last OnEnable; OnUserProfileUpdated does not change it.
  Profile _selfpfpi;

  void UpdateUserShowInfo();
  void OnUserProfileUpdated(Profile profile);
  static std::string NameLengthCheck(const std::string& name);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

#pragma once
// The player's own profile card: avatar, name, id, flag, coins, duel record and level progress;
// it leads to the avatar and name editor and the weapons, and lets a player who has not gone
// online yet start the cloud sign-in by hand.
#include <string>

#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"
#include "social/Profile.h"

namespace engine::ui {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace engine::ui

class SelfInfo : public UIBaseWindow {
 public:
  engine::Ref<engine::ui::RawImage> _headRawImg;
  engine::Ref<engine::ui::Image> _countryImg;
  engine::Ref<engine::ui::Text> _playerNameTxt, _coinNumTxt, _networkPlayTimesTxt, _singleLevelPlayTimes, _idText;
  engine::Ref<engine::ui::Button> _quitBtn, _equipBtn, _changeHeadIconBtn, _changeDisplayNameBtn, _refreshBtn;
  Profile _selfpfpi;

  /// "wins/plays( r% )" and "level/total( p% )", the rates rounded to whole percents.
  static std::string RecordText(int done, int total);

  void Init();
  void OnUserProfileUpdated(Profile profile);
  void OnPlayerOffLine();
  void OnClickEuqipBtn();
  void ChangeHeadIcon();
  void ChangeDisplayName();
  void RefreshData();
  void OnClickQuitBtn();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

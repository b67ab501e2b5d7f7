#pragma once
// The lobby dialog a challenge link opens: who challenges the player, on which level and for how
// many coins. Accepting joins the match, takes the stake and starts the level as a challenge;
// closing forgets the challenge.
#include <map>
#include <memory>
#include <string>

#include "app/windows/UIBaseWindow.h"
#include "data/GameLanguage.h"
#include "data/StringTranslate.h"
#include "platform/engine/Object.h"

namespace engine {
class Transform;
namespace ui {
class Button;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine
class PlayerData;
struct Profile;

class AcceptChallenge : public UIBaseWindow {
 public:
  engine::Ref<engine::ui::Button> _closeBtn, _acceptBtn;
  engine::Ref<engine::Transform> _wholeImg;
  engine::Ref<engine::ui::RawImage> _challengerAvatar;
  engine::Ref<engine::ui::Text> _challengerDisplayName, _challengeText;
  std::map<int, StringTranslate> _stringTranslateDic;
  GameLanguage _gameLanguage = GameLanguage::English;
  /// An acceptance is under way: further taps are ignored.
  bool isInRetry = false;

  /// Fills the window from the current challenge once the challenger's profile arrives.
  void RefreshView();
  void OnClickAcceptBtn();
  void JoinedChallengeMatchCallback(bool success, std::shared_ptr<PlayerData> playerData);
  void StartChallengeLevel(int levelIndex);
  void OnClickCloseBtn();

  void Awake() override;
  void OnEnable() override;

 private:
  std::string Text(int id) const;
  void Fill(const Profile& challenger);
};

#pragma once
// The settings dialog: the master, music and sound switches, the version, the Facebook login, a
// reset of the public name, the language panel and quitting the game.
#include "app/windows/UIBaseWindow.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class Set : public UIBaseWindow {
 public:
  static engine::Ref<Set> Instance;

  engine::Ref<engine::ui::Button> _musicAndParticleBtn, _gameMusicBtn, _gameSoundBtn, _closeBtn, _facebookLoginBtn,
      _quitGameBtn, _deleteFacebookDataBtn, _languageBtn;
  engine::Ref<engine::ui::Text> _versionTxt;
  /// The language panel inside the dialog, opened by "Button_Language".
  engine::Ref<engine::GameObject> _languagePlane;

  /// Knob of a switch: right (67, 0) when on, left when off.
  static void SetBtnState(engine::ui::Button* button, bool on);

  void OnLickGameAndParticleBtn();
  void OnLickGameMusicBtn();
  void OnLickSoundBtn();
  void OnClickCloseBtn();
  void OnClickFaceBookLogin();
  void OnClickDeleteFaceBook();
  void OnClickLanguageBtn();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Flip(engine::ui::Button* button, bool (*get)(), void (*set)(bool));
};

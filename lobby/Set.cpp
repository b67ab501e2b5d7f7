/*
 * Drives the settings window: sound switches, Facebook login, language panel, version text and
 * quitting. Awake finds the widgets and attaches the handlers, and OnEnable brings the switches in
 * line with ArchiveData, which holds the real values. A switch press goes through Flip, which
 * stores the opposite value, moves the knob and raises an event. The Facebook helpers reach the
 * controller through PersonaLoomManager and treat a missing one as not logged in.
 */
#include "lobby/Set.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventTriggerListener.h"
#include "app/utility/GameUtility.h"
#include "app/windows/UIGameController.h"
#include "app/windows/UIMainController.h"
#include "data/ArchiveData.h"
#include "data/GamePlayData.h"
#include "lobby/GameLobby.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/os/System.h"
#include "social/PersonaLoomManager.h"
#include "social/ProfileFacebookController.h"

engine::Ref<Set> Set::Instance;

namespace {
ProfileFacebookController* Facebook() {
  PersonaLoomManager* profile = PersonaLoomManager::Instance();
  return profile ? profile->FacebookController.get() : nullptr;
}
bool FacebookLoggedIn() {
  ProfileFacebookController* f = Facebook();
  return f && f->IsUserLoggined();
}
void Raise(const char* name) { EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(name); }
ArchiveData& Archive() { return ArchiveData::GetInstance(); }
}  // namespace

void Set::Awake() {
  Instance = this;
  engine::GameObject* go = gameObject();
  auto button = [go](const char* name) { return GameUtility::FindDeepChild<engine::ui::Button>(go, name); };
  _musicAndParticleBtn = button("Button_MusicAndParticle");
  _gameMusicBtn = button("Button_GameMusic");
  _gameSoundBtn = button("Button_LobbyMusic");
  _closeBtn = button("Button_Close");
  _facebookLoginBtn = button("Button_FaceBookLogin");
  _quitGameBtn = button("QuitGame");
  _deleteFacebookDataBtn = button("DeleteBtn");
  _languageBtn = button("Button_Language");
  _versionTxt = GameUtility::FindDeepChild<engine::ui::Text>(go, "Text_Version");
  if (auto* t = GameUtility::FindDeepChild(go, "LanguageSetPlane")) _languagePlane = t->gameObject();
  auto wire = [this](const engine::Ref<engine::ui::Button>& b, void (Set::*fn)()) {
    EventTriggerListener::OnClickAddListener(b.get(), [this, fn] { (this->*fn)(); }, true);
  };
  wire(_musicAndParticleBtn, &Set::OnLickGameAndParticleBtn);
  wire(_gameMusicBtn, &Set::OnLickGameMusicBtn);
  wire(_gameSoundBtn, &Set::OnLickSoundBtn);
  wire(_closeBtn, &Set::OnClickCloseBtn);
  wire(_facebookLoginBtn, &Set::OnClickFaceBookLogin);
  wire(_deleteFacebookDataBtn, &Set::OnClickDeleteFaceBook);
  wire(_languageBtn, &Set::OnClickLanguageBtn);
  // Quitting needs nothing from the window, so this handler captures nothing and bypasses wire.
  EventTriggerListener::OnClickAddListener(_quitGameBtn.get(), [] { os::System::Quit(); }, true);
}

void Set::OnDestroy() {
  if (Instance == this) Instance.reset();
}

void Set::OnEnable() {
  if (_versionTxt) _versionTxt->SetText(engine::Application::version());
  SetBtnState(_musicAndParticleBtn.get(), Archive().GetMusicAndParticle());
  SetBtnState(_gameMusicBtn.get(), Archive().GetMusicIsOn());
  SetBtnState(_gameSoundBtn.get(), Archive().GetSoundMusic());
  const GamePlayData& d = GamePlayData::Instance();
  // Login is offered only when the player is online, may use Firebase and is not logged in to
  // Facebook already.
  if (_facebookLoginBtn)
    _facebookLoginBtn->gameObject()->SetActive(!d.IsOffline() && d.canLoginFirebase() && !FacebookLoggedIn());
  // Hides the language panel on each opening, even if it was left showing last time.
  if (_languagePlane) _languagePlane->SetActive(false);
}

void Set::SetBtnState(engine::ui::Button* button, bool on) {
  if (!button) return;
  // The knob is optional: a button without an Image_IsOn child, or with one that is no
  // RectTransform, is left as it is. The on position lies 67 units to the right of off.
  auto* knob = GameUtility::FindDeepChild(button->gameObject(), "Image_IsOn");
  if (auto* rt = knob ? dynamic_cast<engine::ui::RectTransform*>(knob) : nullptr)
    rt->SetAnchoredPosition(on ? engine::Vector2{67, 0} : engine::Vector2{0, 0});
}

// Takes plain function pointers, which the callers' captureless lambdas convert to. The value is
// stored before the event goes out, so a listener that reads ArchiveData gets the new one: true
// becomes false, the knob moves to 0, then the event follows.
void Set::Flip(engine::ui::Button* button, bool (*get)(), void (*set)(bool)) {
  const bool on = !get();
  set(on);
  SetBtnState(button, on);
  Raise("On_Sound_Vloume_Changed");
}

void Set::OnLickGameAndParticleBtn() {
  Flip(_musicAndParticleBtn.get(), [] { return Archive().GetMusicAndParticle(); },
       [](bool on) { Archive().SetMusicAndParticle(on); });
}
void Set::OnLickGameMusicBtn() {
  Flip(_gameMusicBtn.get(), [] { return Archive().GetMusicIsOn(); }, [](bool on) { Archive().SetMusicIsOn(on); });
}
void Set::OnLickSoundBtn() {
  Flip(_gameSoundBtn.get(), [] { return Archive().GetSoundMusic(); }, [](bool on) { Archive().SetSoundMusic(on); });
}

void Set::OnClickCloseBtn() {
  // The game controller takes precedence; the main controller is asked to pop the window only when
  // there is no game controller.
  if (UIGameController::instance)
    UIGameController::instance->Pop();
  else if (UIMainController::instance)
    UIMainController::instance->HttpPop();
}

void Set::OnClickFaceBookLogin() {
  // The callback may run after the window is gone, so it holds a Ref and tests it rather than
  // using this directly.
  engine::Ref<Set> self(this);
  GameLobby::StartFaceBookLogin([self] {
    if (self && self->_facebookLoginBtn) self->_facebookLoginBtn->gameObject()->SetActive(false);
  });
}

void Set::OnClickDeleteFaceBook() {
  // Does nothing unless Firebase login is permitted and Facebook is logged in. The name is
  // replaced first, by "Player" and a four-digit number, and the events follow, so listeners that
  // read it get the new one.
  if (!GamePlayData::Instance().canLoginFirebase() || !FacebookLoggedIn()) return;
  GamePlayData::Instance().SetDisplayName("Player" + std::to_string(engine::Random::Range(1000, 9999)));
  Raise("On_Event_Head_Icon_Changed");
  Raise("On_Event_Display_Name_Changed");
}

void Set::OnClickLanguageBtn() {
  if (_languagePlane) _languagePlane->SetActive(true);
}

ENGINE_REGISTER_COMPONENT(Set, [](auto& t) { t.template Base<UIBaseWindow>(); });

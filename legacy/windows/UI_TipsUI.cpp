/*
 * Awake notes the banner's starting text and hides it; each Show reactivates the object and plays
 * the tween, whose end hides it again. Without a tween, the banner stays up until something else
 * hides it.
 */
#include "legacy/windows/UI_TipsUI.h"

#include "app/toolkit/Tav_TweenRuntime.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Text.h"

void UI_TipsUI::Awake() {
  UI_RangeWindow::Awake();
  if (!tween) tween = GetComponent<Tav_TweenRuntime>();
  // Taken before Show can replace the text, since ShowOwnText depends on this copy.
  if (text) ownText = text->text();
  // The banner goes away when its tween has played.
  if (tween) tween->AddOnFinished([this] { gameObject()->SetActive(false); });
  gameObject()->SetActive(false);
}

void UI_TipsUI::Show(const std::string& message) {
  if (text) text->SetText(message);
  Show();
}

void UI_TipsUI::Show() {
  gameObject()->SetActive(true);
  if (tween) tween->Play();
}

std::string UI_TipsUI::message() const { return text ? text->text() : ""; }

ENGINE_REGISTER_COMPONENT(UI_TipsUI, [](auto& t) {
  t.template Base<engine::Behaviour>().Field("text", &UI_TipsUI::text).Field("tween", &UI_TipsUI::tween);
});

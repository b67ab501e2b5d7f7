/*
 * Draws modal dialogs and a banner strip out of engine UI objects and installs them as the faces
 * of the test store, the ads and the social login. For a purchase, a full-screen ad or a login the
 * service passes in a callback, which is wrapped in the buttons' actions, so the service hears
 * back when the player taps. The banner answers nothing and keeps one object that is shown, hidden
 * and moved.
 */
#include "platform/os/DesktopPrompts.h"

#include "platform/ads/AdService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/social_login/SocialLogin.h"
#include "platform/store/TestStore.h"

namespace os {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

constexpr int kOnTop = 32000;

// Naming RectTransform at creation is what makes the static_cast here, and the one in Stretch,
// valid. A null parent leaves the element as a root, which is how OverlayRoot uses it.
GameObject* Element(const std::string& name, GameObject* parent, Vector2 size, Vector2 position) {
  GameObject* go = GameObject::Create(name, "RectTransform");
  if (parent) go->transform()->SetParent(parent->transform(), false);
  auto* rt = static_cast<RectTransform*>(go->transform());
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return go;
}

void Stretch(GameObject* go) {
  auto* rt = static_cast<RectTransform*>(go->transform());
  // With the anchors on opposite corners the size delta counts as a difference from the parent's
  // size, so zero means exactly as large as the parent.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
}

engine::ui::Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Vector2 box,
                        Vector2 position) {
  GameObject* go = Element(name, parent, box, position);
  auto* t = go->AddComponent<engine::ui::Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  t->SetColor(Color::white());
  // Text that took touches would catch the taps meant for the button it lies on.
  t->SetRaycastTarget(false);
  return t;
}

GameObject* OverlayRoot(const std::string& name, int order) {
  GameObject* root = Element(name, nullptr, {750, 1334}, {0, 0});
  engine::DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<engine::ui::Canvas>();
  canvas->SetSortingOrder(order);
  root->AddComponent<engine::ui::CanvasScaler>();
  return root;
}

const char* UnitName(ads::AdUnit unit) {
  switch (unit) {
    case ads::AdUnit::RewardedVideo: return "rewarded video";
    case ads::AdUnit::Interstitial: return "interstitial";
    case ads::AdUnit::Banner: return "banner";
  }
  return "ad";
}

// The reference tests false once its object is destroyed, so the banner view can tell a missing
// banner from a hidden one and build it again.
engine::Ref<GameObject>& Banner() {
  static engine::Ref<GameObject> banner;
  return banner;
}
}  // namespace

GameObject* ShowDesktopDialog(const std::string& title, const std::string& body, std::vector<PromptButton> buttons) {
  GameObject* root = OverlayRoot("DesktopPrompt", kOnTop);
  GameObject* dim = Element("Dim", root, {0, 0}, {0, 0});
  Stretch(dim);
  dim->AddComponent<engine::ui::Graphic>()->SetColor({0, 0, 0, 0.65f});  // takes every touch below
  GameObject* panel = Element("Panel", root, {640, 440}, {0, 0});
  panel->AddComponent<engine::ui::Graphic>()->SetColor({0.13f, 0.15f, 0.19f, 1});
  Label(panel, "Text_Title", title, 38, {600, 70}, {0, 160});
  Label(panel, "Text_Body", body, 28, {600, 200}, {0, 30});
  float width = 260, gap = 40;
  // Centres the row of buttons on the panel; start is the middle of the first one. Two buttons
  // take 2 * 260 + 40 = 560, so start is -280 + 130 = -150 and the second sits at -150 + 300 =
  // 150. A single button lands at 0.
  float start = -(float(buttons.size()) * width + float(buttons.size() - 1) * gap) / 2 + width / 2;
  engine::Ref<GameObject> self(root);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    GameObject* b = Element("Button_" + buttons[i].label, panel, {width, 84}, {start + float(i) * (width + gap), -150});
    b->AddComponent<engine::ui::Graphic>()->SetColor(i == 0 ? Color{0.2f, 0.55f, 0.95f, 1} : Color{0.35f, 0.37f, 0.42f, 1});
    auto* button = b->AddComponent<engine::ui::Button>();
    Label(b, "Text", buttons[i].label, 30, {width, 84}, {0, 0});
    auto action = buttons[i].action;
    button->onClick().AddListener([self, action] {
      if (!self) return;  // answered already
      // The dialog goes before the action runs, so an action that opens another dialog does not
      // leave this one on screen with it.
      engine::DestroyImmediate(self.get());
      if (action) action();
    });
  }
  return root;
}

void InstallDesktopPrompts() {
  store::TestStore::Instance().SetPurchasePrompt(
      [](const store::Product& product, std::function<void(store::PurchaseOutcome)> answer) {
        ShowDesktopDialog("Test store", "Buy \"" + product.definition.id + "\"?\nNo money changes hands.",
                          {{"Buy", [answer] { answer(store::PurchaseOutcome::Buy); }},
                           {"Cancel", [answer] { answer(store::PurchaseOutcome::Cancel); }}});
      });
  ads::AdService::Instance().SetPresenter([](ads::AdUnit unit, std::function<void(ads::ShowOutcome)> done) {
    // Closing counts as completed for the other units; a rewarded video needs two buttons, since
    // skipping it must be reported as closed early.
    std::vector<PromptButton> buttons = {{"Close", [done] { done(ads::ShowOutcome::Completed); }}};
    if (unit == ads::AdUnit::RewardedVideo)
      buttons = {{"Watched", [done] { done(ads::ShowOutcome::Completed); }},
                 {"Skip", [done] { done(ads::ShowOutcome::ClosedEarly); }}};
    ShowDesktopDialog("Advertisement", std::string("A placeholder ") + UnitName(unit) + " would play here.",
                      std::move(buttons));
  });
  ads::AdService::Instance().SetBannerView([](bool visible, ads::BannerPosition position) {
    engine::Ref<GameObject>& banner = Banner();
    if (!visible) {
      // Hiding keeps the object for the next show, and hiding before the first show builds
      // nothing.
      if (banner) banner->SetActive(false);
      return;
    }
    if (!banner) {
      // One step below the dialogs, so a prompt covers the banner.
      GameObject* root = OverlayRoot("DesktopBanner", kOnTop - 1);
      GameObject* strip = Element("Strip", root, {750, 100}, {0, 0});
      strip->AddComponent<engine::ui::Graphic>()->SetColor({0.95f, 0.95f, 0.9f, 0.95f});
      auto* t = Label(strip, "Text", "Ad banner (placeholder)", 30, {740, 100}, {0, 0});
      t->SetColor({0.2f, 0.2f, 0.2f, 1});
      banner = root;
    }
    auto* rt = static_cast<RectTransform*>(banner->transform()->Find("Strip"));
    // Anchor and pivot share this value, so the strip's own edge meets the same edge of the
    // canvas: 1 puts top on top, 0 bottom on bottom. It is set at each show, so a banner built for
    // one position can move to the other.
    float y = position == ads::BannerPosition::Top ? 1.f : 0.f;
    rt->SetAnchorMin({0.5f, y});
    rt->SetAnchorMax({0.5f, y});
    rt->SetPivot({0.5f, y});
    rt->SetAnchoredPosition({0, 0});
    banner->SetActive(true);
  });
  social_login::SocialLogin::Instance().SetLoginPrompt(
      [](const std::vector<std::string>& permissions, std::function<void(social_login::LoginOutcome)> answer) {
        std::string asked;
        for (const std::string& p : permissions) asked += (asked.empty() ? "" : ", ") + p;
        ShowDesktopDialog("Log in", "Longshot asks for: " + asked,
                          {{"Allow", [answer] { answer(social_login::LoginOutcome::Success); }},
                           {"Cancel", [answer] { answer(social_login::LoginOutcome::Cancel); }}});
      });
}

}  // namespace os

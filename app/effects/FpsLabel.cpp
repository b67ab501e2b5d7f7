/*
 * Builds an overlay canvas with one text the first time a readout is shown, then only changes the
 * text and switches the root object on or off. Show and Hide work on the same root, and text()
 * hands out the text only while that root is active.
 */
#include "app/effects/FpsLabel.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {
constexpr int kOverEverything = 32000;
}

void FpsLabel::Show(engine::Transform* owner, const std::string& text) {
  // Without an owner nothing is built. Once the label exists, the owner passed in is ignored and
  // the label stays where it was made.
  if (!root_ && owner) {
    engine::GameObject* root = engine::GameObject::Create("FpsLabel", "RectTransform");
    root->transform()->SetParent(owner, false);
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kOverEverything);
    engine::GameObject* label = engine::GameObject::Create("Text_Fps", "RectTransform");
    label->transform()->SetParent(root->transform(), false);
    auto* rect = label->GetComponent<engine::ui::RectTransform>();
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    // Anchors and pivot are at the top-left and y grows upward, so y_ is negated: a y_ of 20 puts
    // the label 20 below the top edge.
    rect->SetAnchoredPosition({x_, -y_});
    rect->SetSizeDelta({kSize, kSize});
    auto* t = label->AddComponent<engine::ui::Text>();
    t->SetFont("DejaVu Sans");
    t->SetFontSize(fontSize_);
    t->SetColor(color_);
    t->SetAlignment(engine::ui::TextAnchor::UpperLeft);
    t->SetRaycastTarget(false);
    root_ = root;
    text_ = t;
  }
  if (!root_ || !text_) return;
  if (!root_->activeSelf()) root_->SetActive(true);
  text_->SetText(text);
}

void FpsLabel::Hide() {
  if (root_ && root_->activeSelf()) root_->SetActive(false);
}

engine::ui::Text* FpsLabel::text() const {
  return root_ && root_->activeSelf() ? text_.get() : nullptr;
}

/*
 * Builds the scene that the UI tests share and logs pointer events. SetUp empties the log, fixes
 * the screen size and makes the root canvas; tests then hang elements under it. Recorders append
 * to one process-wide list, so events from different objects keep their relative order.
 */
#include "UiFixture.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

std::vector<std::string>& Events() {
  // Outlives each test, so without the clear in SetUp events would leak into the next one.
  static std::vector<std::string> events;
  return events;
}

void PointerRecorder::Note(const char* what, PointerEventData& d) {
  Events().push_back(gameObject()->name() + "." + what);
  last = d;
}

void UiTest::SetUp() {
  Events().clear();
  Input::SetScreenSize(750, 1334);
  canvas = MakeCanvas("Canvas");
}

GameObject* UiTest::MakeCanvas(const std::string& name) {
  GameObject* go = GameObject::Create(name, "RectTransform");
  go->AddComponent<CanvasScaler>();
  go->AddComponent<Canvas>();
  return go;
}

GameObject* UiTest::Element(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
  GameObject* go = GameObject::Create(name, "RectTransform");
  go->transform()->SetParent(parent->transform(), false);
  Rect(go)->SetSizeDelta(size);
  Rect(go)->SetAnchoredPosition(centre);
  go->AddComponent<Graphic>();
  return go;
}

// The cast is unchecked: go must have been created with a RectTransform, as MakeCanvas and Element
// do.
RectTransform* UiTest::Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

ENGINE_REGISTER_COMPONENT(PointerRecorder, [](auto& t) { t.Method("OnClickBound", &PointerRecorder::OnClickBound); });
ENGINE_REGISTER_COMPONENT(DragRecorder, [](auto& t) { t.template Base<PointerRecorder>(); });

}  // namespace uitest

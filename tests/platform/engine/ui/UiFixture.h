#pragma once
// A screen-space canvas at 750 x 1334 and elements that record the pointer events they get.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/EventHandlers.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"

namespace uitest {

/// Every pointer event as "<object>.<Event>".
std::vector<std::string>& Events();

/// Records every pointer event it handles, and the data of the last one.
class PointerRecorder : public engine::Component,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::IPointerClickHandler,
                        public engine::ui::IPointerEnterHandler,
                        public engine::ui::IPointerExitHandler {
 public:
  void OnPointerDown(engine::ui::PointerEventData& d) override { Note("Down", d); }
  void OnPointerUp(engine::ui::PointerEventData& d) override { Note("Up", d); }
  void OnPointerClick(engine::ui::PointerEventData& d) override { Note("Click", d); }
  void OnPointerEnter(engine::ui::PointerEventData& d) override { Note("Enter", d); }
  void OnPointerExit(engine::ui::PointerEventData& d) override { Note("Exit", d); }
  void Note(const char* what, engine::ui::PointerEventData& d);
  engine::ui::PointerEventData last;
  int clicks = 0;
  void OnClickBound() { ++clicks; }
};

/// Also takes drags.
class DragRecorder : public PointerRecorder,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
 public:
  void OnBeginDrag(engine::ui::PointerEventData& d) override { Note("BeginDrag", d); }
  void OnDrag(engine::ui::PointerEventData& d) override {
    Note("Drag", d);
    deltas.push_back(d.delta);
  }
  void OnEndDrag(engine::ui::PointerEventData& d) override { Note("EndDrag", d); }
  std::vector<engine::Vector2> deltas;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  /// A root canvas with a scaler (750 x 1334 reference, matching width).
  engine::GameObject* MakeCanvas(const std::string& name);
  /// An element with a graphic: `centre` in canvas units from the canvas centre.
  engine::GameObject* Element(const std::string& name, engine::GameObject* parent, engine::Vector2 centre,
                              engine::Vector2 size);
  static engine::ui::RectTransform* Rect(engine::GameObject* go);

  engine::testing::Harness h;
  engine::GameObject* canvas = nullptr;
};

}  // namespace uitest

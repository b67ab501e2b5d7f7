#pragma once
// A frame-rate readout drawn over everything: a screen-overlay canvas with one text, made the
// first time it is shown and kept under its owner's object.
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

class FpsLabel {
 public:
  /// The label's rectangle in screen pixels from the top-left corner, its size and colour.
  FpsLabel(float x, float y, int fontSize, engine::Color color) : x_(x), y_(y), fontSize_(fontSize), color_(color) {}

  /// Shows `text` (making the label under `owner` on first use).
  void Show(engine::Transform* owner, const std::string& text);
  void Hide();
  /// The text on screen; none while never shown or hidden.
  engine::ui::Text* text() const;

  static constexpr float kSize = 200;

 private:
  float x_, y_;
  int fontSize_;
  engine::Color color_;
  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::ui::Text> text_;
};

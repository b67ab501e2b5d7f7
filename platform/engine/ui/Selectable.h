#pragma once
// The base of widgets a pointer presses: interactable, and a colour tint on a target graphic that
// follows normal, highlighted (pointer over), pressed and disabled.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine::ui {

class Graphic;

/// Tints of the target graphic per state.
struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  Selectable();
  ~Selectable() override;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  /// Interactable, enabled, and no canvas group above forbids it.
  bool IsInteractable() const;

  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  Transition transition() const { return transition_; }
  void SetTransition(Transition t);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);
  State currentState() const;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void ApplyState();

 private:
  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> targetGraphic_;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

}  // namespace engine::ui

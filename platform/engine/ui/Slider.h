#pragma once
// A value between a minimum and a maximum, shown by a fill and a handle, set by pressing or
// dragging along its direction.
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/ValueEvent.h"

namespace engine::ui {

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue() const { return minValue_; }
  void SetMinValue(float v);
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool on);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);

  float value() const { return value_; }
  /// Clamped (and rounded for whole numbers); tells onValueChanged when it changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  RectTransform* fillRect() const;
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const;
  void SetHandleRect(RectTransform* rect);

  ValueEvent<float>& onValueChanged() { return onValueChanged_; }
  const ValueEvent<float>& onValueChanged() const { return onValueChanged_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  float value_ = 0;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  ValueEvent<float> onValueChanged_;
};

}  // namespace engine::ui

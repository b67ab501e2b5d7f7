#pragma once
// What an element asks of a layout: minimum, preferred and flexible size per axis. Negative means
// "no opinion"; among an object's elements the highest priority with an opinion wins.
namespace engine::ui {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const { return -1; }
  virtual int layoutPriority() const { return 0; }
};

}  // namespace engine::ui

#pragma once
// Horizontal paging of the scroll view on the same object: one page per child of its content; a
// drag ends on the nearest page and the view glides there.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventHandlers.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

class PageView : public engine::Component, public engine::ui::IBeginDragHandler, public engine::ui::IEndDragHandler {
 public:
  engine::Ref<engine::ui::ScrollRect> rect;
  float targethorizontal = 0;
  bool isDrag = false;
  /// The normalised scroll position of each page.
  std::vector<float> posList;
  int currentPageIndex = -1;
  std::function<void(int)> OnPageChanged;
  engine::Ref<engine::ui::RectTransform> content;
  bool stopMove = true;
  float smooting = 4;
  float sensitivity = 0;
  float startTime = 0;
  float startDragHorizontal = 0;

  void Start() override;
  void Update() override;
  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;

  /// Jumps to page `index` at once.
  void pageTo(int index);
  /// Sets the current page, telling OnPageChanged when it changes.
  void SetPageIndex(int index);
};

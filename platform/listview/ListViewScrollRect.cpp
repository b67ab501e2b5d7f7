/*
 * Keeps a list and a scroll rect in step by comparing both positions with the ones stored at the
 * end of the previous sync. Each sync first copies the view's height to the list and the list's
 * length to the content, then lets one side move the other.
 */
#include "platform/listview/ListViewScrollRect.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/listview/ListView.h"

namespace listview {

using engine::ui::RectTransform;
using engine::ui::ScrollRect;

void ListViewScrollRect::Awake() {
  auto* list = GetComponent<ListView>();
  auto* scroll = GetComponent<ScrollRect>();
  if (!list || !scroll || !scroll->content()) return;
  // Cells hang under the content, which the scroll rect moves; the list must not move it too.
  list->container = scroll->content();
  list->containerFollowsScroll = false;
  Sync();
}

void ListViewScrollRect::LateUpdate() { Sync(); }

void ListViewScrollRect::Sync() {
  auto* list = GetComponent<ListView>();
  auto* scroll = GetComponent<ScrollRect>();
  if (!list || !scroll || !scroll->content()) return;
  RectTransform* content = scroll->content();
  RectTransform* view = scroll->viewport() ? scroll->viewport()
                                           : dynamic_cast<RectTransform*>(transform());
  // A length near the largest float asks for a live cell for every entry, so the real height must
  // not replace it.
  if (view && list->viewportSize < 3.0e38f) {
    float h = view->rect().height;
    if (h != list->viewportSize) list->SetViewportSize(h);
  }
  engine::Vector2 size = content->sizeDelta();
  if (size.y != list->totalSize()) content->SetSizeDelta({size.x, list->totalSize()});
  float contentY = content->anchoredPosition().y;
  // The list leads only when it moved while the content stood still; the starting -1 keeps the
  // first sync out of this branch.
  if (list->scrollPosition() != lastScroll_ && lastScroll_ >= 0 && std::fabs(contentY - lastContentY_) < 1e-4f) {
    // Code moved the list (a jump): move the content to match.
    content->SetAnchoredPosition({content->anchoredPosition().x, list->scrollPosition()});
    scroll->StopMovement();
  } else if (std::fabs(contentY - list->scrollPosition()) > 1e-4f) {
    list->SetScrollPosition(contentY);
  }
  // Content pulled past the top, say to -30, leaves the list clamped at 0. Storing the clamped
  // value keeps the next sync from taking the difference for a jump.
  lastScroll_ = list->scrollPosition();
  lastContentY_ = content->anchoredPosition().y;
}

ENGINE_REGISTER_COMPONENT(ListViewScrollRect, [](auto& t) { t.template Base<engine::Behaviour>(); });

}  // namespace listview

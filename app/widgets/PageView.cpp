/*
 * Start makes the content one viewport wide per child and records each page's normalised scroll
 * position in posList. Ending a drag picks the nearest of these and restarts the glide that Update
 * performs; pageTo skips the glide. Both report the page through SetPageIndex.
 */
#include "app/widgets/PageView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"

ENGINE_REGISTER_COMPONENT(PageView, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("smooting", &PageView::smooting)
      .Field("sensitivity", &PageView::sensitivity);
});

void PageView::Start() {
  rect = gameObject()->GetComponent<engine::ui::ScrollRect>();
  if (!rect) return;
  content = rect->content();
  if (!content) return;
  float viewWidth = rect->viewport()->rect().width;
  int pages = content->childCount();
  float contentWidth = viewWidth * float(pages);
  content->SetSizeWithCurrentAnchors(engine::ui::RectTransform::Axis::Horizontal, contentWidth);
  posList.clear();
  float scrollable = contentWidth - viewWidth;
  // Four pages of 750 make 3000 of content with 2250 scrollable, so the positions are 0, 1/3, 2/3
  // and 1. A single page leaves nothing to scroll, and the test avoids dividing by zero.
  for (int i = 0; i < pages; ++i) posList.push_back(scrollable > 0 ? float(i) * viewWidth / scrollable : 0.f);
}

void PageView::Update() {
  if (isDrag || stopMove || !rect) return;
  startTime += engine::Time::deltaTime();
  // With smooting at 4 the glide lasts 0.25 s; its final step uses t = 1 and so lands exactly on
  // the target.
  float t = startTime * smooting;
  rect->SetHorizontalNormalizedPosition(
      engine::mathf::Lerp(rect->horizontalNormalizedPosition(), targethorizontal, std::min(t, 1.f)));
  if (t >= 1) stopMove = true;
}

void PageView::OnBeginDrag(engine::ui::PointerEventData&) {
  isDrag = true;
  if (rect) startDragHorizontal = rect->horizontalNormalizedPosition();
}

void PageView::OnEndDrag(engine::ui::PointerEventData&) {
  isDrag = false;
  if (!rect || posList.empty()) return;
  float position = rect->horizontalNormalizedPosition();
  // Projects the drag onward before choosing a page: from 0.2 to 0.3 with sensitivity 2 gives 0.5.
  // At 0 the release position alone counts.
  float p = std::clamp(position + (position - startDragHorizontal) * sensitivity, 0.f, 1.f);
  int nearest = 0;
  for (int i = 1; i < int(posList.size()); ++i)
    if (std::fabs(posList[i] - p) < std::fabs(posList[nearest] - p)) nearest = i;
  targethorizontal = posList[nearest];
  SetPageIndex(nearest);
  // Without this reset t would still be past 1 from the last glide and the view would jump.
  startTime = 0;
  stopMove = false;
}

void PageView::pageTo(int index) {
  if (index < 0 || index >= int(posList.size()) || !rect) return;
  targethorizontal = posList[index];
  rect->SetHorizontalNormalizedPosition(posList[index]);
  stopMove = true;
  SetPageIndex(index);
}

void PageView::SetPageIndex(int index) {
  // The index starts at -1, so even the first move to page 0 is reported.
  if (currentPageIndex == index) return;
  currentPageIndex = index;
  if (OnPageChanged) OnPageChanged(index);
}

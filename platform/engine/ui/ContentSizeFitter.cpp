/*
 * Resizes an object's rectangle to the size its content asks for, with a separate mode for each
 * axis. Changing a mode, enabling or disabling only marks the layout for rebuild; the resize
 * itself happens when SetLayoutHorizontal or SetLayoutVertical calls Fit.
 */
#include "platform/engine/ui/ContentSizeFitter.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/LayoutUtility.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

void ContentSizeFitter::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform())); }

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
  fit_[0] = m;
  SetDirty();
}
void ContentSizeFitter::SetVerticalFit(FitMode m) {
  fit_[1] = m;
  SetDirty();
}

void ContentSizeFitter::OnEnable() { SetDirty(); }
void ContentSizeFitter::OnDisable() { SetDirty(); }

// Axis 0 is horizontal and 1 vertical, as in `fit_`. With a minimum of 80 and a preferred size of
// 120, a rectangle 100 wide becomes 80 under MinSize and 120 under PreferredSize.
void ContentSizeFitter::Fit(int axis) {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt || fit_[axis] == FitMode::Unconstrained) return;
  const float size = fit_[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                    : LayoutUtility::GetPreferredSize(*rt, axis);
  const Rect r = rt->rect();
  // A rectangle that already has the size is not set again.
  if ((axis == 0 ? r.width : r.height) != size) {
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
  }
}

ENGINE_REGISTER_ENUM(ContentSizeFitter::FitMode, {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}});
ENGINE_REGISTER_COMPONENT(ContentSizeFitter, [](auto& t) {
  t.Custom(
       "horizontalFit",
       [](ContentSizeFitter& f, const nlohmann::json& j, LoadContext& ctx) {
         // Loaded through the setter, so reading a mode also marks the layout dirty.
         ContentSizeFitter::FitMode m{};
         FieldCodec<ContentSizeFitter::FitMode>::Read(m, j, ctx);
         f.SetHorizontalFit(m);
       },
       [](ContentSizeFitter& d, const ContentSizeFitter& s, CloneContext&) { d.SetHorizontalFit(s.horizontalFit()); })
      .Custom(
          "verticalFit",
          [](ContentSizeFitter& f, const nlohmann::json& j, LoadContext& ctx) {
            ContentSizeFitter::FitMode m{};
            FieldCodec<ContentSizeFitter::FitMode>::Read(m, j, ctx);
            f.SetVerticalFit(m);
          },
          [](ContentSizeFitter& d, const ContentSizeFitter& s, CloneContext&) { d.SetVerticalFit(s.verticalFit()); });
});

}  // namespace engine::ui

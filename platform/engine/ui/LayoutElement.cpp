/*
 * Stores size overrides for one object and asks for a new layout whenever one is written or the
 * component is switched on or off. The setters and the enable hooks end in MarkLayoutForRebuild,
 * so the new numbers take effect at a later rebuild, not during the call. Loading and cloning go
 * through the same setters.
 */
#include "platform/engine/ui/LayoutElement.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine::ui {

// Shared by the six size setters. The mark is made even when the value is unchanged; on an object
// without a RectTransform the cast gives null and nothing is queued.
void LayoutElement::Set(float& field, float v) {
  field = v;
  LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

void LayoutElement::SetLayoutPriority(int v) {
  layoutPriority_ = v;
  LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

void LayoutElement::SetIgnoreLayout(bool v) {
  ignoreLayout_ = v;
  LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform()));
}

void LayoutElement::OnEnable() { LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform())); }
// The overrides stop counting when the component is off, so the layout that used them must be
// computed again.
void LayoutElement::OnDisable() { LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(transform())); }

namespace {
// Registers one value through its getter and setter, so that loading and cloning also mark the
// layout. Repeated marks are cheap, as a root already queued is not added twice.
template <class V, class Builder>
void Property(Builder& t, const char* name, V (LayoutElement::*get)() const, void (LayoutElement::*set)(V)) {
  t.Custom(
      name,
      [set](LayoutElement& c, const nlohmann::json& j, LoadContext& ctx) {
        V v{};
        FieldCodec<V>::Read(v, j, ctx);
        (c.*set)(v);
      },
      [get, set](LayoutElement& d, const LayoutElement& s, CloneContext&) { (d.*set)((s.*get)()); });
}
}  // namespace

ENGINE_REGISTER_COMPONENT(LayoutElement, [](auto& t) {
  Property<float>(t, "minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth);
  Property<float>(t, "preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth);
  Property<float>(t, "flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth);
  Property<float>(t, "minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight);
  Property<float>(t, "preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight);
  Property<float>(t, "flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight);
  Property<int>(t, "layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority);
  Property<bool>(t, "ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout);
});

}  // namespace engine::ui

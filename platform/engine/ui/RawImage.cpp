/*
 * Draws a texture as a single quad over the element's rectangle, with the UV rectangle choosing
 * the part shown. The quad is built from the current rectangle, colour and UVs each time
 * PopulateMesh runs. Loading and cloning go through the same setters as other callers.
 */
#include "platform/engine/ui/RawImage.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine::ui {

Texture* RawImage::texture() const { return texture_.get(); }
void RawImage::SetTexture(Texture* texture) { texture_ = texture; }

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  const Texture* t = texture_.get();
  if (!rt || !t) return;
  // With both anchors at one point the parent's size no longer counts, so the size delta is the
  // whole size. A 256 by 128 texture with a UV rectangle half as wide and of full height gives 128
  // by 128.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({t->width() * uvRect_.width, t->height() * uvRect_.height});
}

// Clearing comes first, so an element without a rectangle ends up with an empty mesh.
void RawImage::PopulateMesh(VertexHelper& mesh) const {
  mesh.Clear();
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const Color c = drawColor();
  const Rect& uv = uvRect_;
  // Corners run lower-left, upper-left, upper-right, lower-right, and each UV must stay paired
  // with its corner.
  mesh.AddQuad({{r.x, r.y, 0}, c, {uv.x, uv.y}}, {{r.x, r.y + r.height, 0}, c, {uv.x, uv.y + uv.height}},
               {{r.x + r.width, r.y + r.height, 0}, c, {uv.x + uv.width, uv.y + uv.height}},
               {{r.x + r.width, r.y, 0}, c, {uv.x + uv.width, uv.y}});
}

ENGINE_REGISTER_COMPONENT(RawImage, [](auto& t) {
  t.template Base<Graphic>()
      .Custom(
          "texture",
          [](RawImage& img, const nlohmann::json& j, LoadContext& ctx) {
            Ref<Texture> tex;
            FieldCodec<Ref<Texture>>::Read(tex, j, ctx);  // a resource: resolved at once
            img.SetTexture(tex.get());
          },
          [](RawImage& d, const RawImage& s, CloneContext&) { d.SetTexture(s.texture()); })
      .Custom(
          "uvRect",
          [](RawImage& img, const nlohmann::json& j, LoadContext& ctx) {
            Vector4 v;
            FieldCodec<Vector4>::Read(v, j, ctx);  // [x, y, width, height]
            img.SetUVRect({v.x, v.y, v.z, v.w});
          },
          [](RawImage& d, const RawImage& s, CloneContext&) { d.SetUVRect(s.uvRect()); });
});

}  // namespace engine::ui

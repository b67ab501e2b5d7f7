/*
 * Turns a sprite and its fill settings into the triangles of an image. PopulateMesh works out the
 * drawn rectangle, the texture coordinates and the colour, then chooses a plain quad, a nine-part
 * frame, a shortened quad or a radial fan. The radial fan uses ExitPoint to find where its rays
 * meet the rectangle's edge. The sprite also supplies the preferred size, so changing it asks for
 * a new layout.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265358979f;
// Canvas units per sprite unit: a sprite with 100 pixels per unit takes one canvas unit per pixel,
// one with 50 takes two.
constexpr float kReferencePixelsPerUnit = 100;

// Where a ray from `c` at `angle` (radians) leaves the rectangle.
Vector2 ExitPoint(const Rect& r, Vector2 c, float angle) {
  const Vector2 d(std::cos(angle), std::sin(angle));
  // Keeps the shortest distance to a side that the ray is heading for; `c` must be inside the
  // rectangle or on its edge. From the middle of a 100 by 50 rectangle at angle 0 the distance is
  // 50, the middle of the right side.
  float t = std::numeric_limits<float>::max();
  // The small threshold ignores sides nearly parallel to the ray. The cosine of a quarter turn is
  // not exactly zero in floats, and dividing by it would give a meaningless distance.
  if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  return c + d * t;
}

}  // namespace

Sprite* Image::sprite() const { return sprite_.get(); }

void Image::SetSprite(Sprite* sprite) {
  sprite_ = sprite;
  // The preferred size comes from the sprite, so the layout around this image may change with it.
  LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Kept within 0 to 1, so the mesh code can use it directly as a share of length or angle.
void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.f, 1.f); }

float Image::preferredWidth() const {
  const Sprite* s = sprite_.get();
  // A sprite 64 pixels wide at 50 pixels per unit prefers 128 canvas units; without a sprite the
  // answer is 0.
  return s ? s->rect().width * kReferencePixelsPerUnit / s->pixelsPerUnit() : 0;
}

float Image::preferredHeight() const {
  const Sprite* s = sprite_.get();
  return s ? s->rect().height * kReferencePixelsPerUnit / s->pixelsPerUnit() : 0;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  // The size delta equals the real size only when both anchors coincide, so the upper anchor is
  // moved onto the lower one first.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta({preferredWidth(), preferredHeight()});
}

Rect Image::DrawnRect() const {
  Rect r = rectTransform()->rect();
  const Sprite* s = sprite_.get();
  // The heights are divisors below, so a flat sprite or rectangle keeps the full rectangle.
  if (!preserveAspect_ || !s || s->rect().height <= 0 || r.height <= 0) return r;
  const float spriteRatio = s->rect().width / s->rect().height;
  const float rectRatio = r.width / r.height;
  const Vector2 pivot = rectTransform()->pivot();
  // Shrink one side, keeping the pivot where it is.
  if (spriteRatio > rectRatio) {
    // A 2:1 sprite in a 200 by 200 rectangle is drawn 100 high; with the pivot at 0.5 it moves up
    // by 50 and stays centred.
    const float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    const float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

// Gives the sprite's part of its texture as fractions: 64 pixels starting at 64 in a texture 256
// wide run from 0.25 to 0.5. Without a usable texture the whole 0 to 1 range is returned.
void Image::SpriteUV(Vector2& min, Vector2& max) const {
  min = {0, 0};
  max = {1, 1};
  const Sprite* s = sprite_.get();
  const Texture2D* tex = s ? s->texture() : nullptr;
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
  const Rect& r = s->rect();
  min = {r.x / tex->width(), r.y / tex->height()};
  max = {(r.x + r.width) / tex->width(), (r.y + r.height) / tex->height()};
}

void Image::PopulateMesh(VertexHelper& mesh) const {
  mesh.Clear();
  if (!rectTransform()) return;
  Color c = drawColor();
  Rect r = DrawnRect();
  Vector2 uvMin, uvMax;
  SpriteUV(uvMin, uvMax);
  // Corners go lower left, upper left, upper right, lower right; `a` holds the lower texture
  // coordinates and `b` the upper ones.
  auto quad = [&](const Rect& q, Vector2 a, Vector2 b) {
    mesh.AddQuad({{q.x, q.y, 0}, c, a}, {{q.x, q.y + q.height, 0}, c, {a.x, b.y}},
                 {{q.x + q.width, q.y + q.height, 0}, c, b}, {{q.x + q.width, q.y, 0}, c, {b.x, a.y}});
  };
  // Slicing uses the full rectangle, not the one shrunk to keep the aspect. With no border set,
  // the image falls through to the plain quad.
  if (type_ == Type::Sliced && spriteBorder_ != Vector4(0, 0, 0, 0)) {
    Sliced(mesh, rectTransform()->rect(), uvMin, uvMax);
    return;
  }
  // Simple and Tiled images end here, as does a completely filled one, which needs no cutting.
  if (type_ != Type::Filled || fillAmount_ >= 1) {
    quad(r, uvMin, uvMax);
    return;
  }
  if (fillAmount_ <= 0) return;
  if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
    const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    // Any other origin value fills from the left or the bottom.
    const bool fromEnd = fillOrigin_ == 1;  // Right, or Top
    float& pos = axis == 0 ? r.x : r.y;
    float& len = axis == 0 ? r.width : r.height;
    const float uvLen = uvMax[axis] - uvMin[axis];
    // Rectangle and texture range are cut by the same share, so the picture is uncovered rather
    // than squeezed. Filling 0.25 of a width of 100 from the right starts at 75 and skips the
    // first 0.75 of the texture range.
    if (fromEnd) {
      pos += len * (1 - fillAmount_);
      uvMin[axis] += uvLen * (1 - fillAmount_);
    } else {
      uvMax[axis] = uvMin[axis] + uvLen * fillAmount_;
    }
    // Has to follow the shift above, which needs the uncut length.
    len *= fillAmount_;
    quad(r, uvMin, uvMax);
    return;
  }
  RadialFill(mesh, r, uvMin, uvMax);
}

// Nine quads: the corners keep the border's size, the edges stretch one way, the middle both.
void Image::Sliced(VertexHelper& mesh, const Rect& r, Vector2 uvMin, Vector2 uvMax) const {
  const Sprite* s = sprite_.get();
  const float toUnits = s ? kReferencePixelsPerUnit / s->pixelsPerUnit() : 1.f;
  Vector4 border = spriteBorder_ * toUnits;  // left, bottom, right, top in canvas units
  // A rect smaller than its borders shrinks them alike.
  for (int axis = 0; axis < 2; ++axis) {
    const float size = axis == 0 ? r.width : r.height;
    // Indices 0 and 2 are left and right, 1 and 3 are bottom and top. Borders of 30 and 30 in a
    // width of 40 shrink to 20 each.
    const float sum = border[axis] + border[axis + 2];
    if (sum > size && sum > 0) {
      border[axis] *= size / sum;
      border[axis + 2] *= size / sum;
    }
  }
  const Vector2 spriteSize = s ? Vector2(s->rect().width, s->rect().height) : Vector2(1, 1);
  const Vector2 uvSize = uvMax - uvMin;
  const float xs[4] = {r.x, r.x + border.x, r.x + r.width - border.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + border.y, r.y + r.height - border.w, r.y + r.height};
  // Texture positions use the border in sprite pixels, not the scaled or shrunken one: a 16-pixel
  // border on a 64-pixel sprite always covers a quarter of the texture range.
  const float us[4] = {uvMin.x, uvMin.x + uvSize.x * spriteBorder_.x / spriteSize.x,
                       uvMax.x - uvSize.x * spriteBorder_.z / spriteSize.x, uvMax.x};
  const float vs[4] = {uvMin.y, uvMin.y + uvSize.y * spriteBorder_.y / spriteSize.y,
                       uvMax.y - uvSize.y * spriteBorder_.w / spriteSize.y, uvMax.y};
  const Color c = drawColor();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      mesh.AddQuad({{xs[i], ys[j], 0}, c, {us[i], vs[j]}}, {{xs[i], ys[j + 1], 0}, c, {us[i], vs[j + 1]}},
                   {{xs[i + 1], ys[j + 1], 0}, c, {us[i + 1], vs[j + 1]}}, {{xs[i + 1], ys[j], 0}, c, {us[i + 1], vs[j]}});
    }
  }
}

// A fan from the centre (the rect's centre, an edge's middle or a corner) sweeping from the
// origin's direction by the filled share of 360, 180 or 90 degrees.
void Image::RadialFill(VertexHelper& mesh, const Rect& r, Vector2 uvMin, Vector2 uvMax) const {
  const Color c = drawColor();
  Vector2 centre;
  float start = 0, sweep = 0;  // radians; clockwise turns negative
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  const float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
  const float d90 = kPi / 2;
  if (fillMethod_ == FillMethod::Radial360) {
    centre = {cx, cy};
    // Angles count counter-clockwise from the right, so -1 points down.
    static constexpr float kStart[] = {-1, 0, 1, 2};  // Bottom, Right, Top, Left, in quarter turns
    start = kStart[std::clamp(fillOrigin_, 0, 3)] * d90;
    sweep = 2 * kPi;
  } else if (fillMethod_ == FillMethod::Radial180) {
    static const Vector2 kCentre[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};  // Bottom, Left, Top, Right
    // Where a clockwise sweep begins: with the centre on the bottom edge it starts pointing left,
    // passes up and ends pointing right.
    static constexpr float kStart[] = {2, 1, 0, -1};
    const int o = std::clamp(fillOrigin_, 0, 3);
    centre = {x0 + r.width * kCentre[o].x, y0 + r.height * kCentre[o].y};
    start = kStart[o] * d90;
    sweep = kPi;
  } else {
    static const Vector2 kCentre[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // BottomLeft, TopLeft, TopRight, BottomRight
    static constexpr float kStart[] = {1, 0, -1, 2};
    const int o = std::clamp(fillOrigin_, 0, 3);
    centre = {x0 + r.width * kCentre[o].x, y0 + r.height * kCentre[o].y};
    start = kStart[o] * d90;
    sweep = d90;
  }
  // Counter-clockwise starts from the other end of the same range.
  const float dir = fillClockwise_ ? -1.f : 1.f;
  // For a half turn from the bottom the start moves from 180 to 0 degrees, and the sweep then runs
  // back up to 180.
  if (!fillClockwise_) start -= sweep;
  // A full turn starts and ends on the same ray, so the shift is undone and the sweep begins at
  // the origin itself.
  if (!fillClockwise_ && fillMethod_ == FillMethod::Radial360) start += sweep;
  const float end = start + dir * sweep * fillAmount_;

  // Boundary points: where the start and end rays leave the rect, and every corner between.
  std::vector<float> angles{start};
  for (Vector2 corner : {Vector2(x0, y0), Vector2(x1, y0), Vector2(x1, y1), Vector2(x0, y1)}) {
    // A corner that is the centre has no direction from it. The other corners matter because a
    // straight line between two points on different sides would cut the corner off.
    if (corner == centre) continue;
    float a = std::atan2(corner.y - centre.y, corner.x - centre.x);
    // Bring the corner's angle into the swept range's turn.
    float rel = (a - start) * dir;
    // Measures how far along the sweep the corner lies, from 0 up to a full turn. With a clockwise
    // start at 180 degrees, a corner at 45 degrees is 135 along.
    rel = std::fmod(rel, 2 * kPi);
    if (rel < 0) rel += 2 * kPi;
    // Corners practically on the first or last ray are left out, since those rays already supply
    // that point.
    if (rel > 1e-5f && rel < sweep * fillAmount_ - 1e-5f) angles.push_back(start + dir * rel);
  }
  angles.push_back(end);
  // The start and end stay in place; only the corners between are put in sweep order, so
  // neighbouring points form the fan's outline.
  std::sort(angles.begin() + 1, angles.end() - 1, [&](float a, float b) { return (a - start) * dir < (b - start) * dir; });

  auto vertex = [&](Vector2 p) {
    // Texture coordinates follow a point's position in the rectangle, so the picture does not
    // distort as the fill grows. The lower limit on the size prevents division by zero.
    const Vector2 t((p.x - x0) / std::max(r.width, 1e-6f), (p.y - y0) / std::max(r.height, 1e-6f));
    return UIVertex{{p.x, p.y, 0}, c, uvMin + (uvMax - uvMin) * t};
  };
  // Indices are relative to the vertices already in the mesh. Four boundary points around the
  // centre make three triangles.
  const int first = mesh.currentVertCount();
  mesh.AddVert(vertex(centre));
  for (float a : angles) mesh.AddVert(vertex(ExitPoint(r, centre, a)));
  for (int i = 1; i < static_cast<int>(angles.size()); ++i) mesh.AddTriangle(first, first + i, first + i + 1);
}

namespace {
// Loaded and cloned values go through the setters, so a fill amount is clamped here too.
template <class V, class Builder>
void Property(Builder& t, const char* name, V (Image::*get)() const, void (Image::*set)(V)) {
  t.Custom(
      name,
      [set](Image& c, const nlohmann::json& j, LoadContext& ctx) {
        V v{};
        FieldCodec<V>::Read(v, j, ctx);
        (c.*set)(v);
      },
      [get, set](Image& d, const Image& s, CloneContext&) { (d.*set)((s.*get)()); });
}
}  // namespace

ENGINE_REGISTER_ENUM(Image::Type, {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
ENGINE_REGISTER_ENUM(Image::FillMethod,
                     {{"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}});
ENGINE_REGISTER_COMPONENT(Image, [](auto& t) {
  t.template Base<Graphic>();
  Property<Image::Type>(t, "type", &Image::type, &Image::SetType);
  Property<Image::FillMethod>(t, "fillMethod", &Image::fillMethod, &Image::SetFillMethod);
  Property<float>(t, "fillAmount", &Image::fillAmount, &Image::SetFillAmount);
  Property<int>(t, "fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin);
  Property<bool>(t, "fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise);
  Property<bool>(t, "preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
  Property<Vector4>(t, "spriteBorder", &Image::spriteBorder, &Image::SetSpriteBorder);
  Property<bool>(t, "fillCenter", &Image::fillCenter, &Image::SetFillCenter);
  // The sprite needs its own handling because it is a reference: it is resolved after reading and
  // remapped when cloned.
  t.Custom(
      "sprite",
      [](Image& img, const nlohmann::json& j, LoadContext& ctx) {
        // Shared ownership keeps the reference alive until the deferred call runs, after this
        // function has returned. The image is held by plain pointer, so it must still exist then.
        auto ref = std::make_shared<Ref<Sprite>>();
        FieldCodec<Ref<Sprite>>::Read(*ref, j, ctx);
        Image* self = &img;
        ctx.Defer([self, ref] { self->SetSprite(ref->get()); });
      },
      [](Image& d, const Image& s, CloneContext& ctx) { d.SetSprite(ctx.Remap(s.sprite())); });
});

}  // namespace engine::ui

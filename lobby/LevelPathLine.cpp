/*
 * Turns a list of points into a textured mesh, either one continuous band or a row of separate
 * quads. PopulateMesh rebuilds everything from scratch, picks the sprite's area within its
 * texture, then branches on dash. Both branches measure distance along the path, and Normal gives
 * them the sideways direction for the width.
 */
#include "lobby/LevelPathLine.h"

#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/VertexHelper.h"

namespace {
using engine::Vector2;
using engine::ui::UIVertex;

// Turns d a quarter left and scales it to length 1: (3, 4) gives (-0.8, 0.6). A zero-length d
// gives (0, 1), which avoids a division by zero when two points coincide.
Vector2 Normal(Vector2 d) {
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  return len > 0 ? Vector2(-d.y / len, d.x / len) : Vector2(0, 1);
}
}  // namespace

void LevelPathLine::PopulateMesh(engine::ui::VertexHelper& mesh) const {
  mesh.Clear();
  if (points.size() < 2) return;
  const engine::Color c = drawColor();
  Vector2 uvMin{0, 0}, uvMax{1, 1};
  if (const engine::Sprite* s = sprite(); s && s->texture() && s->texture()->width() > 0 && s->texture()->height() > 0) {
    const auto& r = s->rect();
    const float tw = float(s->texture()->width()), th = float(s->texture()->height());
    uvMin = {r.x / tw, r.y / th};
    uvMax = {(r.x + r.width) / tw, (r.y + r.height) / th};
  }
  const float uMid = (uvMin.x + uvMax.x) / 2;
  auto vert = [&](Vector2 p, float u, float v) { return UIVertex{{p.x, p.y, 0}, c, {u, v}}; };
  if (dash <= 0) {
    // One band: a pair of vertices per point, on the bisector of the two segments meeting there.
    float along = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i > 0) {
        const Vector2 d = points[i] - points[i - 1];
        along += std::sqrt(d.x * d.x + d.y * d.y);
      }
      const Vector2 before = i > 0 ? points[i] - points[i - 1] : points[1] - points[0];
      const Vector2 after = i + 1 < points.size() ? points[i + 1] - points[i] : before;
      // The sum of two unit normals points along the bisector. Where the path doubles straight
      // back they cancel out, so the normal of the outgoing segment is used instead.
      Vector2 n = Normal(before) + Normal(after);
      const float len = std::sqrt(n.x * n.x + n.y * n.y);
      n = len > 1e-4f ? n / len : Normal(after);
      // The two sines add up to at most 1, so with width 30 and wobble 0.1 the half width stays
      // between 13.5 and 16.5.
      const float half = width / 2 * (1 + wobble * (0.6f * std::sin(along / 37.f) + 0.4f * std::sin(along / 13.f + 1.f)));
      mesh.AddVert(vert(points[i] - n * half, uMid, uvMin.y));
      mesh.AddVert(vert(points[i] + n * half, uMid, uvMax.y));
      if (i > 0) {
        const int b = int(2 * i);
        mesh.AddTriangle(b - 2, b - 1, b + 1);
        mesh.AddTriangle(b - 2, b + 1, b);
      }
    }
    return;
  }
  // Dashes: quads laid along the path every dash + gap.
  float total = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vector2 d = points[i] - points[i - 1];
    total += std::sqrt(d.x * d.x + d.y * d.y);
  }
  std::size_t seg = 1;
  float segStart = 0;
  // Lays whole dashes only: a path of 100 with dash 20, gap 10 and clearance 10 gets them at 10,
  // 40 and 70, the last ending exactly at 90.
  for (float at = endClearance; at + dash <= total - endClearance; at += dash + gap) {
    const float mid = at + dash / 2;
    // Finds the segment under the dash's middle; seg and segStart carry over because mid grows
    // from dash to dash.
    while (seg + 1 < points.size()) {
      const Vector2 d = points[seg] - points[seg - 1];
      const float len = std::sqrt(d.x * d.x + d.y * d.y);
      if (segStart + len >= mid) break;
      segStart += len;
      ++seg;
    }
    const Vector2 a = points[seg - 1], d = points[seg] - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len <= 0) continue;
    const Vector2 dir = d / len, n = Normal(d);
    const Vector2 centre = a + dir * (mid - segStart);
    const Vector2 h = dir * (dash / 2), w = n * (width / 2);
    mesh.AddQuad(vert(centre - h - w, uvMin.x, uvMin.y), vert(centre - h + w, uvMin.x, uvMax.y),
                 vert(centre + h + w, uvMax.x, uvMax.y), vert(centre + h - w, uvMax.x, uvMin.y));
  }
}

ENGINE_REGISTER_COMPONENT(LevelPathLine, [](auto& t) {
  t.template Base<engine::ui::Image>()
      .Field("points", &LevelPathLine::points)
      .Field("width", &LevelPathLine::width)
      .Field("wobble", &LevelPathLine::wobble)
      .Field("dash", &LevelPathLine::dash)
      .Field("gap", &LevelPathLine::gap)
      .Field("endClearance", &LevelPathLine::endClearance);
});

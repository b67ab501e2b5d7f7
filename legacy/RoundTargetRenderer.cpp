/*
 * Turns a target's ring data into a single mesh: RestMesh first lays the coloured bands from the
 * centre outwards, then adds the number squares, and finally hands the gathered arrays to the mesh
 * filter. Bands and numbers share one material, so their texture coordinates choose between the
 * plain strip and the number cells, and vertex colours do the tinting. Builder collects the
 * vertices and settles the facing of each triangle.
 */
#include "legacy/RoundTargetRenderer.h"

#include <cmath>
#include <utility>
#include <vector>

#include "legacy/ShootingTarget.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"

namespace {
// Numbers lie a little in front of the bands, towards the shooter, so they are never hidden in them.
constexpr float kLabelLift = -0.002f;

// The first three arrays run in parallel, one entry per vertex, so vertices go in through Add,
// whose returned index is what Tri expects.
struct Builder {
  std::vector<engine::Vector3> v;
  std::vector<engine::Vector2> uv;
  std::vector<engine::Color> c;
  std::vector<int> tri;
  int Add(const engine::Vector3& p, const engine::Vector2& t, const engine::Color& col) {
    v.push_back(p);
    uv.push_back(t);
    c.push_back(col);
    return int(v.size()) - 1;
  }
  // Every triangle faces -Z, towards the shooter (clockwise seen from there, as our frame
  // wants), whatever order its corners come in.
  void Tri(int a, int b, int cIndex) {
    engine::Vector3 e1 = v[std::size_t(b)] - v[std::size_t(a)], e2 = v[std::size_t(cIndex)] - v[std::size_t(a)];
    // The sign of the cross product's z tells the turning direction: (0,0), (1,0), (0,1) gives 1,
    // so the last two corners are swapped. Only x and y count, so corners must not lie on one line
    // in that plane.
    if (e1.x * e2.y - e1.y * e2.x > 0) std::swap(b, cIndex);
    tri.insert(tri.end(), {a, b, cIndex});
  }
};
}  // namespace

engine::Vector3 RoundTargetRenderer::GetCircularPointAtTime(const engine::Vector3& centre, const engine::Vector3& start,
                                                            float t, float turn) {
  // With `turn` 1 and t 0.25 the angle is 90 degrees, taking (2,0) about the origin to (0,2). A
  // `turn` below 1 leaves the ring open as a sector.
  float a = t * 2.f * engine::mathf::PI * turn;
  engine::Vector3 d = start - centre;
  float cs = std::cos(a), sn = std::sin(a);
  return centre + engine::Vector3{d.x * cs - d.y * sn, d.x * sn + d.y * cs, d.z};
}

std::array<engine::Vector2, 4> RoundTargetRenderer::GetNumberUvs(int n) {
  // Rows and columns count from 1. For n = 6 the row is 2 and the column 2, giving u 0.625 to 0.75
  // and v 0.125 to 0.25. Rounding up keeps 4 in row 1, column 4. The caller keeps n within 1 to
  // kMaxNumber.
  int row = int(std::ceil(float(n) / 4.f));
  int column = n - (row - 1) * 4;
  float u0 = 0.5f + float(column - 1) * 0.125f, u1 = 0.5f + float(column) * 0.125f;
  float v0 = float(row - 1) * 0.125f, v1 = float(row) * 0.125f;
  return {engine::Vector2{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
}

void RoundTargetRenderer::RestMesh(ShootingTarget* target) {
  if (!target) return;
  shootingTarget = target;
  if (!meshFilter) meshFilter = GetComponent<engine::MeshFilter>();
  if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
  // Without a filter there is nowhere to put the mesh; a missing renderer only means that no
  // material is set.
  if (!meshFilter) return;
  const int bands = target->ringCount();
  // Over a full turn, fewer than three segments would enclose no area.
  const int segments = std::max(3, target->sampling);
  const float w = target->ringWidth();
  const engine::Vector3 centre{0, 0, 0};
  Builder b;
  // An upper bound: four vertices per segment, and four label squares of four vertices per band.
  b.v.reserve(std::size_t(bands * segments * 4 + bands * 16));
  for (int i = 0; i < bands; ++i) {
    const ShootingTarget::RingData& band = target->ringDatas[std::size_t(i)];
    // Band i reaches from w x i to w x (i + 1); with w = 0.1, band 2 covers 0.2 to 0.3.
    const engine::Vector3 outerStart{w * float(i + 1), 0, 0}, innerStart{w * float(i), 0, 0};
    for (int s = 0; s < segments; ++s) {
      float t0 = float(s) / float(segments), t1 = float(s + 1) / float(segments);
      engine::Vector3 o0 = GetCircularPointAtTime(centre, outerStart, t0, target->roundValue);
      engine::Vector3 o1 = GetCircularPointAtTime(centre, outerStart, t1, target->roundValue);
      // The innermost band has no inner edge, so each segment is one triangle; a quad there would
      // have two corners at the centre. Its tip takes u 0.15, the middle of the strip.
      if (i == 0) {
        int c = b.Add(centre, {0.15f, 0}, band.color);
        int a = b.Add(o0, {0, 1}, band.color);
        int d = b.Add(o1, {0.3f, 1}, band.color);
        b.Tri(c, a, d);
      } else {
        engine::Vector3 i0 = GetCircularPointAtTime(centre, innerStart, t0, target->roundValue);
        engine::Vector3 i1 = GetCircularPointAtTime(centre, innerStart, t1, target->roundValue);
        int p0 = b.Add(i0, {0, 0}, band.color);
        int p1 = b.Add(i1, {0.3f, 0}, band.color);
        int p2 = b.Add(o1, {0.3f, 1}, band.color);
        int p3 = b.Add(o0, {0, 1}, band.color);
        b.Tri(p0, p1, p2);
        b.Tri(p0, p2, p3);
      }
    }
  }
  // Labels: a square of side w x fontSize; the centre band's once at the centre, the others four
  // times (above, below, left and right) in the middle of their band.
  for (int i = 0; i < bands; ++i) {
    const ShootingTarget::RingData& band = target->ringDatas[std::size_t(i)];
    // A number without an atlas cell is left out, but its band is still drawn.
    if (!band.showRing || band.ring < 1 || band.ring > kMaxNumber) continue;
    const float half = w / 2.f * target->fontSize;
    const auto uvs = GetNumberUvs(band.ring);
    std::vector<engine::Vector3> centres;
    if (i == 0) {
      centres.push_back({0, 0, kLabelLift});
    } else {
      // Halfway across the band: 0.25 for band 2 with w = 0.1.
      const float r = w * (float(i) + 0.5f);
      centres = {{0, r, kLabelLift}, {0, -r, kLabelLift}, {-r, 0, kLabelLift}, {r, 0, kLabelLift}};
    }
    for (const engine::Vector3& m : centres) {
      // Corners follow the order of GetNumberUvs, from lower left round to upper left; another
      // order would turn or mirror the digit.
      int q0 = b.Add(m + engine::Vector3{-half, -half, 0}, uvs[0], band.fontColor);
      int q1 = b.Add(m + engine::Vector3{half, -half, 0}, uvs[1], band.fontColor);
      int q2 = b.Add(m + engine::Vector3{half, half, 0}, uvs[2], band.fontColor);
      int q3 = b.Add(m + engine::Vector3{-half, half, 0}, uvs[3], band.fontColor);
      b.Tri(q0, q1, q2);
      b.Tri(q0, q2, q3);
    }
  }
  engine::Mesh* mesh = meshFilter->mesh();
  // Old triangles must go before the new vertices arrive, since a smaller target could leave them
  // pointing past the end.
  mesh->Clear();
  mesh->SetName("RoundTarget");
  mesh->SetVertices(std::move(b.v));
  mesh->SetUVs(std::move(b.uv));
  mesh->SetColors(std::move(b.c));
  mesh->SetTriangles(std::move(b.tri));
  // The count comes from the mesh because b.v has been moved away by now.
  std::vector<engine::Vector3> normals(std::size_t(mesh->vertexCount()), engine::Vector3{0, 0, -1});
  mesh->SetNormals(std::move(normals));
  mesh->RecalculateBounds();
  if (meshRenderer && target->roundMaterial) meshRenderer->SetSharedMaterial(target->roundMaterial.get());
}

ENGINE_REGISTER_COMPONENT(RoundTargetRenderer, [](auto& t) { t.template Base<engine::Component>(); });

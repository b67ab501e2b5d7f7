/*
 * Builds indexed triangle meshes from formulas and outlines. Solids of revolution are reduced to a
 * radius-height profile and handed to Lathe, which spins it; flat cut-outs get their faces from
 * Triangulate and their walls from Extrude. The shape builders emit triangles through AddFacing,
 * which settles the winding from a wanted outward direction. Finished pieces are combined with
 * Append, which renumbers indices and pads the optional per-vertex arrays. Skin and colour arrays
 * stay empty until something fills them, so geometry should be complete before BindAll or Paint.
 */
#include "tools/modelgen/Shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace modelgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// A near-zero vector yields straight up instead of a division by zero.
vec3 SafeNormalize(const vec3& v) {
  float l = glm::length(v);
  return l > 1e-12f ? v / l : vec3(0, 1, 0);
}

// Adds a triangle turned so its front faces `outward`.
void AddFacing(Mesh& m, int material, uint32_t a, uint32_t b, uint32_t c, const vec3& outward) {
  // The cross product's length is twice the triangle's area; slivers below 1e-10 are dropped.
  // Lathe relies on this at a pole, where one of the two triangles of each quad has two corners in
  // the same place.
  vec3 f = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::dot(f, f) < 1e-20f) return;
  // Swapping two corners reverses the front, so the caller's corner order does not matter.
  if (glm::dot(f, outward) < 0) std::swap(b, c);
  m.AddTriangle(material, a, b, c);
}

// Twice the signed area of o, a, b: positive when b lies left of the line from o to a. For (0,0),
// (1,0), (0,1) it is 1.
float Cross(const vec2& o, const vec2& a, const vec2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum: positive for a counter-clockwise loop, negative for a clockwise one. The unit
// square starting (0,0), (1,0) gives (0 + 1 + 1 + 0) / 2 = 1.
float SignedArea(const std::vector<vec2>& p) {
  float s = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const vec2 &a = p[i], &b = p[(i + 1) % p.size()];
    s += a.x * b.y - b.x * a.y;
  }
  return s * 0.5f;
}

// True only for a proper crossing, with the ends of each segment strictly on opposite sides of the
// other. Touching or sharing an end counts as clear, which Triangulate's bridges need because they
// start and end on polygon corners.
bool SegmentsCross(const vec2& a, const vec2& b, const vec2& c, const vec2& d) {
  float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Expects a, b, c counter-clockwise; points on an edge count as inside.
bool InTriangle(const vec2& p, const vec2& a, const vec2& b, const vec2& c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

// ---------------------------------------------------------------- mesh

std::vector<uint32_t>& Mesh::Part(int material) {
  for (std::size_t i = 0; i < materials.size(); ++i)
    if (materials[i] == material) return parts[i];
  // Both lists grow together to keep their indices paired. Growing parts can move its elements, so
  // a reference returned earlier must not be kept across a call that adds a material.
  materials.push_back(material);
  parts.emplace_back();
  return parts.back();
}

uint32_t Mesh::AddVertex(const vec3& p, const vec3& n, const vec2& uv) {
  positions.push_back(p);
  normals.push_back(n);
  uvs.push_back(uv);
  // Once there are colours they stay parallel to positions; white leaves the material's own colour
  // as it is. Joints and weights are not extended here, so bind after the last vertex.
  if (!colors.empty()) colors.push_back(vec4(1));
  return uint32_t(positions.size() - 1);
}

void Mesh::Paint(const vec4& color) { colors.assign(positions.size(), color); }

void Mesh::PaintParts(const std::vector<vec4>& paints, const std::vector<int>& into) {
  if (colors.size() != positions.size()) colors.assign(positions.size(), vec4(1));
  Mesh merged;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Material numbers index both tables; at() throws for a slot that a table lacks.
    const auto m = std::size_t(materials[i]);
    for (uint32_t v : parts[i]) colors[v] = paints.at(m);
    // With materials 0, 1, 2 and into = {0, 0, 1}, the first two lists join as material 0 and the
    // third becomes material 1. Vertices do not move, so indices are copied unchanged.
    auto& to = merged.Part(into.at(m));
    to.insert(to.end(), parts[i].begin(), parts[i].end());
  }
  parts = std::move(merged.parts);
  materials = std::move(merged.materials);
}

void Mesh::AddTriangle(int material, uint32_t a, uint32_t b, uint32_t c) {
  auto& p = Part(material);
  p.push_back(a);
  p.push_back(b);
  p.push_back(c);
}

void Mesh::Append(const Mesh& o, const mat4& m) {
  // The old vertex count, taken before anything is added: it shifts the copied indices and marks
  // how far the existing vertices need padding.
  const uint32_t base = uint32_t(positions.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scale, so the
  // matrix must be invertible.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  // A mirroring matrix, such as scale (-1, 1, 1), reverses the winding; swapping the last two
  // corners below keeps the fronts outward.
  const bool flip = glm::determinant(glm::mat3(m)) < 0;
  for (std::size_t i = 0; i < o.positions.size(); ++i) {
    positions.push_back(vec3(m * vec4(o.positions[i], 1)));
    normals.push_back(SafeNormalize(nm * o.normals[i]));
    uvs.push_back(i < o.uvs.size() ? o.uvs[i] : vec2(0));
  }
  // If either mesh is skinned, the result is. Vertices without influences are bound wholly to
  // joint 0: first those already here, up to base, then the appended ones.
  if (!o.joints.empty() || !joints.empty()) {
    joints.resize(base, glm::u16vec4(0));
    weights.resize(base, vec4(1, 0, 0, 0));
    for (std::size_t i = 0; i < o.positions.size(); ++i) {
      joints.push_back(i < o.joints.size() ? o.joints[i] : glm::u16vec4(0));
      weights.push_back(i < o.weights.size() ? o.weights[i] : vec4(1, 0, 0, 0));
    }
  }
  if (!o.colors.empty() || !colors.empty()) {
    colors.resize(base, vec4(1));
    for (std::size_t i = 0; i < o.positions.size(); ++i) colors.push_back(i < o.colors.size() ? o.colors[i] : vec4(1));
  }
  for (std::size_t p = 0; p < o.parts.size(); ++p) {
    auto& dst = Part(o.materials[p]);
    const auto& src = o.parts[p];
    for (std::size_t i = 0; i + 2 < src.size(); i += 3) {
      dst.push_back(base + src[i]);
      dst.push_back(base + (flip ? src[i + 2] : src[i + 1]));
      dst.push_back(base + (flip ? src[i + 1] : src[i + 2]));
    }
  }
}

void Mesh::BindAll(int joint) {
  joints.assign(positions.size(), glm::u16vec4(uint16_t(joint), 0, 0, 0));
  weights.assign(positions.size(), vec4(1, 0, 0, 0));
}

std::size_t Mesh::triangleCount() const {
  std::size_t n = 0;
  for (auto& p : parts) n += p.size() / 3;
  return n;
}

quat Euler(const vec3& d) {
  vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, vec3(0, 1, 0)) * glm::angleAxis(r.x, vec3(1, 0, 0)) * glm::angleAxis(r.z, vec3(0, 0, 1));
}

mat4 Place(const vec3& position, const vec3& eulerDegrees, const vec3& scale) {
  // The product acts from right to left, so the scale follows the shape's own axes and the
  // position is neither scaled nor turned.
  return glm::translate(mat4(1.f), position) * glm::mat4_cast(Euler(eulerDegrees)) * glm::scale(mat4(1.f), scale);
}

// ---------------------------------------------------------------- lathe

Mesh Lathe(const std::vector<vec2>& profile, int segments, int material, bool capped, const std::vector<int>& sharp) {
  Mesh m;
  const std::size_t n = profile.size();
  // Too few points or segments give an empty mesh, not an error.
  if (n < 2 || segments < 3) return m;
  // Profile normals in (radius, height): perpendicular to the neighbouring edges, split at sharp points.
  auto edgeNormal = [&](std::size_t a, std::size_t b) {
    vec2 d = profile[b] - profile[a];
    // The edge turned to its right, so a profile climbing from bottom to top gets normals away
    // from the axis: a vertical edge (0, 1) gives (1, 0).
    vec2 nn(d.y, -d.x);
    float l = glm::length(nn);
    return l > 1e-9f ? nn / l : vec2(1, 0);
  };
  struct Ring {
    std::size_t point;
    vec2 normal;
  };
  // One ring per profile point, but two at a sharp inner point, so that each side keeps its own
  // edge normal. Marking the first or last point sharp changes nothing, as it has only one edge.
  std::vector<Ring> rings;
  for (std::size_t i = 0; i < n; ++i) {
    bool isSharp = std::find(sharp.begin(), sharp.end(), int(i)) != sharp.end();
    if (i == 0) rings.push_back({i, edgeNormal(0, 1)});
    else if (i == n - 1) rings.push_back({i, edgeNormal(n - 2, n - 1)});
    else if (isSharp) {
      rings.push_back({i, edgeNormal(i - 1, i)});
      rings.push_back({i, edgeNormal(i, i + 1)});
    } else {
      vec2 a = edgeNormal(i - 1, i), b = edgeNormal(i, i + 1);
      // A smooth point averages its two edges: (1, 0) and (0, 1) give about (0.71, 0.71). Opposite
      // normals cancel out, and then the lower edge's normal is used.
      vec2 s = a + b;
      rings.push_back({i, glm::length(s) > 1e-9f ? glm::normalize(s) : a});
    }
  }
  float total = 0;
  for (std::size_t i = 1; i < n; ++i) total += glm::length(profile[i] - profile[i - 1]);
  std::vector<float> along(n, 0);
  // V is the share of the profile's length covered so far, from 0 to 1, so unevenly spaced points
  // do not stretch the texture.
  for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::length(profile[i] - profile[i - 1]) / std::max(total, 1e-9f);
  std::vector<uint32_t> first;
  for (const Ring& r : rings) {
    first.push_back(uint32_t(m.positions.size()));
    const vec2 p = profile[r.point];
    // One vertex more than there are segments: the last repeats the first position with U = 1
    // instead of 0, so the texture does not run backwards across the seam. 8 segments make 9
    // vertices.
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * float(s) / float(segments);
      float c = std::cos(a), sn = std::sin(a);
      m.AddVertex(vec3(p.x * c, p.y, p.x * sn), SafeNormalize(vec3(r.normal.x * c, r.normal.y, r.normal.x * sn)),
                  vec2(float(s) / float(segments), along[r.point]));
    }
  }
  for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
    if (rings[k].point == rings[k + 1].point) continue;  // the two sides of a sharp point
    for (int s = 0; s < segments; ++s) {
      uint32_t a = first[k] + uint32_t(s), b = a + 1, c = first[k + 1] + uint32_t(s), d = c + 1;
      // The winding follows the vertex normals, so a profile listed from top to bottom would turn
      // the whole surface inside out.
      vec3 out = m.normals[a] + m.normals[b] + m.normals[c] + m.normals[d];
      AddFacing(m, material, a, b, d, out);
      AddFacing(m, material, a, d, c, out);
    }
  }
  if (capped) {
    auto cap = [&](std::size_t point, float dir) {
      const vec2 p = profile[point];
      // An end on the axis already closes to a point.
      if (p.x <= 1e-6f) return;
      // A cap has its own vertices because its flat normal differs from the wall's at the same
      // rim.
      uint32_t centre = m.AddVertex(vec3(0, p.y, 0), vec3(0, dir, 0), vec2(0.5f, 0.5f));
      uint32_t start = uint32_t(m.positions.size());
      for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        m.AddVertex(vec3(p.x * std::cos(a), p.y, p.x * std::sin(a)), vec3(0, dir, 0),
                    vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
      }
      for (int s = 0; s < segments; ++s) AddFacing(m, material, centre, start + uint32_t(s), start + uint32_t(s) + 1, vec3(0, dir, 0));
    };
    cap(0, -1);
    cap(n - 1, 1);
  }
  return m;
}

Mesh LatheZ(const std::vector<vec2>& profile, int segments, int material, bool capped, const std::vector<int>& sharp) {
  Mesh turned;
  // A quarter turn about X takes +Y to +Z, so profile heights become z values.
  turned.Append(Lathe(profile, segments, material, capped, sharp), Place(vec3(0), vec3(90, 0, 0)));
  return turned;
}

// ---------------------------------------------------------------- polygons

std::vector<uint32_t> Triangulate(const std::vector<vec2>& outlineIn, const std::vector<std::vector<vec2>>& holesIn) {
  std::vector<vec2> pts;
  std::vector<uint32_t> ring;  // the merged polygon as indices into pts
  std::vector<vec2> outline = outlineIn;
  bool reversedOutline = SignedArea(outline) < 0;
  for (auto& p : outlineIn) pts.push_back(p);
  // Only the ring's order is reversed, to make it counter-clockwise; pts keeps the caller's order,
  // so the returned indices fit the caller's points.
  for (uint32_t i = 0; i < outline.size(); ++i) ring.push_back(reversedOutline ? uint32_t(outline.size() - 1 - i) : i);
  std::vector<std::pair<uint32_t, std::vector<uint32_t>>> holes;  // (rightmost, ring)
  for (auto& h : holesIn) {
    uint32_t base = uint32_t(pts.size());
    std::vector<uint32_t> hr;
    for (auto& p : h) pts.push_back(p);
    bool cw = SignedArea(h) < 0;
    // Holes run clockwise, opposite to the outline, so that the merged ring keeps the solid on its
    // left throughout.
    for (uint32_t i = 0; i < h.size(); ++i) hr.push_back(base + (cw ? i : uint32_t(h.size() - 1 - i)));
    uint32_t right = 0;
    for (uint32_t i = 0; i < hr.size(); ++i)
      if (pts[hr[i]].x > pts[hr[right]].x) right = i;
    holes.push_back({right, hr});
  }
  // The rightmost hole goes first, so that later ones can bridge to the corners of holes already
  // merged on their right.
  std::sort(holes.begin(), holes.end(), [&](auto& a, auto& b) { return pts[a.second[a.first]].x > pts[b.second[b.first]].x; });
  // Each hole joins the outline by a bridge from its rightmost point to a point it can see.
  std::vector<std::vector<uint32_t>> pending;
  for (auto& h : holes) pending.push_back(h.second);
  for (std::size_t hi = 0; hi < holes.size(); ++hi) {
    const auto& hr = holes[hi].second;
    uint32_t mi = holes[hi].first;
    const vec2 m = pts[hr[mi]];
    std::size_t best = ring.size();
    float bestD = 1e30f;
    for (std::size_t r = 0; r < ring.size(); ++r) {
      const vec2 v = pts[ring[r]];
      // A bridge never runs leftwards; among the corners left, the nearest one in clear view wins.
      if (v.x < m.x) continue;
      float d = glm::length(v - m);
      if (d >= bestD) continue;
      bool blocked = false;
      auto check = [&](const std::vector<uint32_t>& poly) {
        for (std::size_t e = 0; e < poly.size() && !blocked; ++e)
          if (SegmentsCross(m, v, pts[poly[e]], pts[poly[(e + 1) % poly.size()]])) blocked = true;
      };
      check(ring);
      // Holes from hi on are not merged yet, so the ring does not contain their edges; the current
      // hole can block its own view too.
      for (std::size_t o = hi; o < pending.size() && !blocked; ++o) check(pending[o]);
      if (!blocked) best = r, bestD = d;
    }
    if (best == ring.size()) continue;  // cannot happen for a hole inside the outline
    std::vector<uint32_t> merged(ring.begin(), ring.begin() + std::ptrdiff_t(best) + 1);
    // k runs up to hr.size() inclusive, repeating the hole's first corner, and the ring's corner
    // follows once more: the bridge is walked there and back. A square with a square hole becomes
    // 4 + 5 + 1 = 10 entries and is cut into 8 triangles.
    for (std::size_t k = 0; k <= hr.size(); ++k) merged.push_back(hr[(mi + k) % hr.size()]);
    merged.push_back(ring[best]);
    merged.insert(merged.end(), ring.begin() + std::ptrdiff_t(best) + 1, ring.end());
    ring = std::move(merged);
  }
  // Ear clipping.
  std::vector<uint32_t> out;
  std::vector<uint32_t> v = ring;
  int guard = 0;
  // Each pass removes exactly one entry, an ear or a leftover, so a ring of four needs one pass
  // and leaves its last triangle to the check after the loop.
  while (v.size() > 3 && guard++ < 100000) {
    bool clipped = false;
    for (std::size_t i = 0; i < v.size(); ++i) {
      uint32_t a = v[(i + v.size() - 1) % v.size()], b = v[i], c = v[(i + 1) % v.size()];
      // Only a left turn can be an ear; straight and inward corners are passed over.
      if (Cross(pts[a], pts[b], pts[c]) <= 1e-12f) continue;
      bool inside = false;
      for (uint32_t k : v) {
        if (k == a || k == b || k == c) continue;
        const vec2& p = pts[k];
        // Separate points may share a position, and InTriangle counts corners as inside, so such a
        // twin would block the ear.
        if (p == pts[a] || p == pts[b] || p == pts[c]) continue;
        if (InTriangle(p, pts[a], pts[b], pts[c])) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      out.insert(out.end(), {a, b, c});
      v.erase(v.begin() + std::ptrdiff_t(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // Degenerate leftovers (collinear points): drop one and go on.
      v.erase(v.begin());
    }
  }
  // The last three corners make a triangle unless they are flat.
  if (v.size() == 3 && Cross(pts[v[0]], pts[v[1]], pts[v[2]]) > 0) out.insert(out.end(), {v[0], v[1], v[2]});
  return out;
}

std::vector<vec2> RoundedRect(vec2 mn, vec2 mx, float corner, int steps) {
  std::vector<vec2> out;
  // Arcs may not overlap: a 4 by 2 rectangle asked for corner 3 gets min(3, 2, 1) = 1.
  corner = std::min({corner, (mx.x - mn.x) / 2, (mx.y - mn.y) / 2});
  const vec2 centres[4] = {{mx.x - corner, mn.y + corner}, {mx.x - corner, mx.y - corner}, {mn.x + corner, mx.y - corner},
                           {mn.x + corner, mn.y + corner}};
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s <= steps; ++s) {
      // Each corner sweeps a quarter turn, the first from -90 to 0 degrees at the lower right, the
      // next from 0 to 90. That matches the order of centres, and steps must be at least 1.
      float a = kPi / 2 * (float(c) - 1 + float(s) / float(steps));
      out.push_back(centres[c] + corner * vec2(std::cos(a), std::sin(a)));
    }
  return out;
}

std::vector<vec2> Circle(vec2 centre, float radius, int steps) {
  std::vector<vec2> out;
  // The first point is not repeated at the end; Triangulate and Extrude close a loop themselves.
  for (int s = 0; s < steps; ++s) {
    float a = 2 * kPi * float(s) / float(steps);
    out.push_back(centre + radius * vec2(std::cos(a), std::sin(a)));
  }
  return out;
}

Mesh Extrude(const std::vector<vec2>& outline, const std::vector<std::vector<vec2>>& holes, float depth, int material,
             int sideMaterial) {
  Mesh m;
  if (sideMaterial < 0) sideMaterial = material;
  std::vector<vec2> all = outline;
  // The outline first, then the holes in order: the numbering Triangulate's indices use.
  for (auto& h : holes) all.insert(all.end(), h.begin(), h.end());
  vec2 mn(1e30f), mx(-1e30f);
  for (auto& p : all) mn = glm::min(mn, p), mx = glm::max(mx, p);
  vec2 span = glm::max(mx - mn, vec2(1e-6f));
  std::vector<uint32_t> tris = Triangulate(outline, holes);
  const float h = depth * 0.5f;
  for (float z : {-h, h}) {
    uint32_t base = uint32_t(m.positions.size());
    vec3 n(0, 0, z < 0 ? -1 : 1);
    for (auto& p : all) m.AddVertex(vec3(p, z), n, (p - mn) / span);
    // Both faces share one triangle list; AddFacing reverses it for the face whose normal points
    // the other way.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) AddFacing(m, material, base + tris[i], base + tris[i + 1], base + tris[i + 2], n);
  }
  auto walls = [&](const std::vector<vec2>& loop, bool hole) {
    bool ccw = SignedArea(loop) > 0;
    float along = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
      vec2 d = b - a;
      float len = glm::length(d);
      if (len < 1e-9f) continue;
      // Outward of the solid: right of a counter-clockwise outline, left of it inside a hole.
      vec2 right(d.y / len, -d.x / len);
      // Either winding works. The right-hand side is kept for a counter-clockwise outline or a
      // clockwise hole and negated for the other two cases.
      if (ccw == hole) right = -right;
      vec3 n(right, 0);
      // Four vertices per wall, shared with no neighbour, keep the edges hard. U runs on in units
      // of length: walls 2 and 3 long cover 0 to 2 and 2 to 5.
      uint32_t i0 = m.AddVertex(vec3(a, -h), n, vec2(along, 0));
      uint32_t i1 = m.AddVertex(vec3(b, -h), n, vec2(along + len, 0));
      uint32_t i2 = m.AddVertex(vec3(b, h), n, vec2(along + len, 1));
      uint32_t i3 = m.AddVertex(vec3(a, h), n, vec2(along, 1));
      AddFacing(m, sideMaterial, i0, i1, i2, n);
      AddFacing(m, sideMaterial, i0, i2, i3, n);
      along += len;
    }
  };
  walls(outline, false);
  for (auto& hl : holes) walls(hl, true);
  return m;
}

// ---------------------------------------------------------------- solids

Mesh Box(const vec3& size, int material) {
  Mesh m;
  const vec3 h = size * 0.5f;
  const vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a)
    for (float s : {-1.f, 1.f}) {
      vec3 n = axes[a] * s;
      vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      // The product is taken per component, so it moves the face's centre out by half the size
      // along its own axis only.
      vec3 c = n * h;
      vec3 du = u * h, dv = v * h;
      uint32_t i0 = m.AddVertex(c - du - dv, n, {0, 0});
      uint32_t i1 = m.AddVertex(c + du - dv, n, {1, 0});
      uint32_t i2 = m.AddVertex(c + du + dv, n, {1, 1});
      uint32_t i3 = m.AddVertex(c - du + dv, n, {0, 1});
      AddFacing(m, material, i0, i1, i2, n);
      AddFacing(m, material, i0, i2, i3, n);
    }
  return m;
}

Mesh Cylinder(float radius, float length, int segments, int material) {
  // Lathe's default flat caps close both ends.
  return Lathe({{radius, -length / 2}, {radius, length / 2}}, segments, material);
}

Mesh Capsule(float radius, float length, int segments, int material) {
  std::vector<vec2> p;
  const int arc = std::max(segments / 4, 2);
  // Half the straight part: length 2 and radius 0.5 give 0.5. A length below twice the radius
  // gives 0, and the result is a full sphere, longer than asked.
  const float half = std::max(length / 2 - radius, 0.f);
  for (int i = 0; i <= arc; ++i) {
    float a = -kPi / 2 + kPi / 2 * float(i) / float(arc);
    p.push_back({radius * std::cos(a), -half + radius * std::sin(a)});
  }
  for (int i = 0; i <= arc; ++i) {
    float a = kPi / 2 * float(i) / float(arc);
    p.push_back({radius * std::cos(a), half + radius * std::sin(a)});
  }
  // The cosine of a rounded quarter turn is not exactly 0; putting the ends on the axis makes the
  // poles close without caps.
  p.front().x = 0;
  p.back().x = 0;
  return Lathe(p, segments, material, false);
}

Mesh Sphere(float radius, int segments, int material) {
  std::vector<vec2> p;
  const int rows = std::max(segments / 2, 3);
  for (int i = 0; i <= rows; ++i) {
    float a = -kPi / 2 + kPi * float(i) / float(rows);
    // The poles are set to radius 0 exactly, for the same reason as in Capsule.
    p.push_back({i == 0 || i == rows ? 0.f : radius * std::cos(a), radius * std::sin(a)});
  }
  return Lathe(p, segments, material, false);
}

Mesh Disc(float radius, int segments, int material) {
  Mesh m;
  const vec3 n(0, 0, -1);
  uint32_t c = m.AddVertex(vec3(0), n, {0.5f, 0.5f});
  uint32_t start = uint32_t(m.positions.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * float(s) / float(segments);
    m.AddVertex(vec3(radius * std::cos(a), radius * std::sin(a), 0), n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  // Counter-clockwise rim order would face +Z, so AddFacing turns these triangles towards n.
  for (int s = 0; s < segments; ++s) AddFacing(m, material, c, start + uint32_t(s), start + uint32_t(s) + 1, n);
  return m;
}

Mesh Torus(float radius, float tube, int segments, int tubeSegments, int material) {
  std::vector<vec2> p;
  for (int i = 0; i <= tubeSegments; ++i) {
    // The profile starts at the tube's bottom and passes the outer side first, which makes Lathe's
    // normals point out of the tube. The last point returns to the first, so caps must stay off.
    float a = -kPi / 2 + 2 * kPi * float(i) / float(tubeSegments);
    p.push_back({radius + tube * std::cos(a), tube * std::sin(a)});
  }
  return Lathe(p, segments, material, false);
}

}  // namespace modelgen

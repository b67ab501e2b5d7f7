// The built-in shapes of Mesh.
#include <array>
#include <cmath>
#include <functional>
#include <map>

#include "platform/engine/render/Mesh.h"

namespace engine {
namespace {

// Collects a shape as parallel arrays: entry i of v, n and uv describes vertex i, and tri holds
// three vertex indices per triangle. Finish moves the arrays into the mesh, so a builder makes one
// shape.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> tri;
  int Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(t);
    return int(v.size()) - 1;
  }
  void Tri(int a, int b, int c) { tri.insert(tri.end(), {a, b, c}); }
  void Quad(int a, int b, int c, int d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // Winding follows the normals: whatever order the shapes below list corners in, every
  // triangle ends up clockwise seen from the side its normals face.
  std::unique_ptr<Mesh> Finish(const char* name) {
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
      Vector3 a = v[tri[i]], b = v[tri[i + 1]], c = v[tri[i + 2]];
      // The cross product tells which side the triangle faces now, and the summed vertex normals
      // which side it should face. A negative dot product means they oppose, and swapping two
      // corners turns the triangle round.
      Vector3 face = glm::cross(b - a, c - a);
      Vector3 want = n[tri[i]] + n[tri[i + 1]] + n[tri[i + 2]];
      if (glm::dot(face, want) < 0) std::swap(tri[i + 1], tri[i + 2]);
    }
    auto m = std::make_unique<Mesh>();
    m->SetName(name);
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUVs(std::move(uv));
    m->SetTriangles(std::move(tri));
    return m;
  }
};

constexpr float kTau = 6.28318530718f;

// A ring of `segments` + 1 vertices (the seam doubled for UVs) around Y at height y.
void Ring(Builder& b, int segments, float radius, float y, float vCoord, const std::function<Vector3(float)>& normal,
          std::vector<int>& out) {
  out.clear();
  // The loop includes s == segments, which lands on the first position again but with u = 1
  // instead of 0; 24 segments give 25 vertices.
  for (int s = 0; s <= segments; ++s) {
    float a = kTau * float(s) / float(segments);
    Vector3 p{std::sin(a) * radius, y, std::cos(a) * radius};
    out.push_back(b.Add(p, normal(a), {float(s) / float(segments), vCoord}));
  }
}

// Closes an end with a fan around a centre vertex. It adds its own rim vertices instead of reusing
// the side's, because they need the flat normal for a hard edge.
void Cap(Builder& b, int segments, float radius, float y, const Vector3& normal) {
  int c = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
  std::vector<int> ring;
  for (int s = 0; s <= segments; ++s) {
    float a = kTau * float(s) / float(segments);
    ring.push_back(b.Add({std::sin(a) * radius, y, std::cos(a) * radius}, normal,
                         {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f}));
  }
  for (int s = 0; s < segments; ++s) b.Tri(c, ring[s], ring[s + 1]);
}

// Both rings must have the same number of vertices, since the size of lower bounds the loop that
// also indexes upper.
void Strip(Builder& b, const std::vector<int>& lower, const std::vector<int>& upper) {
  for (std::size_t s = 0; s + 1 < lower.size(); ++s) b.Quad(lower[s], lower[s + 1], upper[s + 1], upper[s]);
}

std::unique_ptr<Mesh> Cube() {
  Builder b;
  const std::array<Vector3, 6> normals{vec3::right, vec3::left, vec3::up, vec3::down, vec3::forward, vec3::back};
  for (const Vector3& nrm : normals) {
    // The cross product with up would be zero for the top and bottom faces, so those take right as
    // their first axis. For forward, u is right and w is up, which puts i0 at (-0.5, -0.5, 0.5).
    Vector3 u = std::fabs(nrm.y) > 0.5f ? vec3::right : glm::cross(vec3::up, nrm);
    Vector3 w = glm::cross(nrm, u);
    Vector3 c = nrm * 0.5f;
    int i0 = b.Add(c - u * 0.5f - w * 0.5f, nrm, {0, 0});
    int i1 = b.Add(c + u * 0.5f - w * 0.5f, nrm, {1, 0});
    int i2 = b.Add(c + u * 0.5f + w * 0.5f, nrm, {1, 1});
    int i3 = b.Add(c - u * 0.5f + w * 0.5f, nrm, {0, 1});
    b.Quad(i0, i1, i2, i3);
  }
  return b.Finish("Cube");
}

std::unique_ptr<Mesh> Sphere() {
  Builder b;
  const int rings = 16, segments = 24;
  std::vector<int> prev, cur;
  for (int r = 0; r <= rings; ++r) {
    float theta = mathf::PI * float(r) / float(rings);
    // theta runs from the top pole to the bottom one: r = 0 gives y = 0.5 and radius 0, r = 8
    // gives y = 0 and radius 0.5. The pole rings still hold 25 vertices so that they pair up with
    // their neighbours.
    float y = std::cos(theta) * 0.5f, rad = std::sin(theta) * 0.5f;
    Ring(b, segments, rad, y, 1.f - float(r) / float(rings),
         [theta](float a) { return Vector3(std::sin(theta) * std::sin(a), std::cos(theta), std::sin(theta) * std::cos(a)); },
         cur);
    if (r > 0) Strip(b, cur, prev);
    prev = cur;
  }
  return b.Finish("Sphere");
}

std::unique_ptr<Mesh> Cylinder() {
  Builder b;
  const int segments = 24;
  std::vector<int> lower, upper;
  auto side = [](float a) { return Vector3(std::sin(a), 0, std::cos(a)); };
  Ring(b, segments, 0.5f, -1.f, 0, side, lower);
  Ring(b, segments, 0.5f, 1.f, 1, side, upper);
  Strip(b, lower, upper);
  Cap(b, segments, 0.5f, 1.f, vec3::up);
  Cap(b, segments, 0.5f, -1.f, vec3::down);
  return b.Finish("Cylinder");
}

std::unique_ptr<Mesh> Capsule() {
  Builder b;
  const int rings = 8, segments = 24;
  std::vector<int> prev, cur;
  // Upper hemisphere from the pole down, then the lower one; the straight part joins them.
  for (int half = 0; half < 2; ++half) {
    for (int r = 0; r <= rings; ++r) {
      float theta = mathf::PI * 0.5f * float(r) / float(rings) + (half ? mathf::PI * 0.5f : 0.f);
      // Each half is moved 0.5 away from the centre. Both have a ring at 90 degrees, at y = 0.5
      // and y = -0.5, and because prev survives the change of half, the strip between those two
      // becomes the straight part.
      float offset = half ? -0.5f : 0.5f;
      float y = std::cos(theta) * 0.5f + offset, rad = std::sin(theta) * 0.5f;
      Ring(b, segments, rad, y, (y + 1.f) / 2.f,
           [theta](float a) {
             return Vector3(std::sin(theta) * std::sin(a), std::cos(theta), std::sin(theta) * std::cos(a));
           },
           cur);
      if (!prev.empty()) Strip(b, cur, prev);
      prev = cur;
    }
  }
  return b.Finish("Capsule");
}

std::unique_ptr<Mesh> Plane() {
  Builder b;
  const int cells = 10;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      b.Add({float(x) - 5.f, 0, float(z) - 5.f}, vec3::up, {float(x) / cells, float(z) / cells});
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // Vertices lie in rows of 11, so the same corner one row on is i + 11. Cell x = 2, z = 1 has
      // i = 13 and the corners 13, 14, 25 and 24.
      int i = z * (cells + 1) + x;
      b.Quad(i, i + 1, i + cells + 2, i + cells + 1);
    }
  return b.Finish("Plane");
}

std::unique_ptr<Mesh> Quad() {
  Builder b;
  int i0 = b.Add({-0.5f, -0.5f, 0}, vec3::back, {0, 0});
  int i1 = b.Add({0.5f, -0.5f, 0}, vec3::back, {1, 0});
  int i2 = b.Add({0.5f, 0.5f, 0}, vec3::back, {1, 1});
  int i3 = b.Add({-0.5f, 0.5f, 0}, vec3::back, {0, 1});
  b.Quad(i0, i1, i2, i3);
  return b.Finish("Quad");
}

std::unique_ptr<Mesh> Cone() {
  Builder b;
  const int segments = 24;
  const float slope = 0.5f;  // radius over height
  for (int s = 0; s < segments; ++s) {
    float a0 = kTau * float(s) / segments, a1 = kTau * float(s + 1) / segments, am = (a0 + a1) / 2;
    // The side is 1 high and 0.5 in radius, so its normal rises 0.5 for each 1 it points outward.
    auto nrm = [&](float a) { return vec::Normalize(Vector3(std::sin(a), slope, std::cos(a))); };
    int p0 = b.Add({std::sin(a0) * 0.5f, -0.5f, std::cos(a0) * 0.5f}, nrm(a0), {float(s) / segments, 0});
    int p1 = b.Add({std::sin(a1) * 0.5f, -0.5f, std::cos(a1) * 0.5f}, nrm(a1), {float(s + 1) / segments, 0});
    // The apex is added once per segment, with the normal of that segment's middle angle, because
    // a single shared tip could hold only one normal.
    int apex = b.Add({0, 0.5f, 0}, nrm(am), {(s + 0.5f) / segments, 1});
    b.Tri(p0, p1, apex);
  }
  Cap(b, segments, 0.5f, -0.5f, vec3::down);
  return b.Finish("Cone");
}

std::unique_ptr<Mesh> Disc() {
  Builder b;
  const int segments = 32;
  int c = b.Add({0, 0, 0}, vec3::back, {0.5f, 0.5f});
  std::vector<int> ring;
  for (int s = 0; s <= segments; ++s) {
    float a = kTau * float(s) / segments;
    ring.push_back(b.Add({std::cos(a) * 0.5f, std::sin(a) * 0.5f, 0}, vec3::back,
                         {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f}));
  }
  for (int s = 0; s < segments; ++s) b.Tri(c, ring[s], ring[s + 1]);
  return b.Finish("Disc");
}

}  // namespace

std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Sphere: return Sphere();
    case PrimitiveType::Capsule: return Capsule();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Cube: return Cube();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return Quad();
    case PrimitiveType::Cone: return Cone();
    case PrimitiveType::Disc: return Disc();
  }
  return Cube();
}

// Makes each shape at its first request and returns the same mesh from then on. The map keeps
// ownership, so callers must not delete it, and an edit shows for every user; CreatePrimitive
// gives a separate mesh instead.
Mesh* Mesh::Primitive(PrimitiveType type) {
  // Shared for the life of the process; no per-run state to drop.
  static std::map<PrimitiveType, std::unique_ptr<Mesh>> shared;
  auto& slot = shared[type];
  if (!slot) slot = CreatePrimitive(type);
  return slot.get();
}

}  // namespace engine

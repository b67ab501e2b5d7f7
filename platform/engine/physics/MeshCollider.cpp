/*
 * Lets a mesh act as a collider, with its own triangles for ray casts and either a hull or a
 * triangle list for the simulation. Intersect tests every triangle in local space and keeps the
 * nearest hit, so its cost grows with the mesh. Shape picks the hull for convex or body-attached
 * colliders. Without a mesh, rays miss and the shape stays Empty.
 */
#include "platform/engine/physics/MeshCollider.h"

#include <limits>

#include "platform/engine/Reflection.h"
#include "platform/engine/physics/ShapeMath.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"

namespace engine {
void MeshCollider::Awake() {
  // Without a mesh of its own, a mesh collider takes the one its object draws.
  if (!mesh_)
    if (auto* f = GetComponent<MeshFilter>()) SetSharedMesh(f->sharedMesh());
}

void MeshCollider::SetSharedMesh(Mesh* m) {
  mesh_ = m;
  ShapeChanged();
}

Bounds MeshCollider::LocalBounds() const { return mesh_ ? mesh_->bounds() : Bounds(); }

bool MeshCollider::Intersect(const Ray& ray, float& distance, Vector3& normal, int& triangle) const {
  if (!mesh_) return false;
  const WorldCache& w = world();
  Vector3 o = Vector3(w.inverse * Vector4(ray.origin, 1.f));
  // Left unnormalized so that t is still a distance along the world ray: at scale 2 a unit
  // direction becomes 0.5 long, and t needs no conversion.
  Vector3 d = Vector3(w.inverse * Vector4(ray.direction, 0.f));
  const auto& vs = mesh_->vertices();
  float best = std::numeric_limits<float>::infinity();
  int bestTri = -1;
  int base = 0;
  for (int s = 0; s < mesh_->subMeshCount(); ++s) {
    const auto& tri = mesh_->GetTriangles(s);
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
      float t;
      if (shapes::RayTriangle(o, d, vs[tri[i]], vs[tri[i + 1]], vs[tri[i + 2]], t) && t < best) {
        best = t;
        // Triangles are numbered across submeshes: after a first submesh of 12, triangle 3 of the
        // second is 15.
        bestTri = base + int(i / 3);
        Vector3 nl = glm::cross(vs[tri[i + 1]] - vs[tri[i]], vs[tri[i + 2]] - vs[tri[i]]);
        // The inverse transpose keeps the normal perpendicular to the surface under uneven scale.
        normal = vec::Normalize(Vector3(glm::transpose(w.inverse) * Vector4(nl, 0.f)));
      }
    }
    base += int(tri.size() / 3);
  }
  if (bestTri < 0) return false;
  distance = best;
  triangle = bestTri;
  return true;
}

ColliderShape MeshCollider::Shape(const Vector3& scale) const {
  ColliderShape s;
  if (!mesh_ || mesh_->vertexCount() == 0) return s;
  const auto& vs = mesh_->vertices();
  if (convex_ || attachedRigidbody()) {
    // A moving body needs a convex shape: the hull of the vertices.
    s.kind = ColliderShape::Kind::ConvexHull;
    s.points.reserve(vs.size());
    for (const Vector3& v : vs) s.points.push_back(v * scale);
    return s;
  }
  std::vector<int> tri = mesh_->triangles();
  // Drops a trailing incomplete triangle: 8 indices give 6 corners.
  std::size_t corners = tri.size() / 3 * 3;
  if (corners == 0) return s;
  s.kind = ColliderShape::Kind::TriangleMesh;
  s.points.reserve(corners);
  // Corners are written out per triangle, so shared vertices repeat.
  for (std::size_t i = 0; i < corners; ++i) s.points.push_back(vs[std::size_t(tri[i])] * scale);
  return s;
}

ENGINE_REGISTER_COMPONENT(MeshCollider, [](auto& t) {
  t.template Base<Collider>()
      .Custom(
          "mesh",
          [](MeshCollider& c, const nlohmann::json& j, LoadContext& ctx) { c.mesh_ = MeshFilter::ReadReference(j, ctx); },
          [](MeshCollider& d, const MeshCollider& s, CloneContext&) { d.mesh_ = s.mesh_; })
      .Field("convex", &MeshCollider::convex_);
});

}  // namespace engine

#include "platform/engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include <limits>

#include "platform/engine/Reflection.h"
#include "platform/engine/physics/ShapeMath.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"

namespace engine {
namespace {
// Owns the triangle copy a Bullet mesh shape points into.
class OwnedMeshShape : public btBvhTriangleMeshShape {
 public:
  OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh) : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};
}  // namespace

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
        bestTri = base + int(i / 3);
        Vector3 nl = glm::cross(vs[tri[i + 1]] - vs[tri[i]], vs[tri[i + 2]] - vs[tri[i]]);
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

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const Vector3& scale) const {
  if (!mesh_ || mesh_->vertexCount() == 0) return std::make_unique<btEmptyShape>();
  const auto& vs = mesh_->vertices();
  if (convex_ || attachedRigidbody()) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& v : vs) hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
    hull->recalcLocalAabb();
    return hull;
  }
  auto tm = std::make_unique<btTriangleMesh>();
  std::vector<int> tri = mesh_->triangles();
  if (tri.empty()) return std::make_unique<btEmptyShape>();
  auto at = [&](int i) { return btVector3(vs[i].x * scale.x, vs[i].y * scale.y, vs[i].z * scale.z); };
  for (std::size_t i = 0; i + 2 < tri.size(); i += 3) tm->addTriangle(at(tri[i]), at(tri[i + 1]), at(tri[i + 2]));
  return std::make_unique<OwnedMeshShape>(std::move(tm));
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

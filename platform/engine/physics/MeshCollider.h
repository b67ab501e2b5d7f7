#pragma once
// A collider made of a mesh's triangles (hit from their front side). On a moving body it collides
// as the convex hull of the vertices.
#include "platform/engine/physics/Collider.h"

namespace engine {

class Mesh;

class MeshCollider : public Collider {
 public:
  Mesh* sharedMesh() const { return mesh_.get(); }
  void SetSharedMesh(Mesh* m);
  bool convex() const { return convex_; }
  void SetConvex(bool on) {
    convex_ = on;
    ShapeChanged();
  }
  bool Intersect(const Ray& ray, float& distance, Vector3& normal, int& triangle) const override;
  ColliderShape Shape(const Vector3& scale) const override;

  void Awake() override;

  Ref<Mesh> mesh_;
  bool convex_ = false;

 protected:
  Bounds LocalBounds() const override;
};

}  // namespace engine

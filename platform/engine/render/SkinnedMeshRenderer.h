#pragma once
// Draws a mesh deformed by bone transforms. The mesh is its own (no filter); the bones are
// transforms of the same hierarchy.
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  Mesh* sharedMesh() const { return mesh_.get(); }
  void SetSharedMesh(Mesh* m) { mesh_ = m; }
  const std::vector<Ref<Transform>>& bones() const { return bones_; }
  void SetBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
  Transform* rootBone() const { return rootBone_.get(); }
  void SetRootBone(Transform* t) { rootBone_ = t; }
  /// Per vertex; when empty the mesh's are used, and without those every vertex follows the root
  /// bone (or the renderer's transform).
  std::vector<BoneWeight> boneWeights;
  /// Bind poses: inverse bone matrices at bind time, one per bone (the mesh's when empty).
  std::vector<Matrix4x4> bindposes;
  Bounds bounds() const override;
  /// The mesh deformed by the bones as they stand: world-space positions and normals, one per
  /// vertex (the CPU skinning the renderer draws).
  void Skin(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const;

  // Serialised.
  Ref<Mesh> mesh_;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
};

}  // namespace engine

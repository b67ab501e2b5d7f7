#pragma once
// Draws a mesh deformed by bone transforms. The mesh is its own (no filter); the bones are
// transforms of the same hierarchy.
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Renderer.h"

namespace engine {

/// Up to four bone influences of one vertex.
struct BoneWeight {
  int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
  float weight0 = 1, weight1 = 0, weight2 = 0, weight3 = 0;
};

class SkinnedMeshRenderer : public Renderer {
 public:
  Mesh* sharedMesh() const { return mesh_.get(); }
  void SetSharedMesh(Mesh* m) { mesh_ = m; }
  const std::vector<Ref<Transform>>& bones() const { return bones_; }
  void SetBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
  Transform* rootBone() const { return rootBone_.get(); }
  void SetRootBone(Transform* t) { rootBone_ = t; }
  /// Per vertex; empty means every vertex follows the root bone (or the renderer's transform).
  std::vector<BoneWeight> boneWeights;
  /// Bind poses: inverse bone matrices at bind time, one per bone.
  std::vector<Matrix4x4> bindposes;
  Bounds bounds() const override;

  // Serialised.
  Ref<Mesh> mesh_;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
};

}  // namespace engine

#include "platform/engine/render/SkinnedMeshRenderer.h"

#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

Bounds SkinnedMeshRenderer::bounds() const {
  if (!mesh_) return Renderer::bounds();
  Transform* t = rootBone_ ? rootBone_.get() : transform();
  return mesh_->bounds().Transformed(t->localToWorldMatrix());
}

void SkinnedMeshRenderer::Skin(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const {
  positions.clear();
  normals.clear();
  if (!mesh_) return;
  const Mesh& m = *mesh_;
  const auto& vs = m.vertices();
  const auto& ns = m.normals();
  const auto& weights = !boneWeights.empty() ? boneWeights : m.boneWeights();
  const auto& binds = !bindposes.empty() ? bindposes : m.bindposes();
  Transform* root = rootBone_ ? rootBone_.get() : transform();
  const Matrix4x4 rigid = root->localToWorldMatrix();
  positions.resize(vs.size());
  normals.resize(vs.size(), Vector3(0));
  const bool hasNormals = ns.size() == vs.size();
  if (weights.size() != vs.size() || bones_.empty()) {
    const glm::mat3 nm = glm::mat3(rigid);
    for (std::size_t i = 0; i < vs.size(); ++i) {
      positions[i] = Vector3(rigid * Vector4(vs[i], 1));
      if (hasNormals) normals[i] = vec::Normalize(nm * ns[i]);
    }
    return;
  }
  // Bone matrices once a frame; a missing bone holds still with the renderer.
  std::vector<Matrix4x4> skin(bones_.size());
  for (std::size_t b = 0; b < bones_.size(); ++b) {
    Matrix4x4 bind = b < binds.size() ? binds[b] : Matrix4x4(1.f);
    skin[b] = bones_[b] ? bones_[b]->localToWorldMatrix() * bind : rigid;
  }
  const int last = int(skin.size()) - 1;
  auto bone = [&](int idx) -> const Matrix4x4& { return skin[std::size_t(idx < 0 ? 0 : idx > last ? last : idx)]; };
  for (std::size_t i = 0; i < vs.size(); ++i) {
    const BoneWeight& w = weights[i];
    // Most vertices follow one or two bones: skip the empty influences.
    Matrix4x4 mtx = bone(w.boneIndex0) * w.weight0;
    if (w.weight1 != 0) mtx += bone(w.boneIndex1) * w.weight1;
    if (w.weight2 != 0) mtx += bone(w.boneIndex2) * w.weight2;
    if (w.weight3 != 0) mtx += bone(w.boneIndex3) * w.weight3;
    const Vector3& v = vs[i];
    positions[i] = Vector3(mtx[0]) * v.x + Vector3(mtx[1]) * v.y + Vector3(mtx[2]) * v.z + Vector3(mtx[3]);
    if (hasNormals) {
      const Vector3& n = ns[i];
      Vector3 d = Vector3(mtx[0]) * n.x + Vector3(mtx[1]) * n.y + Vector3(mtx[2]) * n.z;
      float len2 = glm::dot(d, d);
      normals[i] = len2 > 0 ? d / std::sqrt(len2) : d;
    }
  }
}

ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer, [](auto& t) {
  t.template Base<Renderer>()
      .Field("mesh", &SkinnedMeshRenderer::mesh_)
      .Field("bones", &SkinnedMeshRenderer::bones_)
      .Field("rootBone", &SkinnedMeshRenderer::rootBone_);
});

}  // namespace engine

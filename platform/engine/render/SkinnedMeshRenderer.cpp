/*
 * Deforms a mesh on the CPU into world-space positions and normals. Skin() builds one matrix per
 * bone, blends up to four of them per vertex by weight, and applies the result; without usable
 * weights or bones it moves the whole mesh rigidly by the root bone or the renderer's own
 * transform. bounds() uses that same root, so the box follows it.
 */
#include "platform/engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

Bounds SkinnedMeshRenderer::bounds() const {
  if (!mesh_) return Renderer::bounds();
  Transform* t = rootBone_ ? rootBone_.get() : transform();
  // Moves the mesh's stored box rather than measuring skinned vertices, so the cost is small but
  // the box does not change with the pose of the other bones.
  return mesh_->bounds().Transformed(t->localToWorldMatrix());
}

void SkinnedMeshRenderer::Skin(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const {
  if (!mesh_) {
    positions.clear();
    normals.clear();
    return;
  }
  const Mesh& m = *mesh_;
  const auto& vs = m.vertices();
  const auto& ns = m.normals();
  // Weights and bind poses set on the renderer take precedence over the mesh's, each chosen
  // independently.
  const auto& weights = !boneWeights.empty() ? boneWeights : m.boneWeights();
  const auto& binds = !bindposes.empty() ? bindposes : m.bindposes();
  Transform* root = rootBone_ ? rootBone_.get() : transform();
  const Matrix4x4 rigid = root->localToWorldMatrix();
  positions.resize(vs.size());
  normals.resize(vs.size());
  const bool hasNormals = ns.size() == vs.size();
  // Without one normal per vertex the output is still full length, filled with zero vectors.
  if (!hasNormals) std::fill(normals.begin(), normals.end(), Vector3(0));
  // Weights are indexed by vertex below, so any count but one per vertex falls back to the rigid
  // path.
  if (weights.size() != vs.size() || bones_.empty()) {
    const glm::mat3 nm = glm::mat3(rigid);
    for (std::size_t i = 0; i < vs.size(); ++i) {
      positions[i] = Vector3(rigid * Vector4(vs[i], 1));
      if (hasNormals) normals[i] = vec::Normalize(nm * ns[i]);
    }
    return;
  }
  // Bone matrices once a frame (a missing bone holds still with the renderer), kept as the three
  // axis columns and the translation of an affine matrix: 12 floats blend fast.
  struct Affine {
    float m[12];
  };
  std::vector<Affine> skin(bones_.size());
  for (std::size_t b = 0; b < bones_.size(); ++b) {
    Matrix4x4 bind = b < binds.size() ? binds[b] : Matrix4x4(1.f);
    // The bind pose acts first, taking a vertex into the bone's space, then the bone takes it to
    // the world. With a bind offset of -2 and the bone now at x = 5, a vertex at x = 3 goes to 1
    // and then to 6.
    Matrix4x4 full = bones_[b] ? bones_[b]->localToWorldMatrix() * bind : rigid;
    // Stored column by column: m[0] to m[8] hold the axes and m[9] to m[11] the translation. The
    // bottom row is dropped, which is right only for affine matrices.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 3; ++r) skin[b].m[c * 3 + r] = full[c][r];
  }
  const int last = int(skin.size()) - 1;
  // Clamps indexes outside the bone list: with 4 bones, -1 reads bone 0 and 9 reads bone 3.
  auto bone = [&](int idx) -> const float* { return skin[std::size_t(idx < 0 ? 0 : idx > last ? last : idx)].m; };
  for (std::size_t i = 0; i < vs.size(); ++i) {
    const BoneWeight& w = weights[i];
    // Most vertices follow one or two bones: skip the empty influences.
    float m[12];
    const float* a = bone(w.boneIndex0);
    // The first influence is not skipped at zero weight, because it initialises m. Weights are
    // used as given and are expected to add up to 1: 0.5 each of translations 2 and 4 gives 3.
    for (int k = 0; k < 12; ++k) m[k] = a[k] * w.weight0;
    if (w.weight1 != 0) {
      const float* b = bone(w.boneIndex1);
      for (int k = 0; k < 12; ++k) m[k] += b[k] * w.weight1;
    }
    if (w.weight2 != 0) {
      const float* b = bone(w.boneIndex2);
      for (int k = 0; k < 12; ++k) m[k] += b[k] * w.weight2;
    }
    if (w.weight3 != 0) {
      const float* b = bone(w.boneIndex3);
      for (int k = 0; k < 12; ++k) m[k] += b[k] * w.weight3;
    }
    const Vector3& v = vs[i];
    positions[i] = {m[0] * v.x + m[3] * v.y + m[6] * v.z + m[9], m[1] * v.x + m[4] * v.y + m[7] * v.z + m[10],
                    m[2] * v.x + m[5] * v.y + m[8] * v.z + m[11]};
    if (hasNormals) {
      const Vector3& n = ns[i];
      // Directions leave out the translation in m[9] to m[11].
      Vector3 d{m[0] * n.x + m[3] * n.y + m[6] * n.z, m[1] * n.x + m[4] * n.y + m[7] * n.z,
                m[2] * n.x + m[5] * n.y + m[8] * n.z};
      float len2 = d.x * d.x + d.y * d.y + d.z * d.z;
      // A zero normal is kept as it is, avoiding a division by zero.
      normals[i] = len2 > 0 ? d * (1.f / std::sqrt(len2)) : d;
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

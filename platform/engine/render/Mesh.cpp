/*
 * Stores vertex streams and index lists per sub-mesh, and derives normals and bounds from them.
 * Setters replace a whole stream and raise the version that tells a backend to upload again.
 * Streams are not checked against each other, and there is at least one sub-mesh, if only an empty
 * one.
 */
#include "platform/engine/render/Mesh.h"

#include <algorithm>

namespace engine {

// Fills the fields directly, so bounds are copied rather than recomputed and the copy's version
// starts afresh at 1.
std::unique_ptr<Mesh> Mesh::Clone() const {
  auto m = std::make_unique<Mesh>();
  m->SetName(name() + " Instance");
  m->vertices_ = vertices_;
  m->normals_ = normals_;
  m->uv_ = uv_;
  m->colors_ = colors_;
  m->boneWeights_ = boneWeights_;
  m->bindposes_ = bindposes_;
  m->submeshes_ = submeshes_;
  m->bounds_ = bounds_;
  return m;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
  Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  Touch();
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  Touch();
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
  boneWeights_ = std::move(w);
  Touch();
}
void Mesh::SetBindposes(std::vector<Matrix4x4> m) {
  bindposes_ = std::move(m);
  Touch();
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

void Mesh::SetTriangles(std::vector<int> indices, int submesh) {
  if (submesh < 0) return;
  // Grows the list to reach the index: setting sub-mesh 2 on a new mesh leaves 0 and 1 empty.
  if (submesh >= subMeshCount()) SetSubMeshCount(submesh + 1);
  submeshes_[std::size_t(submesh)] = std::move(indices);
  Touch();
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
  // Shared empty list, so a bad index still returns a valid reference.
  static const std::vector<int> none;
  return submesh >= 0 && submesh < subMeshCount() ? submeshes_[std::size_t(submesh)] : none;
}

void Mesh::SetSubMeshCount(int n) {
  submeshes_.resize(std::size_t(std::max(n, 1)));
  Touch();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  boneWeights_.clear();
  bindposes_.clear();
  submeshes_.assign(1, {});
  bounds_ = Bounds();
  Touch();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size(), Vector3(0));
  for (auto& s : submeshes_)
    for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
      int a = s[i], b = s[i + 1], c = s[i + 2];
      // Triangles pointing outside the vertices are skipped; the loop bound likewise drops a
      // trailing incomplete one.
      if (a < 0 || b < 0 || c < 0 || std::size_t(std::max({a, b, c})) >= vertices_.size()) continue;
      // The cross product is twice the triangle's area long, so larger faces weigh more. Corners
      // (0,0,0), (0,1,0), (1,0,0) give (0,0,-1), towards the side that sees them clockwise.
      Vector3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      n[a] += f;
      n[b] += f;
      n[c] += f;
    }
  for (auto& v : n) v = vec::Normalize(v);
  normals_ = std::move(n);
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starts from a real vertex, so a mesh far from the origin does not get a box reaching back to
  // it.
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (auto& v : vertices_) {
    mn = glm::min(mn, v);
    mx = glm::max(mx, v);
  }
  bounds_.SetMinMax(mn, mx);
}

}  // namespace engine

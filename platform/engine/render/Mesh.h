#pragma once
// Editable geometry: vertices with normals, UVs and colours, and triangles per sub-mesh.
// Triangles wind clockwise seen from their front (our left-handed frame).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/render/Bounds.h"

namespace engine {

/// Up to four bone influences of one vertex.
struct BoneWeight {
  int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
  float weight0 = 1, weight1 = 0, weight2 = 0, weight3 = 0;
};

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad, Cone, Disc };

class Mesh : public Object {
 public:
  Mesh() = default;
  /// A copy of everything (the instance a renderer or filter makes on write).
  std::unique_ptr<Mesh> Clone() const;

  /// A new mesh of the built-in shape: cube 1 x 1 x 1; sphere of radius 0.5; cylinder and capsule
  /// 2 high along Y with radius 0.5; plane 10 x 10 on X-Z facing +Y; quad 1 x 1 on X-Y facing -Z;
  /// cone 1 high along Y, base radius 0.5; disc of radius 0.5 on X-Y facing -Z. All centred.
  static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveType type);
  /// The shared built-in mesh of a shape (never edit it; take a filter's instance instead).
  static Mesh* Primitive(PrimitiveType type);

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> v);
  const std::vector<Vector3>& normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> n);
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUVs(std::vector<Vector2> uv);
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> c);
  /// Every sub-mesh's triangles, concatenated.
  std::vector<int> triangles() const;
  void SetTriangles(std::vector<int> indices, int submesh = 0);
  const std::vector<int>& GetTriangles(int submesh) const;
  int subMeshCount() const { return int(submeshes_.size()); }
  void SetSubMeshCount(int n);
  int vertexCount() const { return int(vertices_.size()); }
  /// Per vertex, for skinned renderers; empty for a rigid mesh.
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  void SetBoneWeights(std::vector<BoneWeight> w);
  /// Inverse bone matrices at bind time, one per bone of the renderer that skins this mesh.
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
  void SetBindposes(std::vector<Matrix4x4> m);

  /// Removes every vertex and triangle.
  void Clear();
  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  void RecalculateBounds();
  /// Local box of the vertices (kept up to date by SetVertices).
  const Bounds& bounds() const { return bounds_; }
  /// Grows on every change, so a backend knows when to upload again.
  uint64_t version() const { return version_; }

 private:
  void Touch() { ++version_; }
  std::vector<Vector3> vertices_, normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  std::vector<std::vector<int>> submeshes_{std::vector<int>{}};
  Bounds bounds_;
  uint64_t version_ = 1;
};

}  // namespace engine

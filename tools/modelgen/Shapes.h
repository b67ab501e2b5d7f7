#pragma once
// Triangle meshes made from code: lathes, extrusions, boxes, cylinders, capsules, discs and
// spheres, each with material slots, merged into bigger meshes. Built in the game's frame
// (left-handed, +X right, +Y up, +Z forward); a triangle's front is where cross(b - a, c - a)
// points, and every shape's triangles face outwards.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace modelgen {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

struct Mesh {
  std::vector<vec3> positions, normals;
  std::vector<vec2> uvs;
  /// Skin influences per vertex (empty for a rigid mesh).
  std::vector<glm::u16vec4> joints;
  std::vector<vec4> weights;
  /// Vertex colours as the eye sees them (sRGB), multiplying the material's; empty for none.
  std::vector<vec4> colors;
  /// Triangles per material slot; `materials[i]` is the material of `parts[i]`.
  std::vector<std::vector<uint32_t>> parts;
  std::vector<int> materials;

  /// The triangle list of `material`, made on first use.
  std::vector<uint32_t>& Part(int material);
  uint32_t AddVertex(const vec3& p, const vec3& n, const vec2& uv);
  void AddTriangle(int material, uint32_t a, uint32_t b, uint32_t c);
  /// Appends `other` moved by `m` (its parts join the parts of the same material).
  void Append(const Mesh& other, const mat4& m = mat4(1.f));
  /// Gives every vertex `color` (so pieces of one material keep their own colours when merged).
  void Paint(const vec4& color);
  /// Paints the vertices of each part in `colors[material]` and moves the part to material
  /// `into[material]`: parts that differ only in colour are drawn in one go. A vertex is expected
  /// in one part only (appended shapes are).
  void PaintParts(const std::vector<vec4>& colors, const std::vector<int>& into);
  /// Binds every vertex wholly to `joint`.
  void BindAll(int joint);
  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const;
};

/// Places a shape: translation, then rotation (Euler degrees about Z, X, Y like the game), scale.
mat4 Place(const vec3& position, const vec3& eulerDegrees = vec3(0), const vec3& scale = vec3(1));
quat Euler(const vec3& degrees);

/// A surface of revolution about +Y through `profile` points (radius, height), bottom to top.
/// Ends with a radius above zero are closed by flat caps unless `capped` is false; `sharp` profile
/// points get their own normals on each side (a rim, a shoulder).
Mesh Lathe(const std::vector<vec2>& profile, int segments, int material, bool capped = true,
           const std::vector<int>& sharp = {});
/// The same turned to run along +Z (scope tubes, barrels, cartridges): profile (radius, z).
Mesh LatheZ(const std::vector<vec2>& profile, int segments, int material, bool capped = true,
            const std::vector<int>& sharp = {});
/// A flat outline in the X-Y plane (counter-clockwise seen from -Z), with holes cut through it,
/// extruded `depth` along Z about z = 0: two faces and the walls.
Mesh Extrude(const std::vector<vec2>& outline, const std::vector<std::vector<vec2>>& holes, float depth, int material,
             int sideMaterial = -1);
Mesh Box(const vec3& size, int material);
/// Along +Y, centred.
Mesh Cylinder(float radius, float length, int segments, int material);
/// Along +Y, centred, `length` from end to end.
Mesh Capsule(float radius, float length, int segments, int material);
Mesh Sphere(float radius, int segments, int material);
/// In the X-Y plane facing -Z.
Mesh Disc(float radius, int segments, int material);
/// A ring about +Y: `radius` to the tube's centre, `tube` its radius.
Mesh Torus(float radius, float tube, int segments, int tubeSegments, int material);

/// Triangulates a simple polygon (counter-clockwise, in the plane) with holes (any winding);
/// returns indices into outline followed by each hole's points.
std::vector<uint32_t> Triangulate(const std::vector<vec2>& outline, const std::vector<std::vector<vec2>>& holes);

/// A rounded rectangle outline (counter-clockwise), `corner` radius, `steps` per corner.
std::vector<vec2> RoundedRect(vec2 min, vec2 max, float corner, int steps = 4);
/// A circle outline (counter-clockwise).
std::vector<vec2> Circle(vec2 centre, float radius, int steps);

}  // namespace modelgen

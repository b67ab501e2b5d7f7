#pragma once
// A model being written: materials, nodes, meshes, one skin and clips, saved as one .glb file.
// Content is given in the game's frame and turned into glTF's (X mirrored, triangles turned over)
// on writing, so the game's loader turns it back. The same input always gives the same bytes.
#include <string>
#include <vector>

#include "tools/modelgen/Shapes.h"

namespace modelgen {

struct Material {
  std::string name;
  vec4 color{1, 1, 1, 1};  // as the eye sees it (sRGB), alpha 1 unless blended
  float metallic = 0;
  float roughness = 0.8f;
  bool blend = false;
  bool unlit = false;
  vec3 emissive{0, 0, 0};
};

struct Node {
  std::string name;
  int parent = -1;
  vec3 position{0};
  quat rotation{1, 0, 0, 0};
  vec3 scale{1};
  int mesh = -1;
  bool skinned = false;
};

/// Keys of one transform property of one node over time (linear).
struct Channel {
  int node = 0;
  enum class Property { Translation, Rotation, Scale } property = Property::Rotation;
  std::vector<float> times;
  std::vector<vec4> values;  // xyz, or a quaternion as (x, y, z, w)
};

struct Clip {
  std::string name;
  std::vector<Channel> channels;
};

class Model {
 public:
  int AddMaterial(Material m);
  /// Adds a node under `parent` (-1 for the root); returns its index.
  int AddNode(std::string name, int parent = -1, const vec3& position = vec3(0), const quat& rotation = quat(1, 0, 0, 0),
              const vec3& scale = vec3(1));
  /// Gives a node a mesh; skinned meshes use the model's skin.
  int AddMesh(int node, Mesh mesh, std::string name = {});
  /// The skin: joint nodes (their current transforms are the bind pose).
  void SetSkin(std::vector<int> joints) { joints_ = std::move(joints); }
  void AddClip(Clip c) { clips_.push_back(std::move(c)); }

  std::vector<Node>& nodes() { return nodes_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  /// The meshes by index (a node's `mesh`), with their names.
  const std::vector<std::pair<std::string, Mesh>>& meshes() const { return meshes_; }
  const std::vector<Material>& materials() const { return materials_; }
  std::size_t triangleCount() const;
  /// World matrix of a node in the bind pose.
  mat4 World(int node) const;

  /// The .glb bytes.
  std::vector<uint8_t> Glb() const;

 private:
  std::vector<Material> materials_;
  std::vector<Node> nodes_;
  std::vector<std::pair<std::string, Mesh>> meshes_;
  std::vector<int> joints_;
  std::vector<Clip> clips_;
};

}  // namespace modelgen

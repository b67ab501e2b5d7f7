#pragma once
// glTF 2.0 models (.gltf with its buffers and images, or one .glb) read into the engine's types:
// node hierarchies as templates, meshes with sub-meshes per primitive, materials, textures, skins
// and animation clips. glTF's right-handed frame is mirrored on X into ours. The format notes and
// the naming of a model's parts are in docs/resources-3d.md.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;
class GameObject;
class Material;
class Mesh;
class Texture2D;

/// What a model may hold; a file over any of these is refused whole, never loaded in part.
struct GltfLimits {
  static constexpr std::size_t kMaxFileBytes = 64u << 20;  // the .gltf/.glb and each buffer or image file
  static constexpr std::size_t kMaxVertices = 1'000'000;   // over every primitive
  static constexpr std::size_t kMaxIndices = 6'000'000;    // over every primitive
  static constexpr std::size_t kMaxJoints = 256;           // in one skin
  static constexpr std::size_t kMaxNodes = 10'000;
  static constexpr int kMaxDepth = 64;                     // nodes from a root to its deepest child
  static constexpr std::size_t kMaxKeys = 1'000'000;       // key frames over every channel
  static constexpr int kMaxTextureSide = 4096;             // pixels, either side of an image
};

/// A model as read: the template root (an asset object the world owns, no hooks run) and the
/// parts it refers to, each under its name within the model.
struct GltfModel {
  GameObject* root = nullptr;
  template <class T>
  struct Part {
    std::string name;
    std::unique_ptr<T> object;
  };
  std::vector<Part<Mesh>> meshes;
  std::vector<Part<Material>> materials;
  std::vector<Part<Texture2D>> textures;
  std::vector<Part<AnimationClip>> clips;
  std::vector<std::string> warnings;

  GltfModel();
  GltfModel(GltfModel&&) noexcept;
  GltfModel& operator=(GltfModel&&) noexcept;
  ~GltfModel();
};

/// Reads a model from bytes (a .glb, or .gltf text). `name` names it in messages and becomes the
/// root's name when the scene has several roots; external buffers and images are read from
/// `baseDir` and below only ("" refuses them). False with `error` naming `name` and what is wrong.
bool ReadGltf(const std::vector<uint8_t>& bytes, const std::string& name, const std::string& baseDir, GltfModel& out,
              std::string& error);
/// Same, from a file.
bool ReadGltfFile(const std::string& file, GltfModel& out, std::string& error);

}  // namespace engine

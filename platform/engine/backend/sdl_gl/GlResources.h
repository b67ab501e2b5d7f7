#pragma once
// The GPU copies of engine objects: textures, render targets and meshes, made on first use,
// uploaded again when the object's version moves, and freed once the object is gone.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Mesh;
class Texture;
class RenderTexture;
namespace ui {
class GlyphAtlas;
}
}  // namespace engine

namespace engine::gl {

/// The one vertex layout every program reads (attribute slots 0..3).
struct Vertex {
  float x, y, z;
  float nx, ny, nz;
  float u, v;
  uint8_t r, g, b, a;
};
// Inline, and rounded by hand: this runs for every streamed and posed vertex, and calls show in profiles.
inline uint8_t ColorByte(float v) { return uint8_t((v > 0.f ? (v < 1.f ? v : 1.f) : 0.f) * 255.f + 0.5f); }
inline Vertex MakeVertex(const Vector3& p, const Vector2& uv, const Color& c, const Vector3& n = {0, 0, 0}) {
  return {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

/// A mesh on the GPU: one vertex buffer, one index buffer holding every sub-mesh.
struct GpuMesh {
  unsigned vao = 0, vbo = 0, ebo = 0;
  struct Range {
    int first = 0, count = 0;
  };
  std::vector<Range> submeshes;
};

/// A skinned renderer's pose on the GPU: its own vertex buffer, written once a frame, over the index
/// buffer of its mesh (whose sub-mesh ranges it draws).
struct GpuPose {
  unsigned vao = 0, vbo = 0;
  unsigned ebo = 0;  // the mesh's index buffer the array was last set up with
  const GpuMesh* mesh = nullptr;
  int64_t frame = -1;  // the frame whose pose the buffer holds
};

/// A framebuffer drawing into a render texture's colour texture.
struct GpuTarget {
  unsigned fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

/// Geometry made on the CPU every frame (lines, particles, UI), drawn from one growing buffer.
class Stream {
 public:
  Stream();
  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  /// Uploads and draws indexed triangles.
  void Draw(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);
  /// Uploads geometry that several draws then take ranges of (DrawRange), into fresh storage.
  void Upload(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);
  /// Draws `count` indices of the last upload, from index `first`.
  void DrawRange(std::size_t first, std::size_t count);

 private:
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::size_t vboBytes_ = 0, eboBytes_ = 0;
};

class GlResources {
 public:
  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  /// The GL texture to sample for `t` (white for none).
  unsigned Texture(engine::Texture* t);
  /// True when `t` has one channel (sampled as grey, its value in red).
  static bool IsSingleChannel(const engine::Texture* t);
  unsigned White() const { return white_; }
  /// A soft round spot (the default particle).
  unsigned SoftDisc() const { return disc_; }
  /// The glyph atlas's coverage as a red-channel texture.
  unsigned Glyphs(const ui::GlyphAtlas& atlas);

  /// The framebuffer of a render texture (made on first use).
  GpuTarget* Target(RenderTexture* rt);
  /// nullptr for a missing or empty mesh.
  const GpuMesh* Mesh(engine::Mesh* mesh);

  /// The pose buffer of skinned renderer `owner` over `mesh` (made on first use; nullptr for a missing
  /// or empty mesh). Its `frame` says whether it holds this frame's pose yet.
  GpuPose* Pose(const Object& owner, engine::Mesh* mesh);
  /// Writes a pose's vertices (one per mesh vertex) and marks it as `frame`'s.
  static void UploadPose(GpuPose& pose, const std::vector<Vertex>& vertices, int64_t frame);

  /// Frees what belongs to destroyed objects.
  void Collect();
  Stream& stream() { return stream_; }

 private:
  struct TextureEntry {
    std::shared_ptr<ObjectSlot> slot;
    unsigned id = 0;
    uint64_t version = 0;
    int filter = -1, wrap = -1;
  };
  struct TargetEntry {
    std::shared_ptr<ObjectSlot> slot;
    GpuTarget target;
  };
  struct MeshEntry {
    std::shared_ptr<ObjectSlot> slot;
    GpuMesh mesh;
    uint64_t version = 0;
  };
  struct PoseEntry {
    std::shared_ptr<ObjectSlot> slot;
    GpuPose pose;
  };
  void ApplySampling(TextureEntry& e, const engine::Texture& t, bool mips);
  std::unordered_map<int64_t, TextureEntry> textures_;
  std::unordered_map<int64_t, TargetEntry> targets_;
  std::unordered_map<int64_t, MeshEntry> meshes_;
  std::unordered_map<int64_t, PoseEntry> poses_;
  unsigned white_ = 0, disc_ = 0;
  unsigned glyphs_ = 0;
  uint64_t glyphsVersion_ = 0;
  const ui::GlyphAtlas* glyphsAtlas_ = nullptr;
  int glyphsW_ = 0, glyphsH_ = 0;
  Stream stream_;
};

}  // namespace engine::gl

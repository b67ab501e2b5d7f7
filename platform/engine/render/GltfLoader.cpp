/*
 * Turns glTF bytes, text or binary, into engine textures, materials, meshes, a tree of game
 * objects and animation clips. Both public entry points end in Read, which checks size and JSON
 * depth, lets tinygltf parse with file and image callbacks from here, then hands the parsed model
 * to Builder. Builder pulls numbers through Reader, converts them to the engine's frame and stores
 * the results in the GltfModel. Any inconsistency throws Refused, which Read turns into an error
 * message after destroying the objects made so far. Lesser problems only add a warning.
 */
#include "platform/engine/render/GltfLoader.h"

// The loader is compiled here from its header rather than linked as a shared library: one object
// fewer to map and bind at every start. Images go through our own decoders and nothing is written.
// JSON comes first: the loader would otherwise include it with its symbols hidden.
#include <nlohmann/json.hpp>
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Json.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/render/AnimationClip.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/SkinnedMeshRenderer.h"
#include "platform/engine/render/Texture2D.h"

namespace engine {

// Defaulted here rather than in the header, because the engine types included above are complete
// at this point and members that own such objects need that to destroy them.
GltfModel::GltfModel() = default;
GltfModel::GltfModel(GltfModel&&) noexcept = default;
GltfModel& GltfModel::operator=(GltfModel&&) noexcept = default;
GltfModel::~GltfModel() = default;

namespace {

namespace fs = std::filesystem;

// A failure while reading: the message says what is wrong; the caller adds the file.
struct Refused {
  std::string what;
};
// Ends the build from any depth. Refused does not derive from std::exception, so only the handler
// around Builder in Read picks it up, and that handler also cleans up.
[[noreturn]] void Refuse(std::string what) { throw Refused{std::move(what)}; }

// ---------------------------------------------------------------- file access

// External buffers and images come from the model's folder and below, never from elsewhere.
struct FileAccess {
  std::string baseDir;
};

// Resolves both paths, links and ".." included, then compares them component by component. With
// base /m/tree, the file /m/tree/a.bin passes, while /m/tree2/a.bin fails although its text starts
// with the same characters. An empty base folder or a path that cannot be resolved counts as
// outside, so a model read without a folder gets no external files.
bool Inside(const std::string& file, const FileAccess& access) {
  if (access.baseDir.empty()) return false;
  std::error_code ec;
  fs::path base = fs::weakly_canonical(access.baseDir, ec);
  if (ec) return false;
  fs::path p = fs::weakly_canonical(file, ec);
  if (ec) return false;
  auto [b, f] = std::mismatch(base.begin(), base.end(), p.begin(), p.end());
  return b == base.end();
}

// A file outside the folder "exists", so that reading it reports why it is refused.
bool FileExists(const std::string& file, void* user) {
  auto* access = static_cast<FileAccess*>(user);
  return !Inside(file, *access) || files::Exists(file);
}
// Hands the path back unchanged, so no home folder or environment variable in a model's path is
// ever expanded.
std::string ExpandFilePath(const std::string& path, void*) { return path; }
// Reads an external buffer or image for tinygltf. The folder test comes first, so nothing outside
// it is even measured, and the size is tested before the content is loaded. Messages are appended
// to err with a newline, which Read trims from the end.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
  auto* access = static_cast<FileAccess*>(user);
  if (!Inside(file, *access)) {
    if (err) *err += "'" + file + "' lies outside the model's folder\n";
    return false;
  }
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec || size > GltfLimits::kMaxFileBytes) {
    if (err) *err += ec ? "cannot read '" + file + "'\n" : "'" + file + "' is larger than the limit\n";
    return false;
  }
  auto text = files::ReadFile(file);
  if (!text) {
    if (err) *err += "cannot read '" + file + "'\n";
    return false;
  }
  out->assign(text->begin(), text->end());
  return true;
}
// Fills the write slot of the callback set and fails on every call.
bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are never written here\n";
  return false;
}

// Decodes an image to RGBA8 with the hardened decoders (a model may come from anyone), its size
// checked from the header, so a huge picture is refused before decoding.
bool LoadImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
  std::string why;
  // A negative size becomes an empty view here; cast directly to size_t it would turn into a huge
  // length.
  auto decoded = DecodeImage(std::string_view(reinterpret_cast<const char*>(bytes), std::size_t(std::max(size, 0))),
                             &why, GltfLimits::kMaxTextureSide);
  if (!decoded) {
    if (err) *err += "image " + std::to_string(index) + ": " + why + "\n";
    return false;
  }
  image->width = decoded->width;
  image->height = decoded->height;
  // These fields describe the decoded pixels as four 8-bit channels. BuildTextures tests component
  // and bits again and leaves out an image that does not match, because its row copy assumes four
  // bytes per pixel.
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(decoded->pixels);
  return true;
}

// ---------------------------------------------------------------- frame

// glTF is right-handed with the same up and forward: mirror X.
Vector3 Mirror(const Vector3& v) { return {-v.x, v.y, v.z}; }
// Mirroring X keeps the turn about X and reverses the turns about Y and Z. A quarter turn about Y,
// (w 0.707, y 0.707), becomes (w 0.707, y -0.707). The constructor takes w first.
Quaternion Mirror(const Quaternion& q) { return Quaternion(q.w, q.x, -q.y, -q.z); }
Matrix4x4 Mirror(const Matrix4x4& m) {
  // The mirror is its own inverse, so s * m * s expresses the same transform between mirrored
  // points. A translation of (3, 1, 2) comes out as (-3, 1, 2), and a pure scale is unchanged.
  const Matrix4x4 s = glm::scale(Matrix4x4(1.f), Vector3(-1, 1, 1));
  return s * m * s;
}

// The sRGB encoding: linear near black, a power curve above. Input is clamped first, so factors
// above 1 end at 1. A linear 0.5 becomes about 0.735.
float LinearToGamma(float c) {
  c = std::clamp(c, 0.f, 1.f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}
// glTF colour factors and vertex colours are linear, while engine colours are made gamma-encoded
// here. Alpha is coverage, not light, and passes through unconverted.
Color FromLinear(float r, float g, float b, float a) { return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a}; }

// ---------------------------------------------------------------- accessors

std::size_t ComponentSize(int type) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
  }
}

// Components per element. Types not listed, the 2x2 and 3x3 matrices among them, give 0; those
// have column padding rules that Visit's plain stepping does not follow.
int ComponentCount(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
  }
}

// Gives typed access to the model's accessors. Floats and Integers check the element type and
// convert single components, while Visit does the shared work of bounds checks and stepping. It
// holds a reference, so the model must outlive it.
class Reader {
 public:
  explicit Reader(const tinygltf::Model& m) : m_(m) {}

  // Every accessor lookup goes through this check. The `what` text names the user of the accessor,
  // so the message points to a place in the model.
  const tinygltf::Accessor& Accessor(int index, const std::string& what) const {
    if (index < 0 || std::size_t(index) >= m_.accessors.size()) Refuse(what + " names a missing accessor");
    return m_.accessors[std::size_t(index)];
  }

  /// Every element of an accessor as `n` floats (normalised integers scaled to 0..1 or -1..1).
  std::vector<float> Floats(int index, int n, const std::string& what) const {
    const auto& a = Accessor(index, what);
    if (ComponentCount(a.type) != n) Refuse(what + " has the wrong element type");
    // Starts at zero because Visit returns without a callback for an accessor that has no buffer
    // view, and such an accessor stands for zeros.
    std::vector<float> out(a.count * std::size_t(n), 0.f);
    // Components are copied out with memcpy, since offsets and strides from a file need not be
    // aligned for the wider types.
    Visit(a, what, [&](std::size_t i, int c, const unsigned char* p) {
      float v = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? *p / 255.f : float(*p); break;
        case TINYGLTF_COMPONENT_TYPE_BYTE: {
          auto s = int8_t(*p);
          // Signed types have one more negative value than positive: -128 / 127 is about -1.008,
          // so it is clamped to -1. The 16-bit case does the same with -32768.
          v = a.normalized ? std::max(s / 127.f, -1.f) : float(s);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t u;
          std::memcpy(&u, p, 2);
          v = a.normalized ? u / 65535.f : float(u);
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
          int16_t s;
          std::memcpy(&s, p, 2);
          v = a.normalized ? std::max(s / 32767.f, -1.f) : float(s);
          break;
        }
        default: Refuse(what + " has components of an unsupported kind");
      }
      // Stops NaN and infinities at the source, so later comparisons, normalisation and transforms
      // in Builder work on finite input.
      if (!std::isfinite(v)) Refuse(what + " holds a value that is not a number");
      out[i * std::size_t(n) + std::size_t(c)] = v;
    });
    return out;
  }

  /// Integer elements (indices, joints).
  std::vector<uint32_t> Integers(int index, int n, const std::string& what) const {
    const auto& a = Accessor(index, what);
    if (ComponentCount(a.type) != n) Refuse(what + " has the wrong element type");
    std::vector<uint32_t> out(a.count * std::size_t(n), 0);
    Visit(a, what, [&](std::size_t i, int c, const unsigned char* p) {
      uint32_t v = 0;
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *p; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t u;
          std::memcpy(&u, p, 2);
          v = u;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&v, p, 4); break;
        default: Refuse(what + " must hold unsigned integers");
      }
      out[i * std::size_t(n) + std::size_t(c)] = v;
    });
    return out;
  }

 private:
  template <class F>
  void Visit(const tinygltf::Accessor& a, const std::string& what, F&& each) const {
    if (a.sparse.isSparse) Refuse(what + " is a sparse accessor, which is not supported");
    const int n = ComponentCount(a.type);
    const std::size_t size = ComponentSize(a.componentType);
    if (n == 0 || size == 0) Refuse(what + " has an unsupported element type");
    if (a.bufferView < 0) return;  // all zeros
    if (std::size_t(a.bufferView) >= m_.bufferViews.size()) Refuse(what + " names a missing buffer view");
    const auto& view = m_.bufferViews[std::size_t(a.bufferView)];
    if (view.buffer < 0 || std::size_t(view.buffer) >= m_.buffers.size()) Refuse(what + " names a missing buffer");
    const auto& data = m_.buffers[std::size_t(view.buffer)].data;
    const std::size_t element = size * std::size_t(n);
    // A stride of 0 means tightly packed elements. Three floats per element then step by 12 bytes;
    // with a stride of 16 the extra 4 bytes are skipped.
    const std::size_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element) Refuse(what + " has a stride shorter than its elements");
    // Returning here also keeps count - 1 below from wrapping around for an empty accessor.
    if (a.count == 0) return;
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride. Three elements of 12 bytes at
    // stride 16 need 2 * 16 + 12 = 44 bytes, so a 44-byte view is enough.
    const std::size_t need = a.byteOffset + (a.count - 1) * stride + element;
    if (need > view.byteLength || view.byteOffset + view.byteLength > data.size() || start < view.byteOffset)
      Refuse(what + " reaches past the end of its buffer");
    for (std::size_t i = 0; i < a.count; ++i) {
      const unsigned char* p = data.data() + start + i * stride;
      for (int c = 0; c < n; ++c) each(i, c, p + std::size_t(c) * size);
    }
  }
  const tinygltf::Model& m_;
};

// ---------------------------------------------------------------- building

std::string Unique(std::string name, const std::string& fallback, std::size_t index, std::set<std::string>& used) {
  if (name.empty()) name = fallback + std::to_string(index);
  // Part names become resource paths: keep them one path segment.
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\\', '_');
  if (name == "." || name == "..") name = fallback + std::to_string(index);
  std::string candidate = name;
  // Numbering starts at 2: two parts called "Wood" become "Wood" and "Wood_2". The loop goes on
  // while a file's own "Wood_2" already takes the candidate.
  for (int k = 2; used.count(candidate); ++k) candidate = name + "_" + std::to_string(k);
  used.insert(candidate);
  return candidate;
}

// Builds the engine objects in dependency order. Finished assets are moved into out_, which owns
// them, while the member tables keep plain pointers, mostly by glTF index, for later steps to look
// up. The model and the output are held by reference and must outlive the builder.
class Builder {
 public:
  Builder(const tinygltf::Model& m, const std::string& name, GltfModel& out) : m_(m), r_(m), name_(name), out_(out) {}

  // The order matters: materials look up textures_, meshes made within BuildNodes look up
  // materials_, and animation channels need objects_ and the finished hierarchy for their paths.
  // The limits come first, before anything is allocated for the result.
  void Build() {
    CheckLimits();
    BuildTextures();
    BuildMaterials();
    BuildNodes();
    BuildAnimations();
  }

 private:
  // Adds up the counts the accessors declare, without reading their data. Primitives that share a
  // vertex list each add it again, so two primitives over 1000 shared vertices count as 2000 here
  // although MeshFor stores 1000.
  void CheckLimits() {
    if (m_.nodes.size() > GltfLimits::kMaxNodes)
      Refuse(std::to_string(m_.nodes.size()) + " nodes, over the limit of " + std::to_string(GltfLimits::kMaxNodes));
    std::size_t vertices = 0, indices = 0, keys = 0;
    for (const auto& mesh : m_.meshes)
      for (const auto& p : mesh.primitives) {
        auto it = p.attributes.find("POSITION");
        if (it != p.attributes.end()) vertices += r_.Accessor(it->second, "a primitive's positions").count;
        if (p.indices >= 0) indices += r_.Accessor(p.indices, "a primitive's indices").count;
      }
    if (vertices > GltfLimits::kMaxVertices)
      Refuse(std::to_string(vertices) + " vertices, over the limit of " + std::to_string(GltfLimits::kMaxVertices));
    if (indices > GltfLimits::kMaxIndices)
      Refuse(std::to_string(indices) + " indices, over the limit of " + std::to_string(GltfLimits::kMaxIndices));
    for (std::size_t s = 0; s < m_.skins.size(); ++s)
      if (m_.skins[s].joints.size() > GltfLimits::kMaxJoints)
        Refuse("skin " + std::to_string(s) + " has " + std::to_string(m_.skins[s].joints.size()) +
               " joints, over the limit of " + std::to_string(GltfLimits::kMaxJoints));
    for (const auto& anim : m_.animations)
      for (const auto& sampler : anim.samplers) keys += r_.Accessor(sampler.input, "an animation's times").count;
    if (keys > GltfLimits::kMaxKeys)
      Refuse(std::to_string(keys) + " animation keys, over the limit of " + std::to_string(GltfLimits::kMaxKeys));
  }

  void BuildTextures() {
    std::set<std::string> used;
    // One slot per glTF texture, null where the texture is skipped, so that material references by
    // index still line up. out_.textures holds just the ones that were built and cannot be indexed
    // that way.
    textures_.assign(m_.textures.size(), nullptr);
    for (std::size_t i = 0; i < m_.textures.size(); ++i) {
      const auto& t = m_.textures[i];
      if (t.source < 0 || std::size_t(t.source) >= m_.images.size()) {
        Warn("texture " + std::to_string(i) + " has no image");
        continue;
      }
      const auto& img = m_.images[std::size_t(t.source)];
      if (img.image.empty() || img.component != 4 || img.bits != 8) {
        Warn("texture " + std::to_string(i) + "'s image did not load");
        continue;
      }
      auto tex = std::make_unique<Texture2D>(img.width, img.height);
      // glTF images start at the top row; ours at the bottom (and V is flipped to match).
      auto& px = tex->mutableData();
      const std::size_t row = std::size_t(img.width) * 4;
      for (int y = 0; y < img.height; ++y)
        std::memcpy(px.data() + std::size_t(img.height - 1 - y) * row, img.image.data() + std::size_t(y) * row, row);
      // A texture without a valid sampler, or with modes not handled below, keeps the defaults of
      // Texture2D.
      if (t.sampler >= 0 && std::size_t(t.sampler) < m_.samplers.size()) {
        const auto& s = m_.samplers[std::size_t(t.sampler)];
        if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) tex->SetFilterMode(FilterMode::Point);
        if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) tex->SetWrapMode(TextureWrapMode::Clamp);
        else if (s.wrapS == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT) tex->SetWrapMode(TextureWrapMode::Mirror);
      }
      tex->Apply();
      std::string n = Unique(t.name.empty() ? img.name : t.name, "Texture", i, used);
      tex->SetName(n);
      // The raw pointer is taken before ownership moves to out_. It stays valid, because moving a
      // unique_ptr does not move the object it owns.
      textures_[i] = tex.get();
      out_.textures.push_back({n, std::move(tex)});
    }
  }

  void BuildMaterials() {
    std::set<std::string> used;
    for (std::size_t i = 0; i < m_.materials.size(); ++i) {
      const auto& gm = m_.materials[i];
      const bool unlit = gm.extensions.count("KHR_materials_unlit") != 0;
      const bool blend = gm.alphaMode == "BLEND";
      // Two yes/no questions choose among four shaders; an unlit blended material gets
      // "Transparent", for example. Every alpha mode other than BLEND takes the opaque one of its
      // pair.
      Shader* shader = Shader::Find(unlit ? (blend ? "Transparent" : "Unlit") : (blend ? "Lit/Transparent" : "Lit"));
      auto mat = std::make_unique<Material>(shader);
      const auto& pbr = gm.pbrMetallicRoughness;
      if (pbr.baseColorFactor.size() == 4)
        mat->SetColor(FromLinear(float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                                 float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3])));
      int ti = pbr.baseColorTexture.index;
      // A missing or skipped texture has a null slot, and the material then shows its base colour
      // alone.
      if (ti >= 0 && std::size_t(ti) < textures_.size() && textures_[std::size_t(ti)]) {
        mat->SetMainTexture(textures_[std::size_t(ti)]);
        // Only a warning: the texture is still used, with the first UV set, the only one MeshFor
        // reads.
        if (pbr.baseColorTexture.texCoord != 0) Warn("material " + std::to_string(i) + " samples a second UV set");
      }
      mat->SetFloat("_Metallic", float(pbr.metallicFactor));
      // Smoothness is the complement of glTF roughness: 0.25 becomes 0.75.
      mat->SetFloat("_Glossiness", 1.f - float(pbr.roughnessFactor));
      // A black emissive factor, which is what glTF assumes when none is given, leaves the
      // material's emission colour untouched.
      if (gm.emissiveFactor.size() == 3 && (gm.emissiveFactor[0] > 0 || gm.emissiveFactor[1] > 0 || gm.emissiveFactor[2] > 0))
        mat->SetColor("_EmissionColor", FromLinear(float(gm.emissiveFactor[0]), float(gm.emissiveFactor[1]),
                                                   float(gm.emissiveFactor[2]), 1));
      std::string n = Unique(gm.name, "Material", i, used);
      mat->SetName(n);
      // Every pass pushes exactly one entry, so positions in materials_ equal glTF material
      // indices.
      materials_.push_back(mat.get());
      out_.materials.push_back({n, std::move(mat)});
    }
  }

  // Made on first need and shared by all primitives without a valid material. It goes into
  // out_.materials for ownership but not into materials_, whose positions must stay those of the
  // glTF file.
  Material* DefaultMaterial() {
    if (!default_) {
      auto mat = std::make_unique<Material>(Shader::Find("Lit"));
      mat->SetName("Default");
      default_ = mat.get();
      out_.materials.push_back({"Default", std::move(mat)});
    }
    return default_;
  }

  // One engine mesh per glTF mesh (and per skin, whose bind poses it carries): the primitives
  // become its sub-meshes.
  Mesh* MeshFor(int meshIndex, int skinIndex, std::vector<Material*>& materials) {
    if (meshIndex < 0 || std::size_t(meshIndex) >= m_.meshes.size()) Refuse("a node names a missing mesh");
    auto key = std::make_pair(meshIndex, skinIndex);
    // Nodes that repeat a mesh with the same skin share one engine mesh. The pair is the key
    // because bone weights and bind poses depend on the skin as well.
    if (auto it = meshes_.find(key); it != meshes_.end()) {
      materials = it->second.second;
      return it->second.first;
    }
    const auto& gm = m_.meshes[std::size_t(meshIndex)];
    const std::string what = "mesh " + std::to_string(meshIndex);
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<BoneWeight> weights;
    std::vector<std::vector<int>> submeshes;
    bool anyUv = false, anyColor = false;
    // Primitives that name the same accessors (a model's parts by material over one vertex list)
    // share their vertices: a skinned mesh is posed once per vertex, not once per sub-mesh.
    struct VertexSet {
      // The accessor of each of the six attributes in a fixed order, -1 for an absent one. Two
      // primitives share vertices only if all six agree, so the same positions with different UVs
      // make separate sets.
      std::vector<int> accessors;
      std::size_t base, count;
    };
    std::vector<VertexSet> sets;
    std::vector<bool> madeNormals;  // per vertex: made from the triangles, after every primitive
    for (std::size_t pi = 0; pi < gm.primitives.size(); ++pi) {
      const auto& p = gm.primitives[pi];
      const std::string pw = what + " primitive " + std::to_string(pi);
      if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
          p.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
        Warn(pw + " draws points or lines, which are left out");
        // Skips before anything is pushed, so submeshes and materials stay in step.
        continue;
      }
      auto attr = [&](const char* n) {
        auto it = p.attributes.find(n);
        return it == p.attributes.end() ? -1 : it->second;
      };
      int pos = attr("POSITION");
      if (pos < 0) Refuse(pw + " has no positions");
      std::vector<int> used;
      for (const char* n : {"POSITION", "NORMAL", "TEXCOORD_0", "COLOR_0", "JOINTS_0", "WEIGHTS_0"})
        used.push_back(attr(n));
      auto shared = std::find_if(sets.begin(), sets.end(), [&](const VertexSet& v) { return v.accessors == used; });
      // The first vertex of this primitive in the merged arrays. If an earlier set filled 100
      // vertices, a new one starts at 100 and its index 5 becomes 105.
      const std::size_t base = shared != sets.end() ? shared->base : positions.size();
      std::size_t count = 0;
      if (shared != sets.end()) {
        count = shared->count;
      } else {
        auto ps = r_.Floats(pos, 3, pw + " positions");
        count = ps.size() / 3;
        for (std::size_t i = 0; i < count; ++i)
          positions.push_back(Mirror(Vector3(ps[i * 3], ps[i * 3 + 1], ps[i * 3 + 2])));
        auto fill = [&](int acc, int n, const std::string& name) {
          std::vector<float> v = r_.Floats(acc, n, pw + " " + name);
          // Each attribute must have one element per position, or the parallel arrays would drift
          // apart.
          if (v.size() != count * std::size_t(n)) Refuse(pw + " " + name + " do not match its positions");
          return v;
        };
        if (int a = attr("NORMAL"); a >= 0) {
          auto v = fill(a, 3, "normals");
          for (std::size_t i = 0; i < count; ++i)
            normals.push_back(Mirror(Vector3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2])));
        } else {
          normals.resize(positions.size(), Vector3(0));  // made from the faces once all are read
        }
        if (int a = attr("TEXCOORD_0"); a >= 0) {
          anyUv = true;
          // Fills up to base for earlier primitives that had no UVs, so the new values land on
          // their own vertices. Gaps after the last primitive with UVs are filled once all are
          // read. Colours follow the same scheme with white.
          uvs.resize(base, Vector2(0));
          auto v = fill(a, 2, "UVs");
          // V is measured from the top in glTF and from the bottom here; BuildTextures flips the
          // image rows to agree with this.
          for (std::size_t i = 0; i < count; ++i) uvs.emplace_back(v[i * 2], 1.f - v[i * 2 + 1]);
        }
        if (int a = attr("COLOR_0"); a >= 0) {
          anyColor = true;
          colors.resize(base, Color::white());
          // Colours may have three or four components, so the count is asked from the accessor
          // before reading; RGB gets an alpha of 1.
          int n = ComponentCount(r_.Accessor(a, pw + " colours").type);
          if (n != 3 && n != 4) Refuse(pw + " colours are neither RGB nor RGBA");
          auto v = fill(a, n, "colours");
          for (std::size_t i = 0; i < count; ++i)
            colors.push_back(FromLinear(v[i * n], v[i * n + 1], v[i * n + 2], n == 4 ? v[i * n + 3] : 1.f));
        }
        if (skinIndex >= 0) {
          int j = attr("JOINTS_0"), w = attr("WEIGHTS_0");
          if (j < 0 || w < 0) Refuse(pw + " is skinned but has no joints or weights");
          auto js = r_.Integers(j, 4, pw + " joints");
          auto ws = fill(w, 4, "weights");
          if (js.size() != count * 4) Refuse(pw + " joints do not match its positions");
          const std::size_t joints = m_.skins[std::size_t(skinIndex)].joints.size();
          for (std::size_t i = 0; i < count; ++i) {
            BoneWeight bw;
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
              // An index past the skin's joints is accepted only with no positive weight, as in an
              // unused slot. It is then replaced by 0 below, so a stored bone index stays inside
              // the joint list.
              if (js[i * 4 + k] >= joints && ws[i * 4 + k] > 0) Refuse(pw + " weights a joint the skin does not have");
              sum += std::max(ws[i * 4 + k], 0.f);
            }
            auto idx = [&](int k) { return js[i * 4 + k] < joints ? int(js[i * 4 + k]) : 0; };
            // Scales the weights to a sum of 1, with negative ones counted as 0: (0.5, 0.5, 0.5,
            // 0.5) becomes 0.25 each. If nothing remains, the first slot gets the full weight, so
            // the vertex still follows a bone and the division by zero is avoided.
            auto wt = [&](int k) { return sum > 0 ? std::max(ws[i * 4 + k], 0.f) / sum : (k == 0 ? 1.f : 0.f); };
            bw.boneIndex0 = idx(0), bw.boneIndex1 = idx(1), bw.boneIndex2 = idx(2), bw.boneIndex3 = idx(3);
            bw.weight0 = wt(0), bw.weight1 = wt(1), bw.weight2 = wt(2), bw.weight3 = wt(3);
            weights.push_back(bw);
          }
        }
        // resize sets only the elements it adds, so the flags of earlier vertex sets keep their
        // values.
        madeNormals.resize(positions.size(), attr("NORMAL") < 0);
        sets.push_back({used, base, count});
      }
      std::vector<uint32_t> idx;
      if (p.indices >= 0) {
        idx = r_.Integers(p.indices, 1, pw + " indices");
      } else {
        idx.resize(count);
        for (std::size_t i = 0; i < count; ++i) idx[i] = uint32_t(i);
      }
      for (uint32_t i : idx)
        if (i >= count) Refuse(pw + " has an index past its vertices");
      std::vector<int> tris;
      // Our front faces wind the other way round, so every triangle is turned over.
      auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (a == b || b == c || a == c) return;
        tris.push_back(int(base + a));
        tris.push_back(int(base + c));
        tris.push_back(int(base + b));
      };
      if (p.mode == TINYGLTF_MODE_TRIANGLES) {
        if (idx.size() % 3) Refuse(pw + " has a triangle list that is not in threes");
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) add(idx[i], idx[i + 1], idx[i + 2]);
      } else if (p.mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        // Each step of a strip reverses the winding, so odd triangles swap their first two
        // corners. Indices 0 1 2 3 give (0,1,2) and (2,1,3).
        for (std::size_t i = 0; i + 2 < idx.size(); ++i)
          i % 2 ? add(idx[i + 1], idx[i], idx[i + 2]) : add(idx[i], idx[i + 1], idx[i + 2]);
      } else {
        // All triangles of a fan share the first index: 0 1 2 3 gives (0,1,2) and (0,2,3).
        for (std::size_t i = 1; i + 1 < idx.size(); ++i) add(idx[0], idx[i], idx[i + 1]);
      }
      submeshes.push_back(std::move(tris));
      int mi = p.material;
      materials.push_back(mi >= 0 && std::size_t(mi) < materials_.size() ? materials_[std::size_t(mi)] : DefaultMaterial());
    }
    // Normals the file leaves out come from the faces of every primitive over those vertices.
    for (const auto& tris : submeshes)
      for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const std::size_t a = std::size_t(tris[i]), b = std::size_t(tris[i + 1]), c = std::size_t(tris[i + 2]);
        // Testing one corner is enough, since the corners of a triangle come from the same vertex
        // set and so have the same flag.
        if (!madeNormals[a]) continue;
        // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so
        // larger faces pull the shared normal harder.
        const Vector3 f = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        for (std::size_t k : {a, b, c}) normals[k] += f;
      }
    for (std::size_t i = 0; i < normals.size(); ++i)
      if (madeNormals[i]) normals[i] = vec::Normalize(normals[i]);
    if (anyUv) uvs.resize(positions.size(), Vector2(0));
    if (anyColor) colors.resize(positions.size(), Color::white());
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    if (anyUv) mesh->SetUVs(std::move(uvs));
    if (anyColor) mesh->SetColors(std::move(colors));
    // At least one sub-mesh is declared, even if every primitive was left out.
    mesh->SetSubMeshCount(int(std::max<std::size_t>(submeshes.size(), 1)));
    for (std::size_t s = 0; s < submeshes.size(); ++s) mesh->SetTriangles(std::move(submeshes[s]), int(s));
    if (skinIndex >= 0) {
      mesh->SetBoneWeights(std::move(weights));
      mesh->SetBindposes(Bindposes(skinIndex));
    }
    std::string n = Unique(gm.name, "Mesh", std::size_t(meshIndex), meshNames_);
    mesh->SetName(n);
    Mesh* raw = mesh.get();
    out_.meshes.push_back({n, std::move(mesh)});
    meshes_[key] = {raw, materials};
    return raw;
  }

  // One matrix per joint, in the order of the skin's joint list, which the bone indices and the
  // renderer's bones also follow. Without matrices in the file each joint gets the identity. More
  // matrices than joints are accepted, fewer are refused.
  std::vector<Matrix4x4> Bindposes(int skinIndex) {
    const auto& skin = m_.skins[std::size_t(skinIndex)];
    std::vector<Matrix4x4> out(skin.joints.size(), Matrix4x4(1.f));
    if (skin.inverseBindMatrices >= 0) {
      auto v = r_.Floats(skin.inverseBindMatrices, 16, "skin " + std::to_string(skinIndex) + " bind matrices");
      if (v.size() / 16 < skin.joints.size()) Refuse("skin " + std::to_string(skinIndex) + " has too few bind matrices");
      for (std::size_t j = 0; j < skin.joints.size(); ++j) {
        Matrix4x4 m;
        // Both glTF and glm store matrices column by column, so the 16 floats are copied as they
        // are.
        std::memcpy(&m[0][0], &v[j * 16], sizeof(float) * 16);
        out[j] = Mirror(m);
      }
    }
    return out;
  }

  // Sets position, rotation and scale either from a full matrix or from separate parts. Parts the
  // node does not give keep the defaults of Transform.
  void SetTransform(GameObject* go, const tinygltf::Node& n) {
    Transform* t = go->transform();
    if (n.matrix.size() == 16) {
      Matrix4x4 m;
      for (int i = 0; i < 16; ++i) (&m[0][0])[i] = float(n.matrix[std::size_t(i)]);
      m = Mirror(m);
      Vector3 pos(m[3]);
      Vector3 sx(m[0]), sy(m[1]), sz(m[2]);
      // The length of each of the first three columns is the scale along that axis; dividing it
      // out below leaves the rotation.
      Vector3 scale(glm::length(sx), glm::length(sy), glm::length(sz));
      // Lengths are never negative, so a mirroring shows only in the determinant, and X takes the
      // sign. A scale of (1, -1, 1) comes out as (-1, 1, 1) with a half turn about Z, which is the
      // same transform. Without this the remaining matrix would not be a rotation, and quat_cast
      // needs one.
      if (glm::determinant(glm::mat3(m)) < 0) scale.x = -scale.x;
      // A zero scale is divided as 1, which leaves a zero column instead of NaN.
      glm::mat3 rot(sx / (scale.x != 0 ? scale.x : 1), sy / (scale.y != 0 ? scale.y : 1), sz / (scale.z != 0 ? scale.z : 1));
      t->SetLocalPosition(pos);
      t->SetLocalRotation(glm::normalize(glm::quat_cast(rot)));
      t->SetLocalScale(scale);
      return;
    }
    if (n.translation.size() == 3)
      t->SetLocalPosition(Mirror(Vector3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2]))));
    // The file stores x, y, z, w, while the quaternion constructor takes w first.
    if (n.rotation.size() == 4)
      t->SetLocalRotation(glm::normalize(Mirror(Quaternion(float(n.rotation[3]), float(n.rotation[0]),
                                                           float(n.rotation[1]), float(n.rotation[2])))));
    // Scale is not mirrored, because negating X on both sides of a diagonal matrix cancels out.
    if (n.scale.size() == 3) t->SetLocalScale(Vector3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2])));
  }

  // The objects live in the World, not in the GltfModel, which is why Read has to destroy the root
  // itself when a build is refused.
  GameObject* MakeObject(const std::string& name, Transform* parent) {
    GameObject* go = World::Get().CreateObject(name, "", kAssetScene, false);
    if (parent) go->transform()->SetParent(parent, false);
    return go;
  }

  // `depth` counts the nodes above; the hierarchy's own walks (world poses, destruction) recurse
  // along it, so a chain of thousands is refused.
  void BuildNode(int index, Transform* parent, int depth = 0) {
    if (index < 0 || std::size_t(index) >= m_.nodes.size()) Refuse("a node names a missing child");
    // The slot is filled before the children are visited, so this also ends cycles: if node 0 has
    // child 1 and node 1 has child 0, the second visit to 0 finds its slot taken.
    if (objects_[std::size_t(index)]) Refuse("node " + std::to_string(index) + " has two parents or is its own ancestor");
    if (depth >= GltfLimits::kMaxDepth)
      Refuse("node " + std::to_string(index) + " lies deeper than the limit of " + std::to_string(GltfLimits::kMaxDepth) +
             " levels");
    const auto& n = m_.nodes[std::size_t(index)];
    GameObject* go = MakeObject(n.name.empty() ? "Node" + std::to_string(index) : n.name, parent);
    objects_[std::size_t(index)] = go;
    // Set as soon as the object exists, so a refusal further down leaves Read a root to destroy.
    // Under a group root it is already set and stays.
    if (!out_.root) out_.root = go;
    SetTransform(go, n);
    for (int c : n.children) BuildNode(c, go->transform(), depth + 1);
  }

  // Works in two passes: first the whole hierarchy, then meshes and skins. A skin may name joints
  // anywhere in the scene, so all their objects have to exist before bones are connected.
  void BuildNodes() {
    objects_.assign(m_.nodes.size(), nullptr);
    // A file that names no default scene gets its first one.
    int sceneIndex = m_.defaultScene >= 0 ? m_.defaultScene : 0;
    std::vector<int> roots;
    if (std::size_t(sceneIndex) < m_.scenes.size()) {
      roots = m_.scenes[std::size_t(sceneIndex)].nodes;
    } else {
      // No scene: every node without a parent is a root.
      std::vector<bool> child(m_.nodes.size(), false);
      for (const auto& n : m_.nodes)
        for (int c : n.children)
          if (c >= 0 && std::size_t(c) < child.size()) child[std::size_t(c)] = true;
      for (std::size_t i = 0; i < m_.nodes.size(); ++i)
        if (!child[i]) roots.push_back(int(i));
    }
    // Also reached without a scene if the nodes form only cycles, since every node is then
    // somebody's child.
    if (roots.empty()) Refuse("the model has no nodes to show");
    // One root node is the template's root; several hang under one named after the model.
    if (roots.size() == 1) {
      BuildNode(roots[0], nullptr);
    } else {
      out_.root = MakeObject(name_, nullptr);
      for (int r : roots) BuildNode(r, out_.root->transform());
    }
    for (std::size_t i = 0; i < m_.nodes.size(); ++i) {
      const auto& n = m_.nodes[i];
      GameObject* go = objects_[i];
      // An empty slot is a node outside the chosen scene; its mesh is not built on its account.
      if (!go || n.mesh < 0) continue;
      int skin = n.skin;
      // Has to precede MeshFor, which indexes the skins without a check of its own.
      if (skin >= 0 && std::size_t(skin) >= m_.skins.size()) Refuse("node " + std::to_string(i) + " names a missing skin");
      std::vector<Material*> mats;
      Mesh* mesh = MeshFor(n.mesh, skin, mats);
      if (skin < 0) {
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterials(mats);
        continue;
      }
      auto* sk = go->AddComponent<SkinnedMeshRenderer>();
      sk->SetSharedMesh(mesh);
      sk->SetSharedMaterials(mats);
      const auto& gs = m_.skins[std::size_t(skin)];
      std::vector<Ref<Transform>> bones;
      // Keeps the joint order, because bone indices and bind poses refer to positions in this
      // list. A joint outside the scene has no object and cannot be left out without shifting the
      // others.
      for (int j : gs.joints) {
        if (j < 0 || std::size_t(j) >= objects_.size() || !objects_[std::size_t(j)])
          Refuse("skin " + std::to_string(skin) + " names a joint outside the scene");
        bones.emplace_back(objects_[std::size_t(j)]->transform());
      }
      sk->SetBones(std::move(bones));
      if (gs.skeleton >= 0 && std::size_t(gs.skeleton) < objects_.size() && objects_[std::size_t(gs.skeleton)])
        sk->SetRootBone(objects_[std::size_t(gs.skeleton)]->transform());
      else if (!gs.joints.empty())
        sk->SetRootBone(objects_[std::size_t(gs.joints[0])]->transform());
    }
  }

  // Walks up to the model's root and joins the names with "/", leaving the root out: Hips below
  // the root with child Spine gives "Hips/Spine". The root itself gives an empty path.
  std::string PathFromRoot(GameObject* go) const {
    std::string p;
    for (Transform* t = go->transform(); t && t->gameObject() != out_.root; t = t->parent())
      p = p.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + p;
    return p;
  }

  // Makes one clip per glTF animation, with one track per usable channel. Needs objects_ filled
  // and out_.root set, both done by BuildNodes.
  void BuildAnimations() {
    std::set<std::string> used;
    for (std::size_t ai = 0; ai < m_.animations.size(); ++ai) {
      const auto& ga = m_.animations[ai];
      const std::string what = "animation " + std::to_string(ai);
      auto clip = std::make_unique<AnimationClip>();
      for (std::size_t ci = 0; ci < ga.channels.size(); ++ci) {
        const auto& ch = ga.channels[ci];
        const std::string cw = what + " channel " + std::to_string(ci);
        if (ch.target_path == "weights") {
          Warn(cw + " animates morph weights, which are left out");
          continue;
        }
        if (ch.target_node < 0 || std::size_t(ch.target_node) >= objects_.size()) Refuse(cw + " names a missing node");
        GameObject* go = objects_[std::size_t(ch.target_node)];
        if (!go) continue;  // a node of another scene
        if (ch.sampler < 0 || std::size_t(ch.sampler) >= ga.samplers.size()) Refuse(cw + " names a missing sampler");
        const auto& s = ga.samplers[std::size_t(ch.sampler)];
        AnimationClip::TransformTrack tr;
        tr.path = PathFromRoot(go);
        int n = 3;
        if (ch.target_path == "translation") tr.property = AnimationClip::TransformTrack::Property::Position;
        else if (ch.target_path == "rotation") tr.property = AnimationClip::TransformTrack::Property::Rotation, n = 4;
        else if (ch.target_path == "scale") tr.property = AnimationClip::TransformTrack::Property::Scale;
        else Refuse(cw + " animates '" + ch.target_path + "'");
        if (s.interpolation == "STEP") tr.interpolation = AnimationClip::Interpolation::Step;
        else if (s.interpolation == "CUBICSPLINE") tr.interpolation = AnimationClip::Interpolation::CubicSpline;
        tr.times = r_.Floats(s.input, 1, cw + " times");
        // Equal neighbouring times are allowed; only a step back is refused. With the order known,
        // testing the first time for a negative value covers all of them.
        for (std::size_t k = 1; k < tr.times.size(); ++k)
          if (tr.times[k] < tr.times[k - 1]) Refuse(cw + " has times that go backwards");
        if (!tr.times.empty() && tr.times.front() < 0) Refuse(cw + " has a negative time");
        auto v = r_.Floats(s.output, n, cw + " values");
        // A cubic key has three values: incoming tangent, value, outgoing tangent. Two cubic
        // translation keys therefore need 2 * 3 * 3 = 18 floats, against 6 for the other modes.
        const std::size_t per = tr.interpolation == AnimationClip::Interpolation::CubicSpline ? 3 : 1;
        if (v.size() != tr.times.size() * per * std::size_t(n)) Refuse(cw + " has values that do not match its times");
        for (std::size_t k = 0; k * std::size_t(n) < v.size(); ++k) {
          const float* f = &v[k * std::size_t(n)];
          if (n == 4) {
            // The mirror only changes signs, so it holds for tangents as well as for values.
            // Rotations are not normalised here, since a tangent has no unit length to restore.
            Quaternion q = Mirror(Quaternion(f[3], f[0], f[1], f[2]));
            tr.values.emplace_back(q.x, q.y, q.z, q.w);
          } else {
            Vector3 p(f[0], f[1], f[2]);
            // Scale tracks skip the mirror, as node scales do in SetTransform.
            if (tr.property == AnimationClip::TransformTrack::Property::Position) p = Mirror(p);
            tr.values.emplace_back(p, 0.f);
          }
        }
        clip->AddTransformTrack(std::move(tr));
      }
      std::string n = Unique(ga.name, "Clip", ai, used);
      clip->SetName(n);
      out_.clips.push_back({n, std::move(clip)});
    }
    // A model that moves carries an animator; its controller is set where the model is used.
    if (!out_.clips.empty() && !out_.root->GetComponent<Animator>()) out_.root->AddComponent<Animator>();
  }

  void Warn(std::string w) { out_.warnings.push_back(std::move(w)); }

  const tinygltf::Model& m_;
  Reader r_;
  std::string name_;
  GltfModel& out_;
  // Indexed by glTF texture; null where none was built. The objects belong to out_.textures.
  std::vector<Texture2D*> textures_;
  std::vector<Material*> materials_;
  Material* default_ = nullptr;
  // Finished meshes by mesh and skin index, each with its sub-mesh materials for the next node
  // that uses the pair.
  std::map<std::pair<int, int>, std::pair<Mesh*, std::vector<Material*>>> meshes_;
  // A member rather than a local set as for the other parts, because meshes are made one at a time
  // over many calls to MeshFor.
  std::set<std::string> meshNames_;
  // Indexed by glTF node; null for nodes outside the chosen scene. The animation and skin steps
  // use that to tell them apart.
  std::vector<GameObject*> objects_;
};

}  // namespace

namespace {
// The JSON of a model: the whole text, or a .glb's first chunk (as far as the bytes reach; the
// reader refuses a chunk that does not fit).
std::string_view JsonOf(const std::vector<uint8_t>& bytes, bool binary) {
  const char* text = reinterpret_cast<const char*>(bytes.data());
  if (!binary) return {text, bytes.size()};
  // A .glb has a 12-byte header and then the first chunk's length at byte 12, its type at 16 and
  // its content from 20. Anything shorter has no JSON to measure.
  if (bytes.size() < 20) return {};
  uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, 4);  // little-endian, as the machines the game runs on
  return {text + 20, std::min<std::size_t>(length, bytes.size() - 20)};
}

// Shared by both entry points: `name` opens error messages, while rootName names the group object
// of a model with several roots. The result is false with `error` set and `out` emptied, or true
// with `out` filled.
bool Read(const std::vector<uint8_t>& bytes, const std::string& name, const std::string& rootName,
          const std::string& baseDir, GltfModel& out, std::string& error) {
  out = GltfModel();
  if (bytes.size() > GltfLimits::kMaxFileBytes) {
    error = name + ": larger than the limit of " + std::to_string(GltfLimits::kMaxFileBytes >> 20) + " MiB";
    return false;
  }
  tinygltf::TinyGLTF loader;
  FileAccess access{baseDir};
  // tinygltf gets a plain pointer to access, which therefore has to live until loading is over.
  loader.SetFsCallbacks({&FileExists, &ExpandFilePath, &ReadWholeFile, &WriteWholeFile, &access});
  loader.SetImageLoader(&LoadImage, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  // The content decides between binary and text by its first four bytes, so the file's extension
  // plays no part.
  bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  // The reader walks extras and extensions recursively: a deep document would exhaust the stack.
  if (JsonDepth(JsonOf(bytes, binary)) > std::size_t(kMaxJsonDepth)) {
    error = name + ": not a glTF 2.0 model: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  bool ok = false;
  try {
    ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), unsigned(bytes.size()), baseDir)
                : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                             unsigned(bytes.size()), baseDir);
  } catch (const std::exception& e) {
    err = e.what();
  }
  if (!ok) {
    while (!err.empty() && err.back() == '\n') err.pop_back();
    error = name + ": not a glTF 2.0 model" + (err.empty() ? std::string() : ": " + err);
    return false;
  }
  try {
    Builder(model, rootName, out).Build();
  } catch (const Refused& r) {
    // Goes before `out` is reset: the root pointer is needed here, and the objects may still refer
    // to meshes and materials that `out` owns.
    if (out.root) World::Get().DestroyImmediate(out.root);
    out = GltfModel();
    error = name + ": " + r.what;
    return false;
  }
  return true;
}
}  // namespace

// For bytes already in memory. The name serves both for messages and for a group root, and baseDir
// is where external buffers and images may be found.
bool ReadGltf(const std::vector<uint8_t>& bytes, const std::string& name, const std::string& baseDir, GltfModel& out,
              std::string& error) {
  return Read(bytes, name, name, baseDir, out, error);
}

bool ReadGltfFile(const std::string& file, GltfModel& out, std::string& error) {
  std::error_code ec;
  // The size is asked before reading, so an oversized file is turned down without being loaded.
  // Read tests again for callers that bring their own bytes.
  auto size = fs::file_size(file, ec);
  if (ec) {
    error = file + ": cannot be read";
    return false;
  }
  if (size > GltfLimits::kMaxFileBytes) {
    error = file + ": larger than the limit of " + std::to_string(GltfLimits::kMaxFileBytes >> 20) + " MiB";
    return false;
  }
  auto text = files::ReadFile(file);
  if (!text) {
    error = file + ": cannot be read";
    return false;
  }
  std::vector<uint8_t> bytes(text->begin(), text->end());
  // For models/tree.glb the messages use the full path, a group root is called "tree", and
  // external files are looked for in models.
  return Read(bytes, file, fs::path(file).stem().string(), fs::path(file).parent_path().string(), out, error);
}

}  // namespace engine

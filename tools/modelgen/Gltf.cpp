/*
 * Holds a model as flat lists and writes it out as a binary glTF file. The Add methods append to a
 * list and return the new index, and those indices are the references used throughout the output,
 * so nothing may be reordered. Glb walks the lists, sending vertex, index, skin and animation data
 * through Writer, which packs the bytes into one buffer and records where each piece lies.
 * Geometry, nodes, skin and clips are all mirrored in X on the way out; mirroring only some of
 * them would tear the figure apart.
 */
#include "tools/modelgen/Gltf.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace modelgen {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kFloat = 5126, kUShort = 5123, kUInt = 5125;
constexpr int kArrayBuffer = 34962, kElementBuffer = 34963;

float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Keeps the written numbers short and identical from run to run.
double Tidy(float v) {
  // Rounds to six decimals. Mirroring X turns 0 into -0, which compares equal to 0, so the next
  // line writes it without the sign.
  double d = std::round(double(v) * 1e6) / 1e6;
  return d == 0 ? 0.0 : d;
}

// Collects the file's single binary buffer with the views and accessors that describe it. Each
// method returns the index by which the JSON refers to the new entry.
class Writer {
 public:
  Json accessors = Json::array(), views = Json::array();
  std::vector<uint8_t> bin;

  // Pads before noting the offset, so each view starts on a multiple of 4: after 6 bytes of
  // indices the next one starts at 8. The padding is not counted in any byteLength. A target of 0
  // is left out, as for animation data and matrices.
  int Add(const void* data, std::size_t bytes, int target) {
    while (bin.size() % 4) bin.push_back(0);
    Json v = {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}};
    if (target) v["target"] = target;
    const auto* p = static_cast<const uint8_t*>(data);
    bin.insert(bin.end(), p, p + bytes);
    views.push_back(v);
    return int(views.size() - 1);
  }

  // Here n is the number of components per element, so 6 floats with n = 3 make a count of 2. glTF
  // requires bounds on positions and on key times, which is why those callers ask for them.
  int Floats(const std::vector<float>& f, int n, const char* type, int target, bool bounds) {
    int view = Add(f.data(), f.size() * sizeof(float), target);
    Json a = {{"bufferView", view}, {"componentType", kFloat}, {"count", f.size() / std::size_t(n)}, {"type", type}};
    if (bounds && !f.empty()) {
      Json mn = Json::array(), mx = Json::array();
      for (int c = 0; c < n; ++c) {
        float lo = f[std::size_t(c)], hi = lo;
        for (std::size_t i = std::size_t(c); i < f.size(); i += std::size_t(n)) lo = std::min(lo, f[i]), hi = std::max(hi, f[i]);
        // Bounds skip Tidy so that they match the stored floats exactly.
        mn.push_back(lo);
        mx.push_back(hi);
      }
      a["min"] = mn;
      a["max"] = mx;
    }
    accessors.push_back(a);
    return int(accessors.size() - 1);
  }

  int Indices(const std::vector<uint32_t>& idx, std::size_t vertexCount) {
    int view;
    int type;
    // At most 65535 vertices means a highest index of 65534, so narrowing loses nothing and 65535,
    // which glTF reserves, is never used.
    if (vertexCount < 65536) {
      std::vector<uint16_t> s(idx.begin(), idx.end());
      view = Add(s.data(), s.size() * 2, kElementBuffer);
      type = kUShort;
    } else {
      view = Add(idx.data(), idx.size() * 4, kElementBuffer);
      type = kUInt;
    }
    accessors.push_back({{"bufferView", view}, {"componentType", type}, {"count", idx.size()}, {"type", "SCALAR"}});
    return int(accessors.size() - 1);
  }

  // The values index the skin's joint list, not the nodes.
  int Joints(const std::vector<glm::u16vec4>& j) {
    std::vector<uint16_t> flat;
    for (auto& v : j) flat.insert(flat.end(), {v.x, v.y, v.z, v.w});
    int view = Add(flat.data(), flat.size() * 2, kArrayBuffer);
    accessors.push_back({{"bufferView", view}, {"componentType", kUShort}, {"count", j.size()}, {"type", "VEC4"}});
    return int(accessors.size() - 1);
  }
};

// The game's frame to glTF's: mirror X.
vec3 M(const vec3& v) { return {-v.x, v.y, v.z}; }
// Mirroring X keeps turns about X and reverses those about Y and Z: a turn of 90 degrees about Y
// becomes -90.
quat M(const quat& q) { return quat(q.w, q.x, -q.y, -q.z); }
mat4 M(const mat4& m) {
  // The mirror is its own inverse, so applying it on both sides expresses the same transform in
  // the mirrored frame.
  const mat4 s = glm::scale(mat4(1.f), vec3(-1, 1, 1));
  return s * m * s;
}

Json Vec(const vec3& v) { return Json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }

}  // namespace

int Model::AddMaterial(Material m) {
  materials_.push_back(std::move(m));
  return int(materials_.size() - 1);
}

int Model::AddNode(std::string name, int parent, const vec3& position, const quat& rotation, const vec3& scale) {
  Node n;
  n.name = std::move(name);
  n.parent = parent;
  n.position = position;
  n.rotation = rotation;
  n.scale = scale;
  nodes_.push_back(std::move(n));
  return int(nodes_.size() - 1);
}

int Model::AddMesh(int node, Mesh mesh, std::string name) {
  nodes_[std::size_t(node)].mesh = int(meshes_.size());
  // Read before the mesh is moved away on the next line. A mesh with joint data marks its node as
  // skinned.
  nodes_[std::size_t(node)].skinned = !mesh.joints.empty();
  meshes_.emplace_back(name.empty() ? nodes_[std::size_t(node)].name : std::move(name), std::move(mesh));
  return int(meshes_.size() - 1);
}

std::size_t Model::triangleCount() const {
  std::size_t n = 0;
  for (auto& m : meshes_) n += m.second.triangleCount();
  return n;
}

// Climbs from the node to its root, putting each ancestor's transform on the left. The parent
// chain must end in a negative index, or the loop would not stop.
mat4 Model::World(int node) const {
  mat4 m(1.f);
  for (int i = node; i >= 0; i = nodes_[std::size_t(i)].parent) {
    const Node& n = nodes_[std::size_t(i)];
    m = glm::translate(mat4(1.f), n.position) * glm::mat4_cast(n.rotation) * glm::scale(mat4(1.f), n.scale) * m;
  }
  return m;
}

// Builds each section first, since meshes, skins and clips add to the buffer, and only then writes
// the buffer's own tables and the two chunks.
std::vector<uint8_t> Model::Glb() const {
  Writer w;
  Json doc;
  doc["asset"] = {{"version", "2.0"}, {"generator", "longshot modelgen"}};
  doc["scene"] = 0;

  Json mats = Json::array();
  bool anyUnlit = false;
  for (const Material& m : materials_) {
    Json j;
    j["name"] = m.name;
    j["pbrMetallicRoughness"] = {
        {"baseColorFactor", Json::array({Tidy(ToLinear(m.color.r)), Tidy(ToLinear(m.color.g)), Tidy(ToLinear(m.color.b)), Tidy(m.color.a)})},
        {"metallicFactor", Tidy(m.metallic)},
        {"roughnessFactor", Tidy(m.roughness)}};
    if (m.emissive != vec3(0))
      j["emissiveFactor"] = Json::array({Tidy(ToLinear(m.emissive.r)), Tidy(ToLinear(m.emissive.g)), Tidy(ToLinear(m.emissive.b))});
    if (m.blend) j["alphaMode"] = "BLEND";
    if (m.unlit) {
      j["extensions"] = {{"KHR_materials_unlit", Json::object()}};
      anyUnlit = true;
    }
    mats.push_back(j);
  }
  // glTF requires every extension in use to be listed at the top level.
  if (anyUnlit) doc["extensionsUsed"] = Json::array({"KHR_materials_unlit"});

  Json meshes = Json::array();
  for (const auto& [name, mesh] : meshes_) {
    std::vector<float> pos, nrm, uv, wts;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
      // Each position needs a normal at the same index; texture coordinates may run short and are
      // filled with zero.
      vec3 p = M(mesh.positions[i]), n = M(mesh.normals[i]);
      pos.insert(pos.end(), {p.x, p.y, p.z});
      nrm.insert(nrm.end(), {n.x, n.y, n.z});
      vec2 t = i < mesh.uvs.size() ? mesh.uvs[i] : vec2(0);
      // glTF counts v from the top of the image, so it is flipped.
      uv.insert(uv.end(), {t.x, 1.f - t.y});
    }
    Json attrs;
    attrs["POSITION"] = w.Floats(pos, 3, "VEC3", kArrayBuffer, true);
    attrs["NORMAL"] = w.Floats(nrm, 3, "VEC3", kArrayBuffer, false);
    attrs["TEXCOORD_0"] = w.Floats(uv, 2, "VEC2", kArrayBuffer, false);
    if (!mesh.colors.empty()) {
      std::vector<float> col;
      for (const vec4& c : mesh.colors) col.insert(col.end(), {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a});
      attrs["COLOR_0"] = w.Floats(col, 4, "VEC4", kArrayBuffer, false);
    }
    if (!mesh.joints.empty()) {
      attrs["JOINTS_0"] = w.Joints(mesh.joints);
      for (auto& v : mesh.weights) wts.insert(wts.end(), {v.x, v.y, v.z, v.w});
      attrs["WEIGHTS_0"] = w.Floats(wts, 4, "VEC4", kArrayBuffer, false);
    }
    Json prims = Json::array();
    // The parts share one set of vertex accessors and differ only in indices and material. Empty
    // parts are skipped because glTF allows no empty accessor.
    for (std::size_t p = 0; p < mesh.parts.size(); ++p) {
      if (mesh.parts[p].empty()) continue;
      // Mirroring turns the winding over; turn it back so fronts stay fronts.
      std::vector<uint32_t> idx = mesh.parts[p];
      for (std::size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
      prims.push_back({{"attributes", attrs}, {"indices", w.Indices(idx, mesh.positions.size())}, {"material", mesh.materials[p]}});
    }
    meshes.push_back({{"name", name}, {"primitives", prims}});
  }

  Json nodes = Json::array(), roots = Json::array();
  // Nodes are written in list order, so mesh, joint and channel references stay valid as they are.
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    Json j;
    j["name"] = n.name;
    Json children = Json::array();
    // The model stores parents while glTF wants children, so each node scans the whole list for
    // its own.
    for (std::size_t c = 0; c < nodes_.size(); ++c)
      if (nodes_[c].parent == int(i)) children.push_back(c);
    if (!children.empty()) j["children"] = children;
    if (n.position != vec3(0)) j["translation"] = Vec(M(n.position));
    quat r = M(n.rotation);
    // A w this close to 1 is a turn below about 0.05 degrees and is left out, as identity is the
    // default.
    if (std::abs(r.w - 1.f) > 1e-7f) j["rotation"] = Json::array({Tidy(r.x), Tidy(r.y), Tidy(r.z), Tidy(r.w)});
    // Scale is not mirrored: scaling along the axes is the same in both frames.
    if (n.scale != vec3(1)) j["scale"] = Vec(n.scale);
    if (n.mesh >= 0) j["mesh"] = n.mesh;
    if (n.skinned && !joints_.empty()) j["skin"] = 0;
    nodes.push_back(j);
    if (n.parent < 0) roots.push_back(i);
  }

  Json skins = Json::array();
  if (!joints_.empty()) {
    std::vector<float> ibm;
    for (int j : joints_) {
      // Takes a model-space vertex into the joint's bind frame, so the bind pose leaves it in
      // place. For hips at height 1 this moves it down by 1.
      mat4 inv = M(glm::inverse(World(j)));
      const float* f = &inv[0][0];
      for (int k = 0; k < 16; ++k) ibm.push_back(float(Tidy(f[k])));
    }
    // The first joint is named as the skeleton's root, so it has to be an ancestor of the others.
    skins.push_back({{"inverseBindMatrices", w.Floats(ibm, 16, "MAT4", 0, false)}, {"skeleton", joints_.front()}, {"joints", joints_}});
  }

  Json anims = Json::array();
  for (const Clip& c : clips_) {
    Json channels = Json::array(), samplers = Json::array();
    for (const Channel& ch : c.channels) {
      int n = ch.property == Channel::Property::Rotation ? 4 : 3;
      std::vector<float> out;
      for (const vec4& v : ch.values) {
        if (ch.property == Channel::Property::Rotation) {
          // Values hold x, y, z, w, but the constructor takes w first.
          quat q = M(quat(v.w, v.x, v.y, v.z));
          out.insert(out.end(), {q.x, q.y, q.z, q.w});
        } else if (ch.property == Channel::Property::Translation) {
          vec3 p = M(vec3(v));
          out.insert(out.end(), {p.x, p.y, p.z});
        } else {
          out.insert(out.end(), {v.x, v.y, v.z});
        }
      }
      int input = w.Floats(ch.times, 1, "SCALAR", 0, true);
      int output = w.Floats(out, n, n == 4 ? "VEC4" : "VEC3", 0, false);
      samplers.push_back({{"input", input}, {"interpolation", "LINEAR"}, {"output", output}});
      const char* path = ch.property == Channel::Property::Rotation ? "rotation"
                         : ch.property == Channel::Property::Translation ? "translation"
                                                                         : "scale";
      // Each channel has its own sampler, the one just pushed.
      channels.push_back({{"sampler", samplers.size() - 1}, {"target", {{"node", ch.node}, {"path", path}}}});
    }
    anims.push_back({{"name", c.name}, {"channels", channels}, {"samplers", samplers}});
  }

  doc["scenes"] = Json::array({{{"nodes", roots}}});
  doc["nodes"] = nodes;
  // glTF does not allow empty arrays, so empty sections are left out.
  if (!meshes.empty()) doc["meshes"] = meshes;
  if (!mats.empty()) doc["materials"] = mats;
  if (!skins.empty()) doc["skins"] = skins;
  if (!anims.empty()) doc["animations"] = anims;
  while (w.bin.size() % 4) w.bin.push_back(0);
  // Copied only now, because every section above may still add entries.
  doc["accessors"] = w.accessors;
  doc["bufferViews"] = w.views;
  doc["buffers"] = Json::array({{{"byteLength", w.bin.size()}}});

  // Both chunks must be a multiple of 4 long: the text is padded with spaces, which JSON ignores,
  // and the buffer with zeros.
  std::string text = doc.dump();
  while (text.size() % 4) text.push_back(' ');
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    // Writes the low byte first, as the format demands on any host.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  u32(2);
  // The total counts the 12-byte header and 8 bytes ahead of each chunk: 100 bytes of text and 40
  // of data give 168.
  u32(uint32_t(12 + 8 + text.size() + 8 + w.bin.size()));
  u32(uint32_t(text.size()));
  u32(0x4E4F534Au);  // JSON
  out.insert(out.end(), text.begin(), text.end());
  u32(uint32_t(w.bin.size()));
  u32(0x004E4942u);  // BIN
  out.insert(out.end(), w.bin.begin(), w.bin.end());
  return out;
}

}  // namespace modelgen

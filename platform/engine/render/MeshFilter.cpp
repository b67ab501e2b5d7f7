/*
 * Tracks which mesh an object draws and, on demand, a private copy of it. shared_ is what readers
 * see and instance_ owns the copy; once a copy exists, both point to the same mesh. Loading goes
 * from ReadReference into SetSharedMesh, while cloning the component either copies the private
 * mesh or shares the assigned one.
 */
#include "platform/engine/render/MeshFilter.h"

#include "platform/engine/Reflection.h"

namespace engine {

MeshFilter::MeshFilter() = default;
MeshFilter::~MeshFilter() = default;

void MeshFilter::SetSharedMesh(Mesh* mesh) {
  // Assigning the filter's own copy back to it must change nothing; going on would destroy the
  // mesh that shared_ had just been given.
  if (instance_ && mesh == instance_.get()) return;
  shared_ = mesh;
  instance_.reset();
}

Mesh* MeshFilter::mesh() {
  if (instance_) return instance_.get();
  if (!shared_) {
    instance_ = std::make_unique<Mesh>();
  } else {
    instance_ = shared_->Clone();
  }
  // Repointing shared_ makes sharedMesh(), and so the renderer, see the edits.
  shared_ = instance_.get();
  return instance_.get();
}

Mesh* MeshFilter::ReadReference(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_object() && j.contains("primitive")) {
    static const std::pair<const char*, PrimitiveType> names[] = {
        {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule}, {"Cylinder", PrimitiveType::Cylinder},
        {"Cube", PrimitiveType::Cube},     {"Plane", PrimitiveType::Plane},     {"Quad", PrimitiveType::Quad},
        {"Cone", PrimitiveType::Cone},     {"Disc", PrimitiveType::Disc}};
    std::string name = j["primitive"].is_string() ? j["primitive"].get<std::string>() : "";
    for (auto& [n, type] : names)
      if (name == n) return Mesh::Primitive(type);
    ctx.Fail("unknown primitive '" + name + "'");
  }
  if (j.is_null()) return nullptr;
  Ref<Mesh> m;
  FieldCodec<Ref<Mesh>>::Read(m, j, ctx);
  return m.get();
}

ENGINE_REGISTER_COMPONENT(MeshFilter, [](auto& t) {
  t.template Base<Component>().Custom(
      "mesh", [](MeshFilter& f, const nlohmann::json& j, LoadContext& ctx) { f.SetSharedMesh(MeshFilter::ReadReference(j, ctx)); },
      [](MeshFilter& d, const MeshFilter& s, CloneContext&) {
        // A copy of an edited mesh keeps the edits in a copy of its own.
        if (s.instance_) {
          d.instance_ = s.instance_->Clone();
          d.shared_ = d.instance_.get();
        } else {
          d.SetSharedMesh(s.shared_.get());
        }
      });
});

}  // namespace engine

#pragma once
// Holds the mesh a renderer on the same object draws. Reading mesh() makes a private copy first,
// so edits through it never reach other users of the shared mesh.
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

class LoadContext;

class MeshFilter : public Component {
 public:
  MeshFilter();
  ~MeshFilter() override;

  /// The mesh as assigned, shared with every other user.
  Mesh* sharedMesh() const { return shared_.get(); }
  void SetSharedMesh(Mesh* mesh);
  /// This filter's own copy of the mesh (made on first call) for editing.
  Mesh* mesh();
  /// Assigns a mesh as this filter's own (no copy is made).
  void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }
  /// Reads a mesh reference of a resource file: a mesh path or {"primitive": "Cube"}.
  static Mesh* ReadReference(const nlohmann::json& j, LoadContext& ctx);
  /// True once mesh() made the private copy.
  bool hasInstance() const { return instance_ != nullptr; }

  // Serialised: the shared mesh (a resource path or {"primitive": "Cube"}), and an owned copy.
  Ref<Mesh> shared_;
  std::unique_ptr<Mesh> instance_;
};

}  // namespace engine

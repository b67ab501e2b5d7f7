#pragma once
// Skinned figures: a skeleton of joints, body parts bound to them, and clips of joint rotations.
#include <string>
#include <utility>
#include <vector>

#include "tools/modelgen/Gltf.h"

namespace modelgen {

/// Builds a skinned model: joints placed at bind positions (model space), body parts bound to
/// joints, clips keyed in Euler degrees per joint.
class Rig {
 public:
  explicit Rig(std::string rootName);
  Model& model() { return model_; }
  /// A joint at `position` (model space) under `parent` ("" for the skeleton root).
  int Joint(const std::string& name, const std::string& parent, const vec3& position);
  /// A part placed by `place` in model space, moving wholly with `joint`.
  void Part(const std::string& joint, const Mesh& mesh, const mat4& place);
  /// A part whose vertices blend between two joints along a segment, for soft bends (a spine).
  void BlendPart(const std::string& jointA, const std::string& jointB, const Mesh& mesh, const mat4& place,
                 const vec3& from, const vec3& to);
  struct Key {
    float time;
    vec3 euler;
  };
  struct Move {
    std::string joint;
    std::vector<Key> keys;
  };
  struct Slide {
    std::string joint;
    std::vector<std::pair<float, vec3>> keys;  // local positions
  };
  /// Adds a clip of joint rotations (and position keys, for a joint that moves).
  void AddClip(const std::string& name, const std::vector<Move>& moves, const std::vector<Slide>& slides = {});
  /// The body's parts so far.
  Mesh& body() { return body_; }
  /// Makes the skinned mesh and the skin; call once, after every part.
  void Finish();

 private:
  int Find(const std::string& joint) const;
  Model model_;
  int root_;
  std::vector<std::string> names_;
  std::vector<int> nodes_;
  Mesh body_;
};

/// A person about 1.8 tall standing on the origin, facing +Z: "Idle", "Hit", "Fall" (to the
/// back, holding the last frame), "Clap", "Cheer" and "Kiss".
Model Humanoid(const std::string& name, const vec4& shirt, const vec4& trousers, const vec4& skin, const vec4& hair);
/// A deer-like animal about 1.5 tall and 1.6 long on the origin, facing +Z: "Idle", "Hit", "Fall".
Model Quadruped(const std::string& name, const vec4& fur, const vec4& belly);

}  // namespace modelgen

#pragma once
// Keyframed values over time for an object and its children: transform position, rotation (Euler)
// and scale per axis, active flags, material colours and floats, registered component fields;
// plus events that call bound methods on the animated object. The file format is in
// docs/resources-3d.md.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Curve.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

class GameObject;
class LoadContext;

/// A method called when playback passes `time`, on every component of the animated object that
/// has it bound.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  BindingArgument argument;
};

class AnimationClip : public Object {
 public:
  enum class Target { LocalPosition, LocalEulerAngles, LocalScale, Active, MaterialColor, MaterialFloat, Field };
  /// How a sampled track goes from key to key (the three of glTF channels).
  enum class Interpolation { Linear, Step, CubicSpline };
  /// A whole transform property sampled at key times, as models carry them: positions and scales
  /// as vectors, rotations as quaternions (x, y, z, w), slerped.
  struct TransformTrack {
    enum class Property { Position, Rotation, Scale };
    std::string path;
    Property property = Property::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;
    /// One value per time; for cubic splines three (in-tangent, value, out-tangent).
    std::vector<Vector4> values;
  };
  /// One animated value: a curve of numbers, or of colours (`colors` non-empty).
  struct Track {
    std::string path;       // child path from the animated object ("" for itself)
    Target target = Target::Field;
    int axis = 0;           // x, y, z for transform targets
    std::string component;  // registered type for Field targets
    std::string property;   // field or material property name
    AnimationCurve curve;
    std::vector<std::pair<float, Color>> colors;
    mutable int fieldKind = -1;  // how a Field target took its value (found on first use)
  };

  AnimationClip();
  ~AnimationClip() override;
  /// Reads a clip; fails through `ctx` on a bad description.
  static std::unique_ptr<AnimationClip> Read(const nlohmann::json& j, LoadContext& ctx);

  /// Seconds; the last key or event unless the file gives it.
  float length() const { return length_; }
  bool isLooping() const { return loop_; }
  void SetLooping(bool on) { loop_ = on; }
  const std::vector<Track>& tracks() const { return tracks_; }
  const std::vector<AnimationEvent>& events() const { return events_; }
  void AddEvent(AnimationEvent e);
  const std::vector<TransformTrack>& transformTracks() const { return transformTracks_; }
  /// Adds a sampled track (times ascending); the clip grows to its last key.
  void AddTransformTrack(TransformTrack track);
  void SetLength(float seconds) { length_ = seconds; }

  /// Applies every track at `time` to `root` and its children.
  void SampleAnimation(GameObject* root, float time) const;
  /// Calls the events with from <= time < to (to inclusive when `includeEnd`) on `root`.
  void FireEvents(GameObject* root, float from, float to, bool includeEnd) const;

 private:
  float length_ = 0;
  bool loop_ = false;
  std::vector<Track> tracks_;
  std::vector<TransformTrack> transformTracks_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine

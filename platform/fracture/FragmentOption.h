#pragma once
// Marks a piece of a shattered object (pieces never break what they hit), and keeps the push it got.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace fracture {

class FragmentOption : public engine::Component {
 public:
  /// The impulse the blast gave this piece (world space).
  engine::Vector3 impulse{0, 0, 0};
  /// Size of the piece in its object's local space.
  engine::Vector3 size{0, 0, 0};
};

}  // namespace fracture

#pragma once
namespace tween {

/// How a rotation tween reaches its end angles.
enum class RotateMode {
  Fast,           // the shortest way to the end rotation
  FastBeyond360,  // Euler angles interpolated as given, so 360 is a full turn
};

}  // namespace tween

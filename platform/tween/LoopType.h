#pragma once
// How a looping tween starts its next round.
namespace tween {

enum class LoopType {
  Restart,      // jump back to the start value
  Yoyo,         // run back to the start value, then forward again
  Incremental,  // carry on from the end value by the same change
};

}  // namespace tween

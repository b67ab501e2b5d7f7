#pragma once
// The motion of one lucky-draw disc, frame by frame: it speeds up to 400 degrees a second, spins
// for 4 s, then seeks its target slot, overshoots by 10 degrees, bounces and settles on it. The
// disc turns towards smaller angles; slot i sits at 45 * i degrees.
//
// The seek measures the angle turned since it began and stops on the first frame at least 5
// degrees past the target, so every slot (slot 0 counted as 360) stops within one turn of the
// seek at any frame rate; a window test on the instantaneous angle can be jumped over at low
// frame rates.
#include <vector>

class LuckDrawSpin {
 public:
  enum class Phase { Idle, Spinning, Seeking, Snapping, Settled };

  static constexpr float kStartSpeed = 50, kMaxSpeed = 400, kSmoothTime = 0.5f, kRotateTime = 4;
  static constexpr float kPastTarget = 5, kOvershoot = 10, kBounceTime = 0.3f, kTweenTime = 0.1f;

  /// The winning slot for r (1-based) over the first eight weights: the first whose running total
  /// reaches r; slot 0 when none does.
  static int PickSlot(const std::vector<int>& weights, int r);
  /// The highest r a draw may use for these weights: sum - 1, at least 1 (r runs from 1).
  static int MaxR(const std::vector<int>& weights);
  /// The disc angle that shows `slot`.
  static float TargetAngle(int slot);

  /// Starts a draw onto `slot` from the current angle.
  void Begin(int slot);
  /// Advances one frame; true on the frame the disc settles on the target.
  bool Step(float dt);
  /// Puts the disc at rest at `degrees` (a draw under way is dropped).
  void Reset(float degrees);

  Phase phase() const { return phase_; }
  /// The disc's z angle, 0 to 360.
  float angle() const { return angle_; }
  float target() const { return target_; }
  /// Degrees turned since the seek began (for the stop bound).
  float seekTurned() const { return seekTurned_; }
  float speed() const { return speed_; }

 private:
  void Rotate(float degrees);

  Phase phase_ = Phase::Idle;
  float angle_ = 0, target_ = 0, speed_ = kStartSpeed, velocity_ = 1;
  float clock_ = 0, seekTurned_ = 0, seekDistance_ = 0, snapFrom_ = 0;
};

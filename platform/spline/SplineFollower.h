#pragma once
// Walks its object along a spline path at a set speed. Round code pauses followers while a shot is
// in flight, resumes them after, and stops one for good when its walker is shot.
#include "platform/engine/Component.h"

namespace spline {

class SplinePath;

enum class WrapMode {
  Clamp,     // stops at the end
  Loop,      // starts again at the beginning
  PingPong,  // turns back at each end
};

class SplineFollower : public engine::Component {
 public:
  ~SplineFollower() override;

  engine::Ref<SplinePath> spline;
  /// Units per second of scaled time.
  float followSpeed = 1;
  WrapMode wrapMode = WrapMode::Clamp;
  /// Where the walk starts, as a fraction of the path.
  float startPercent = 0;
  /// Walks from the start; false waits for nothing (a still follower placed on its path).
  bool follow = true;
  /// Turns the object to face along the path.
  bool faceDirection = false;

  /// Holds still for `seconds` of scaled time (a later call replaces the hold).
  void Pause(float seconds);
  /// Ends a hold now.
  void Resume();
  /// Stops for good: neither a hold's end nor Resume moves it again.
  void Stop();
  bool isPaused() const { return pauseLeft_ > 0; }
  bool isStopped() const { return stopped_; }
  /// Distance walked along the path.
  float distance() const { return distance_; }
  float percent() const;
  void SetPercent(float percent);

  /// One step of the walk (the frame's follower pass calls this).
  void Step(float dt);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Place();
  float distance_ = 0;
  float direction_ = 1;
  float pauseLeft_ = 0;
  bool stopped_ = false;
  bool placed_ = false;
  bool listed_ = false;
};

}  // namespace spline

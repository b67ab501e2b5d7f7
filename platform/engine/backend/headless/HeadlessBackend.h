#pragma once
// No window, no sound: frames run on a virtual clock (or paced on the real one for a live run).
#include "platform/engine/Engine.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  /// `realTime`: pace frames on the wall clock instead of advancing a fixed length per frame.
  explicit HeadlessBackend(bool realTime = false) : realTime_(realTime) {}
  double Now() override;
  void WaitUntil(double seconds) override;
  bool headless() const override { return true; }
  bool virtualClock() const override { return !realTime_; }

 private:
  bool realTime_;
};

}  // namespace engine

#pragma once
// Child keys for Push(): 8 characters of creation time then 12 random ones, in an alphabet whose
// text order is its value order, so keys sort in creation order (also within one millisecond).
#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace cloud {

class PushIdGenerator {
 public:
  PushIdGenerator();
  std::string Next(int64_t nowMs);

 private:
  int64_t lastTime_ = -1;
  std::array<int, 12> lastRandom_{};
  std::mt19937_64 random_;
};

}  // namespace cloud

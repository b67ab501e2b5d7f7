#include "platform/cloud/PushIdGenerator.h"

namespace cloud {
namespace {
constexpr char kAlphabet[] = "-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
}

PushIdGenerator::PushIdGenerator() : random_(std::random_device{}()) {}

std::string PushIdGenerator::Next(int64_t nowMs) {
  bool sameTime = nowMs <= lastTime_;
  if (sameTime) {
    nowMs = lastTime_;  // never go back, so keys keep creation order if the clock does
    int i = 11;
    while (i >= 0 && lastRandom_[std::size_t(i)] == 63) lastRandom_[std::size_t(i--)] = 0;
    if (i >= 0) ++lastRandom_[std::size_t(i)];
  } else {
    std::uniform_int_distribution<int> digit(0, 63);
    for (auto& r : lastRandom_) r = digit(random_);
    // Leave room to count up within one millisecond.
    lastRandom_[0] &= 31;
  }
  lastTime_ = nowMs;
  std::string id(20, '-');
  int64_t t = nowMs;
  for (int i = 7; i >= 0; --i) {
    id[std::size_t(i)] = kAlphabet[t % 64];
    t /= 64;
  }
  for (std::size_t i = 0; i < 12; ++i) id[8 + i] = kAlphabet[lastRandom_[i]];
  return id;
}

}  // namespace cloud

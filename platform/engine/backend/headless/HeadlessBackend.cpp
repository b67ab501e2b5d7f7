/*
 * Counts real seconds on a steady clock from the first Now() call, and sleeps until a moment given
 * on that same scale.
 */
#include "platform/engine/backend/headless/HeadlessBackend.h"

#include <chrono>
#include <thread>

namespace engine {

double HeadlessBackend::Now() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

void HeadlessBackend::WaitUntil(double seconds) {
  double wait = seconds - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine

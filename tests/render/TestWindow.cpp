#include "tests/render/TestWindow.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Harness.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "tests/render/XvfbDisplay.h"

namespace rendertest {

namespace {
XvfbDisplay& Display() {
  static XvfbDisplay d;
  return d;
}
}  // namespace

bool TestWindow::StartDisplay(std::string& error) { return Display().Start(error); }
void TestWindow::StopDisplay() { Display().Stop(); }

bool TestWindow::Open(std::string& error, int width, int height) {
  Close();
  engine::SdlGlBackend::Options o;
  o.width = width;
  o.height = height;
  o.audio = false;
  auto window = engine::SdlGlBackend::Create(o, error);
  if (!window) return false;
  window_ = window.get();
  engine::Engine::Get().SetBackend(std::move(window));
  return true;
}

void TestWindow::Close() {
  if (!window_) return;
  engine::Engine::Get().SetBackend(nullptr);
  window_ = nullptr;
}

std::string TestWindow::OutputPath(const std::string& file) {
  return (std::filesystem::path(LONGSHOT_BINARY_DIR) / "test-output" / file).string();
}

bool TestWindow::Screenshot(const std::string& file) const {
  if (!window_) return false;
  const std::filesystem::path path = OutputPath(file);
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  return window_->Screenshot(path.string());
}

namespace {
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}
}  // namespace

FrameCost MedianFrame(engine::testing::Harness& h, int frames, int warm) {
  h.Step(warm);
  std::vector<double> wall, cpu;
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    double c0 = CpuMs();
    h.Step(1);
    cpu.push_back(CpuMs() - c0);
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (wall.empty()) return {};
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

}  // namespace rendertest

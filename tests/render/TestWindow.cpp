/*
 * Opens windows on one shared display and measures what drawing in them costs. An opened window is
 * given to the engine, and TestWindow keeps a plain pointer that is valid until Close hands the
 * backend back. StartDisplay has to come before the first Open, since SDL needs a display to
 * connect to. The measuring functions read three clocks around a step or a pass and report
 * medians, so a single slow frame hardly moves the result.
 */
#include "tests/render/TestWindow.h"

#include <time.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Harness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/backend/sdl_gl/GlRenderer.h"
#include "platform/engine/backend/sdl_gl/SceneRenderer.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "platform/engine/backend/sdl_gl/UiRenderer.h"
#include "platform/engine/render/Camera.h"
#include "tests/render/XvfbDisplay.h"

namespace rendertest {

namespace {
// Built on first use and destroyed at program exit, where its destructor stops a server that is
// still running.
XvfbDisplay& Display() {
  static XvfbDisplay d;
  return d;
}
}  // namespace

bool TestWindow::StartDisplay(std::string& error) { return Display().Start(error); }
void TestWindow::StopDisplay() { Display().Stop(); }

bool TestWindow::Open(std::string& error, int width, int height) {
  // Opening again first drops the window that is already open.
  Close();
  engine::SdlGlBackend::Options o;
  o.width = width;
  o.height = height;
  o.audio = false;
  auto window = engine::SdlGlBackend::Create(o, error);
  if (!window) return false;
  // The pointer is taken before the move, which leaves `window` empty.
  window_ = window.get();
  engine::Engine::Get().SetBackend(std::move(window));
  return true;
}

void TestWindow::Close() {
  // Without this check, closing a window that was never opened would take away a backend set by
  // someone else.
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
  // With an error_code the call does not throw. A folder that could not be made is not reported
  // here; the result comes from the screenshot itself.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  return window_->Screenshot(path.string());
}

namespace {
double ClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}
double CpuMs() { return ClockMs(CLOCK_PROCESS_CPUTIME_ID); }
double MainMs() { return ClockMs(CLOCK_THREAD_CPUTIME_ID); }

// Takes a copy, so sorting leaves the caller's samples in order. An even count gives the upper of
// the two middle values: {1, 2, 3, 4} gives 3. No samples give 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
}  // namespace

FrameCost MedianFrame(engine::testing::Harness& h, int frames, int warm) {
  h.Step(warm);
  std::vector<double> wall, cpu, main;
  for (int i = 0; i < frames; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    // The clocks are read back in the reverse order below, so the thread's interval lies inside
    // the process's, and that inside the wall clock's.
    double c0 = CpuMs(), m0 = MainMs();
    h.Step(1);
    main.push_back(MainMs() - m0);
    cpu.push_back(CpuMs() - c0);
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return {Median(wall), Median(cpu), Median(main)};
}

void PrintPassCosts(engine::SdlGlBackend& window, const char* label, int frames) {
  if (!std::getenv("LONGSHOT_BENCH_PASSES")) return;
  engine::gl::GlRenderer& r = window.renderer();
  const int w = window.pixelWidth(), h = window.pixelHeight();
  // Keeps the passes in the order they were first drawn; the maps would list them by name.
  std::vector<std::string> names;
  std::map<std::string, std::vector<double>> wall, cpu, main, pixels, triangles;
  unsigned queries[2];
  glGenQueries(2, queries);
  auto timed = [&](const std::string& name, auto&& draw) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // Finishes earlier drawing before the clocks start, so that it is not charged to this pass.
    glFinish();
    auto t0 = std::chrono::steady_clock::now();
    double c0 = CpuMs(), m0 = MainMs();
    // GL allows one active query for each target, so these two can run together, but `draw` must
    // not begin another of either kind.
    glBeginQuery(GL_SAMPLES_PASSED, queries[0]);
    glBeginQuery(GL_PRIMITIVES_GENERATED, queries[1]);
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glEndQuery(GL_SAMPLES_PASSED);
    glFinish();  // the main thread sleeps while it waits: its time stays its own work
    main[name].push_back(MainMs() - m0);
    cpu[name].push_back(CpuMs() - c0);
    GLuint64 n = 0;
    glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &n);
    pixels[name].push_back(double(n) / 1e6);
    glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &n);
    triangles[name].push_back(double(n) / 1e3);
    // The wall time is read last and so includes fetching both query results, which the two
    // processor times leave out.
    wall[name].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  };
  for (int f = 0; f < frames; ++f) {
    const bool covered = r.ui().FindCover(w, h);
    int i = 0;
    for (engine::Camera* c : engine::Camera::allCameras()) {
      // When the canvases cover the window, cameras drawing to it are skipped, but those with a
      // target texture are still drawn.
      if (covered && !c->targetTexture()) continue;
      // The number in front keeps cameras with equal names apart. It counts drawn cameras only, so
      // skipped ones leave no gaps.
      std::string name = std::to_string(i++) + " " + (c->gameObject() ? c->gameObject()->name() : "?");
      timed(name, [&] { r.scene().RenderCamera(*c, w, h); });
    }
    timed("canvases", [&] { r.ui().Render(w, h); });
  }
  for (const std::string& n : names)
    std::printf("%s pass %-28s %6.2f ms, %6.2f ms of processor time, %6.2f ms main thread, %5.2f M pixels, %6.1f k "
                "primitives\n",
                label, n.c_str(), Median(wall[n]), Median(cpu[n]), Median(main[n]), Median(pixels[n]),
                Median(triangles[n]));
  glDeleteQueries(2, queries);
}

long CameraPassPrimitives(engine::SdlGlBackend& window, engine::Camera& camera) {
  unsigned query = 0;
  glGenQueries(1, &query);
  // No other query for generated primitives may be active here. Reading the result below waits
  // until the GPU has finished the pass.
  glBeginQuery(GL_PRIMITIVES_GENERATED, query);
  window.renderer().scene().RenderCamera(camera, window.pixelWidth(), window.pixelHeight());
  glEndQuery(GL_PRIMITIVES_GENERATED);
  GLuint64 n = 0;
  glGetQueryObjectui64v(query, GL_QUERY_RESULT, &n);
  glDeleteQueries(1, &query);
  return long(n);
}

}  // namespace rendertest

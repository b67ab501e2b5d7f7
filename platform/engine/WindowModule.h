#pragma once
// The desktop window (SDL2, OpenGL, the mixer) lives in a module of its own, longshot-sdl_gl.so
// beside the program, loaded the first time a window opens; a headless run never maps it, nor
// any of the libraries it needs. See docs/startup.md.
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace engine {

/// What the desktop window is opened with.
struct WindowOptions {
  int width = 450;
  int height = 800;
  /// Writes a PNG of the window after frame `screenshotFrame` when set.
  std::string screenshotFile;
  long screenshotFrame = 0;
  std::string title = "Longshot";
  /// Plays sound through SDL2_mixer when a device opens (silent otherwise).
  bool audio = true;
};

class WindowModule {
 public:
  /// The module's file name, and the symbol it opens windows with.
  static constexpr const char* kFileName = "longshot-sdl_gl.so";
  static constexpr const char* kEntry = "longshot_open_window";

  /// Loads the module (once; it stays loaded) and opens a window. nullptr and `error` when the
  /// module is missing or broken, or when no window can open (no display, no GL 3.3).
  static std::unique_ptr<Backend> OpenWindow(const WindowOptions& options, std::string& error);
  /// Where the module is looked for: the folder of the running program (never the current folder
  /// nor the library search path). Empty when the program's own path cannot be read.
  static std::string Path();
  /// True once the module has been loaded into this process.
  static bool loaded();
};

}  // namespace engine

/// The module's entry: opens a window, or returns nullptr and sets `error`. Ownership passes to
/// the caller.
extern "C" engine::Backend* longshot_open_window(const engine::WindowOptions* options, std::string* error);

#pragma once
// The screen as the game reads it: its size in pixels and whether it may sleep.
namespace engine {

class Screen {
 public:
  /// Width and height of the screen (the window's drawable area) in pixels.
  static int width();
  static int height();
  /// Dots per inch (96 on the desktop).
  static float dpi();
  /// The game keeps the screen awake during play: recorded, and the window holds off the screen
  /// saver while it is on (applied again when a window opens).
  static void SetNeverSleep(bool on);
  static bool neverSleep();
  /// Asks for a drawable size (and full screen or not): recorded, and applied to the window when
  /// there is one; the screen size follows once the window has changed.
  static void SetResolution(int width, int height, bool fullscreen);
  struct Resolution {
    int width = 0, height = 0;
    bool fullscreen = false;
  };
  /// The last SetResolution request (zero sizes when none).
  static Resolution requestedResolution();
  /// Applies what was asked for to a backend that has just been installed.
  static void ApplyTo(class Backend& backend);
};

}  // namespace engine

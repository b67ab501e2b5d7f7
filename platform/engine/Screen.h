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
  /// The game keeps the screen awake during play; the desktop records the wish.
  static void SetNeverSleep(bool on);
  static bool neverSleep();
};

}  // namespace engine

#pragma once
// Toolkit helpers: a clock text and a layer setter.
#include <string>

namespace engine {
class GameObject;
}

class Tav_Tools {
 public:
  /// Mode 1: seconds only; 2: minutes:seconds; otherwise hours:minutes:seconds; two digits at least.
  static std::string TimeString(int seconds, int mode = 3);
  /// Sets the layer on the object and, when asked, on all its descendants; layers above 31 are ignored.
  static void SetLayer(engine::GameObject* go, int layer, bool includeChildren = true);
};

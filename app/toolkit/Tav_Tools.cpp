/*
 * Formats seconds as clock text and sets a layer down an object tree.
 */
#include "app/toolkit/Tav_Tools.h"

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

// 3725 seconds give "05" in mode 1, "62:05" in mode 2 and "01:02:05" otherwise.
std::string Tav_Tools::TimeString(int seconds, int mode) {
  int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  if (mode == 1) return fmt::format("{:02}", seconds % 60);
  if (mode == 2) return fmt::format("{:02}:{:02}", seconds / 60, s);
  return fmt::format("{:02}:{:02}:{:02}", h, m, s);
}

void Tav_Tools::SetLayer(engine::GameObject* go, int layer, bool includeChildren) {
  // A null object or a layer outside 0 to 31 changes nothing.
  if (!go || layer < 0 || layer > 31) return;
  go->SetLayer(layer);
  if (!includeChildren) return;
  for (engine::Transform* c : go->transform()->children()) SetLayer(c->gameObject(), layer, true);
}

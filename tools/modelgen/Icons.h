#pragma once
// Pictures of the game's models, drawn at build time: the inventory's item icons (a weapon with
// the scope that comes with it, a cartridge standing up, a scope from the side) and the shop's
// pack pictures (piles of coins and gems, the two props), which the reward pop-up shows too. A small software renderer draws the
// same meshes the 3D preview shows, orthographically, lit by a key and a fill light, anti-aliased,
// with a soft dark outline so each reads on any background.
#include <functional>
#include <string>
#include <vector>

#include "tools/modelgen/Gltf.h"

namespace modelgen {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the top, straight alpha
};

/// A model placed in the picture's scene; `flat` shades every triangle with its own normal (cut
/// gems).
struct Placed {
  const Model* model = nullptr;
  mat4 at{1.f};
  bool flat = false;
};

/// Draws the parts seen along +Z after turning the scene by `turn` (applied last to first:
/// yaw about Y, then pitch about X, then a tilt about Z in the picture's plane), scaled to fit
/// `width` x `height` less `margin` pixels on each side; with `extent` above 0 the picture's width
/// spans that many units instead, so a series of pictures shares one scale.
Picture Render(const std::vector<Placed>& parts, const vec3& turnDegrees, int width, int height, int margin,
               float extent = 0);
/// The PNG bytes of a picture.
std::vector<uint8_t> Png(const Picture& picture);

struct IconEntry {
  std::string path;  // e.g. "Package/PackageItem/ItemIcon/WeaponIcon3"
  std::function<Picture()> make;
};
/// Every picture, by resource path (".png" added).
std::vector<IconEntry> Icons();

}  // namespace modelgen

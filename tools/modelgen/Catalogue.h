#pragma once
// Every model the game ships, by resource path (under the generated resources, ".glb" added).
#include <functional>
#include <string>
#include <vector>

#include "tools/modelgen/Gltf.h"

namespace modelgen {

struct Entry {
  std::string path;  // e.g. "Models/Weapon/Weapon3"
  std::function<Model()> make;
};

std::vector<Entry> Catalogue();

}  // namespace modelgen

#pragma once
// Reading template and scene files into hierarchies kept outside any scene.
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// Builds the objects of a template (one top object) or a scene (a list under "objects") from a JSON
/// file (comments allowed). The objects are assets: no hooks run until they are instantiated.
/// Throws LoadError naming the file and the place on any unknown type, field or reference.
std::vector<GameObject*> LoadObjectFile(const std::string& file, bool isScene);

/// Same, from text already read (tests, generated content); `file` names it in messages.
std::vector<GameObject*> LoadObjectText(const std::string& text, const std::string& file, bool isScene);

}  // namespace engine

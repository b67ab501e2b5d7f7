#pragma once
// Reading template and scene files into hierarchies kept outside any scene.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
class LoadContext;

/// What a scene file carries beside its objects, read with the file. The reader gets the key's value
/// (null when the scene has none) and returns what to do each time the scene loads.
using SceneSectionReader = std::function<std::function<void()>(const nlohmann::json*, LoadContext&)>;
/// Registers a scene key (libraries do this from static initialisers, e.g. "renderSettings"). Returns true.
bool RegisterSceneSection(std::string key, SceneSectionReader reader);

/// Builds the objects of a template (one top object) or a scene (a list under "objects") from a JSON
/// file (comments allowed). The objects are assets: no hooks run until they are instantiated.
/// Throws LoadError naming the file and the place on any unknown type, field or reference.
/// For a scene, `sceneSetup` receives what its sections want done whenever the scene loads.
std::vector<GameObject*> LoadObjectFile(const std::string& file, bool isScene,
                                        std::vector<std::function<void()>>* sceneSetup = nullptr);

/// Same, from text already read (tests, generated content); `file` names it in messages.
std::vector<GameObject*> LoadObjectText(const std::string& text, const std::string& file, bool isScene,
                                        std::vector<std::function<void()>>* sceneSetup = nullptr);

}  // namespace engine

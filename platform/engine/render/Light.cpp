/*
 * Keeps enabled lights in a shared live list and answers which directional light applies. Enabling
 * appends to the list and disabling removes, so list order is enabling order and decides ties.
 */
#include "platform/engine/render/Light.h"

#include <bit>

#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/LiveList.h"

namespace engine {

// Removing an absent light does nothing, so this is harmless after OnDisable and keeps a dead
// pointer out of the list.
Light::~Light() { LiveList<Light>::Get().Remove(this); }
void Light::OnEnable() { LiveList<Light>::Get().Add(this); }
void Light::OnDisable() { LiveList<Light>::Get().Remove(this); }

Light* Light::main() {
  for (Light* l : LiveList<Light>::Get().items())
    if (l->type() == LightType::Directional) return l;
  return nullptr;
}
std::vector<Light*> Light::allLights() { return LiveList<Light>::Get().items(); }
Light* Light::ForLayer(int layer) {
  Light* best = nullptr;
  // One more than the 32 bits a mask can hold, so even a light for every layer beats having none.
  // With masks of 32, 1 and 1 layers, the second light wins.
  int bestLayers = 33;
  for (Light* l : LiveList<Light>::Get().items()) {
    const unsigned mask = unsigned(l->cullingMask());
    if (l->type() != LightType::Directional || !((mask >> unsigned(layer & 31)) & 1u)) continue;
    const int layers = std::popcount(mask);
    if (layers < bestLayers) best = l, bestLayers = layers;
  }
  return best;
}
Vector3 Light::direction() const { return transform()->forward(); }

ENGINE_REGISTER_ENUM(LightType, {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});
ENGINE_REGISTER_ENUM(LightShadows, {{"None", 0}, {"Hard", 1}, {"Soft", 2}});
ENGINE_REGISTER_COMPONENT(Light, [](auto& t) {
  t.template Base<Component>()
      .Field("lightType", &Light::type_)  // "type" names the component in files
      .Field("color", &Light::color_)
      .Field("intensity", &Light::intensity_)
      .Field("shadows", &Light::shadows_)
      .Field("cullingMask", &Light::cullingMask_);
});

}  // namespace engine

#pragma once
// Gives its sprite renderer one of a set of sprites, picked at random when it starts.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Sprite;
}

class RandomSprite : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Sprite>> sprites;
  void Start() override;
};

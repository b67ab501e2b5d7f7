#pragma once
// Greys a whole widget tree and restores the look it had.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Material;
namespace ui {
class Graphic;
class Text;
}  // namespace ui
}  // namespace engine

class GUI_Materials : public engine::Component {
 public:
  struct ColorInfo {
    engine::Color defulColor;
    engine::Ref<engine::ui::Text> graphic;
  };
  bool isGray = false;
  std::vector<engine::Ref<engine::ui::Graphic>> images;
  std::vector<ColorInfo> colorInfos;
  engine::Ref<engine::Material> buttonDefulMaterial;
  engine::Ref<engine::Material> buttonGrayMaterial;

  void SetGrayShader();
  void CancelGrayShader();

  void Awake() override;
};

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
class Shadow;
class Text;
}  // namespace ui
}  // namespace engine

class GUI_Materials : public engine::Component {
 public:
  /// A text's colour or a shadow effect's colour, as it was before greying.
  struct ColorInfo {
    engine::Color defulColor;
    engine::Ref<engine::ui::Text> graphic;
    engine::Ref<engine::ui::Shadow> shadow;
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

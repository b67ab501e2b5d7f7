#include "platform/engine/ui/Outline.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/ui/VertexHelper.h"

namespace engine::ui {

void Outline::ModifyMesh(VertexHelper& mesh) {
  if (!isActiveAndEnabled()) return;
  // Each pass copies the original, which sits after the copies made so far.
  const int count = mesh.currentVertCount();
  const float x = effectDistance.x, y = effectDistance.y;
  for (Vector2 d : {Vector2(x, y), Vector2(x, -y), Vector2(-x, y), Vector2(-x, -y)}) {
    const int start = mesh.currentVertCount() - count;
    ApplyShadow(mesh, start, start + count, d.x, d.y);
  }
}

ENGINE_REGISTER_COMPONENT(Outline, [](auto& t) { t.template Base<Shadow>(); });

}  // namespace engine::ui

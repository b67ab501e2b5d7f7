#pragma once
// A range target: a ring target scoring by the band a hit falls in (drawn by its procedural ring
// mesh), or a solid ("mesh") target with a fixed score. Hits leave a hole, play a sound and a hit
// effect; some targets vanish when hit, and puncture targets let the bullet through.
#include <vector>

#include "app/toolkit/Tav_AudioManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/PersistentEvent.h"

namespace engine {
class Material;
}
class RoundTargetRenderer;

enum class ShootingTargetType { Ring = 0, Mesh = 1 };

class ShootingTarget : public engine::Component {
 public:
  struct RingData {
    engine::Color color = engine::Color::white();
    engine::Color fontColor = engine::Color::black();
    /// The band's score.
    int ring = 1;
    /// Its number is drawn.
    bool showRing = true;
  };

  engine::PersistentEvent m_onHit;
  ShootingTargetType targetType = ShootingTargetType::Ring;
  /// Bands from the centre out.
  std::vector<RingData> ringDatas;
  float targetRadius = 1;
  /// The score of a mesh target.
  int score = 0;
  bool isHitDestroy = false;
  bool isPuncture = false;
  Tav_AudioSetting destroyAudio, hitAudio;
  engine::Ref<engine::GameObject> bulletHoles;
  engine::Ref<engine::GameObject> m_hitEffect;
  engine::Ref<RoundTargetRenderer> m_roundTargetRenderer;
  /// Fraction of a full turn the bands are drawn over.
  float roundValue = 1;
  /// Segments per circle.
  int sampling = 36;
  float fontSize = 1;
  engine::Ref<engine::Material> roundMaterial;

  int ringCount() const { return int(ringDatas.size()); }
  /// Width of one band.
  float ringWidth() const;
  /// The score of a hit at `point`: a mesh target's score; for a ring target the band's, 0 outside.
  int GetRing(const engine::Vector3& point) const;
  /// A random point inside the first band scoring `ring`; the zero vector when no band does.
  engine::Vector3 GetRingPosition(int ring) const;
  /// A bullet hit at `point`.
  void BulletHit(const engine::Vector3& point);
  /// Band i, or none.
  const RingData* GetRingData(int i) const;
  /// Builds the ring mesh under the child "RoundTargetRenderer" (made when missing).
  void AddRoundTargetRenderer();
  void RemoveTargetRenderer();
  void HighlightRing() {}
  RoundTargetRenderer* roundTargetRenderer() const { return m_roundTargetRenderer.get(); }

  /// Ring targets build their mesh as they come into the scene.
  void Awake() override;
};

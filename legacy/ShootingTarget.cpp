/*
 * Scores hits on a target and plays out their effects. The radius is split evenly among the
 * entries of ringDatas, and GetRing and GetRingPosition use that layout in opposite directions,
 * from a point to a score and from a score to a point. BulletHit computes no score: a caller that
 * needs it asks GetRing, while listeners of m_onHit learn only that a hit took place. The ring
 * drawing lives on a child object that Awake sets up for ring targets.
 */
#include "legacy/ShootingTarget.h"

#include <cmath>

#include "legacy/RangeAudio.h"
#include "legacy/RangeMath.h"
#include "legacy/RoundTargetRenderer.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"

// With no bands the whole radius is returned, which avoids dividing by zero.
float ShootingTarget::ringWidth() const { return ringDatas.empty() ? targetRadius : targetRadius / float(ringDatas.size()); }

int ShootingTarget::GetRing(const engine::Vector3& point) const {
  if (targetType == ShootingTargetType::Mesh) return score;
  if (ringDatas.empty()) return 0;
  // This is the full distance in space, so a point in front of or behind the target's centre plane
  // counts as further out.
  float d = engine::vec::Distance(point, transform()->position());
  float band = std::floor(d / ringWidth());
  // With radius 1 and ten bands, a hit at 0.37 falls in band 3 and one at 1.2 scores 0. The
  // negated test also catches the NaN of a zero radius, and both tests must precede the cast to an
  // index.
  if (!(band >= 0) || band >= float(ringDatas.size())) return 0;
  return ringDatas[std::size_t(band)].ring;
}

// When several bands share a score, the innermost one is used.
engine::Vector3 ShootingTarget::GetRingPosition(int ring) const {
  for (std::size_t i = 0; i < ringDatas.size(); ++i) {
    if (ringDatas[i].ring != ring) continue;
    const float w = ringWidth();
    // For band 2 of width 0.1 this draws from 0.2 to 0.3, and the next step caps it at 0.2999, so
    // GetRing would not count the point to band 3.
    float d = engine::Random::Range(w * float(i), w * float(i) + w);
    // Kept inside the band: the far edge belongs to the next one.
    d = std::min(d, w * float(i) + w * 0.999f);
    return transform()->position() + RangeMath::RandomFlatDirection() * d;
  }
  return {0, 0, 0};
}

void ShootingTarget::BulletHit(const engine::Vector3& point) {
  if (bulletHoles) {
    // As a child of the target the hole moves and disappears with it. Its position and rotation
    // are then set in world space, slightly towards negative z so that it does not lie in the same
    // plane as the hit point.
    engine::GameObject* hole = engine::Instantiate(bulletHoles.get(), transform(), false);
    hole->transform()->SetPosition(point + engine::Vector3{0, 0, -0.002f});
    hole->transform()->SetEulerAngles({0, 0, 0});
    hole->transform()->SetLocalScale({1, 1, 1});
  }
  if (isHitDestroy) {
    // The target is only switched off, not destroyed, so the rest of this method can still use it.
    gameObject()->SetActive(false);
    RangeAudio::Play(destroyAudio);
  } else {
    RangeAudio::Play(hitAudio);
  }
  if (m_hitEffect) {
    // Made without a parent, so the effect stays visible when the target has just been hidden; it
    // is removed after 1.3 seconds.
    engine::GameObject* effect = engine::Instantiate(m_hitEffect.get(), point, engine::quat::Identity());
    engine::Destroy(effect, 1.3f);
  }
  // Raised last, so listeners find a vanishing target already inactive.
  m_onHit.Invoke();
}

// The pointer leads into ringDatas and is good only until that vector changes.
const ShootingTarget::RingData* ShootingTarget::GetRingData(int i) const {
  if (i < 0 || i >= ringCount()) return nullptr;
  return &ringDatas[std::size_t(i)];
}

// Looks first at the stored reference, then among the children, inactive ones included, and only
// then makes a child. Calling it again therefore refreshes the existing renderer and adds no
// second one.
void ShootingTarget::AddRoundTargetRenderer() {
  if (!m_roundTargetRenderer) m_roundTargetRenderer = GetComponentInChildren<RoundTargetRenderer>(true);
  if (!m_roundTargetRenderer) {
    engine::GameObject* child = engine::GameObject::Create("RoundTargetRenderer");
    child->transform()->SetParent(transform(), false);
    child->transform()->SetLocalPosition({0, 0, 0});
    child->transform()->SetLocalEulerAngles({0, 0, 0});
    child->transform()->SetLocalScale({1, 1, 1});
    child->SetLayer(gameObject()->layer());
    // The filter and renderer go on first, so they are already there when RoundTargetRenderer is
    // added.
    child->AddComponent<engine::MeshFilter>();
    child->AddComponent<engine::MeshRenderer>();
    m_roundTargetRenderer = child->AddComponent<RoundTargetRenderer>();
  }
  m_roundTargetRenderer->RestMesh(this);
}

// Immediate destruction means an AddRoundTargetRenderer call straight afterwards cannot find the
// old child.
void ShootingTarget::RemoveTargetRenderer() {
  if (m_roundTargetRenderer) engine::DestroyImmediate(m_roundTargetRenderer->gameObject());
  m_roundTargetRenderer.reset();
}

void ShootingTarget::Awake() {
  if (targetType == ShootingTargetType::Ring && !ringDatas.empty()) AddRoundTargetRenderer();
}

// The numbers must match the enum's values in the header.
ENGINE_REGISTER_ENUM(ShootingTargetType, {{"Ring", 0}, {"Mesh", 1}});

ENGINE_REGISTER_RECORD(ShootingTarget::RingData, [](auto& r) {
  r.Field("color", &ShootingTarget::RingData::color)
      .Field("fontColor", &ShootingTarget::RingData::fontColor)
      .Field("ring", &ShootingTarget::RingData::ring)
      .Field("showRing", &ShootingTarget::RingData::showRing);
});

ENGINE_REGISTER_COMPONENT(ShootingTarget, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("m_onHit", &ShootingTarget::m_onHit)
      .Field("targetType", &ShootingTarget::targetType)
      .Field("ringDatas", &ShootingTarget::ringDatas)
      .Field("targetRadius", &ShootingTarget::targetRadius)
      .Field("score", &ShootingTarget::score)
      .Field("isHitDestroy", &ShootingTarget::isHitDestroy)
      .Field("isPuncture", &ShootingTarget::isPuncture)
      .Field("destroyAudio", &ShootingTarget::destroyAudio)
      .Field("hitAudio", &ShootingTarget::hitAudio)
      .Field("bulletHoles", &ShootingTarget::bulletHoles)
      .Field("m_hitEffect", &ShootingTarget::m_hitEffect)
      .Field("roundValue", &ShootingTarget::roundValue)
      .Field("sampling", &ShootingTarget::sampling)
      .Field("fontSize", &ShootingTarget::fontSize)
      .Field("roundMaterial", &ShootingTarget::roundMaterial);
});

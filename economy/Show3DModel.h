#pragma once
// The 3D item preview: a camera that draws one layer (the preview stage) into a render texture,
// which the window shows in a raw image, with holders for the models of weapons (and scopes),
// bullets and the offer stage. Each model is made once per key and stage and then only switched.
#include <map>
#include <memory>
#include <string>

#include "data/PackageItemInfo.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

class Show3DModel : public engine::Behaviour {
 public:
  /// The layer of the preview stage: its camera draws nothing else, and no other camera draws it.
  static constexpr int kPreviewLayer = 10;

  engine::Ref<engine::Camera> _3dCamera;
  std::shared_ptr<PackageItemInfo> _pacakItemInfo;
  engine::Ref<engine::Transform> _weaponTrans;
  engine::Ref<engine::Transform> _bulletTrans;
  engine::Ref<engine::Transform> _weaponSaleTrans;
  std::map<std::string, engine::Ref<engine::GameObject>> _createdShow3DModel;
  std::map<std::string, engine::Ref<engine::GameObject>> _createdSpecialOfferShow3DModel;
  engine::Ref<engine::GameObject> _show3Dmodel;
  /// Size of the picture the camera draws (set on the template).
  int textureWidth = 768;
  int textureHeight = 512;

  engine::Camera* ModelCamera() const { return _3dCamera.get(); }
  engine::Transform* WeaponTrans() const { return _weaponTrans.get(); }
  engine::Transform* BulletTrans() const { return _bulletTrans.get(); }
  engine::Transform* WeaponSaleTrans() const { return _weaponSaleTrans.get(); }
  /// What the camera draws into; the windows show it.
  engine::RenderTexture* texture() const { return texture_.get(); }

  /// Shows the item on the normal stage, or on the offer stage.
  void UpdateShow3DModelInfo(std::shared_ptr<PackageItemInfo> pif, bool isSpecialOffer);
  /// Hides every model of the normal stage.
  void Clear();

  /// "Weapon3", "SniperScope1": the item kind's name and its id.
  static std::string ModelKey(const PackageItemInfo& pif);
  /// The preview of the scene (made from its resource when there is none), moved under the root
  /// of `windowParent`.
  static Show3DModel* FindOrCreate(engine::Transform* windowParent);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  /// Keeps the camera to the box its shown models cover in its picture (with a few texels to
  /// spare): software GL pays for every texel cleared, and the windows fill only that part.
  void FitCameraToModels();

 private:
  std::unique_ptr<engine::RenderTexture> texture_;
};

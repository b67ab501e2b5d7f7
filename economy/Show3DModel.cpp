/*
 * Renders the selected item's model into a texture for the windows to show. Awake finds the camera
 * and holders and creates the texture; UpdateShow3DModelInfo picks a holder, creates the model or
 * switches an existing one on, and reveals the holder shortly afterwards. LateUpdate keeps
 * narrowing the camera's drawing area to what is visible. Models are cached by key in one map per
 * stage, so a return to an item reuses its model.
 */
#include "economy/Show3DModel.h"

#include <algorithm>

#include "app/toolkit/Tav_Tools.h"
#include "app/utility/ResourceManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderTexture.h"
#include "platform/engine/render/Renderer.h"

namespace {
std::string KindName(PackageItemType kind) {
  switch (kind) {
    case PackageItemType::Weapon: return "Weapon";
    case PackageItemType::Bullet: return "Bullet";
    case PackageItemType::SniperScope: return "SniperScope";
    case PackageItemType::Equip: return "Equip";
    case PackageItemType::Prop: return "Prop";
    case PackageItemType::Null: break;
  }
  return "Null";
}
}  // namespace

// The kind is part of the key because ids alone could clash: weapon 3 and bullet 3 need separate
// models.
std::string Show3DModel::ModelKey(const PackageItemInfo& pif) { return KindName(pif.packageType) + std::to_string(pif.itemId); }

void Show3DModel::Awake() {
  _3dCamera = GetComponent<engine::Camera>();
  _weaponTrans = transform()->Find("Weapon");
  _bulletTrans = transform()->Find("Bullet");
  _weaponSaleTrans = transform()->Find("WeaponSale");
  // Without a camera no texture is made, texture() stays null and FitCameraToModels returns at
  // once.
  if (!_3dCamera) return;
  texture_ = std::make_unique<engine::RenderTexture>(textureWidth, textureHeight, 24);
  texture_->Create();
  _3dCamera->SetTargetTexture(texture_.get());
}

void Show3DModel::LateUpdate() { FitCameraToModels(); }

void Show3DModel::FitCameraToModels() {
  engine::Camera* camera = _3dCamera.get();
  if (!camera || !texture_) return;
  const engine::Matrix4x4 viewProj = camera->viewProjectionMatrix();
  // The box starts inside out, so the first corner replaces both limits. If lo is still above hi
  // after the loop, no renderer was counted.
  engine::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>()) {
    // The culling mask holds one bit per layer, so layer 10 is tested with 1 << 10, or 1024.
    if (!r->enabled() || !(camera->cullingMask() & (1 << r->gameObject()->layer()))) continue;
    const engine::Bounds b = r->bounds();
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i choose the sign on each axis, which covers all eight corners: i =
      // 5 is binary 101 and gives +x, -y, +z.
      const engine::Vector3 corner = b.center + b.extents * engine::Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      const engine::Vector4 clip = viewProj * engine::Vector4(corner, 1);
      if (clip.w <= 1e-4f) {  // reaches behind the eye: all of the picture
        camera->SetScissorRect({0, 0, 1, 1});
        return;
      }
      // Dividing by w gives coordinates from -1 to 1 inside the picture, and halving and adding
      // 0.5 maps them to 0 to 1: -0.5 becomes 0.25.
      const engine::Vector2 at = engine::Vector2(clip) / clip.w * 0.5f + 0.5f;
      lo = glm::min(lo, at);
      hi = glm::max(hi, at);
    }
  }
  // Nothing visible, so an empty rectangle is set and no part of the picture is drawn.
  if (lo.x > hi.x) {
    camera->SetScissorRect({0, 0, 0, 0});
    return;
  }
  // Three texels to spare: windows show the part a texel in from its edge, filtering reads one
  // more, and one for the rasteriser's rounding.
  const engine::Vector2 spare{3.f / float(texture_->width()), 3.f / float(texture_->height())};
  // At a width of 768 the margin is 3 / 768, about 0.004. Clamping keeps the rectangle inside the
  // picture; a box wholly past the right edge, say from 1.2 to 1.5, becomes 1 to 1 and has no
  // width.
  lo = glm::clamp(lo - spare, engine::Vector2(0), engine::Vector2(1));
  hi = glm::clamp(hi + spare, engine::Vector2(0), engine::Vector2(1));
  camera->SetScissorRect({lo.x, lo.y, std::max(hi.x - lo.x, 0.f), std::max(hi.y - lo.y, 0.f)});
}

// texture_ is freed along with this object, so the camera and the active target must let go of it
// first or they would point to freed memory. Either one is left alone if it uses another texture.
void Show3DModel::OnDestroy() {
  if (_3dCamera && _3dCamera->targetTexture() == texture_.get()) _3dCamera->SetTargetTexture(nullptr);
  if (engine::RenderTexture::active() == texture_.get()) engine::RenderTexture::SetActive(nullptr);
}

Show3DModel* Show3DModel::FindOrCreate(engine::Transform* windowParent) {
  // A preview already in the scene is reused together with the models it has made.
  Show3DModel* preview = engine::FindObjectOfType<Show3DModel>();
  if (!preview) {
    engine::GameObject* prefab = ResourceManager::GetInstance().Get3DModelCamera();
    engine::GameObject* go = prefab ? engine::Instantiate(prefab) : nullptr;
    preview = go ? go->GetComponent<Show3DModel>() : nullptr;
    if (!preview) {
      engine::Log::Error("The item preview \"Package/PackageUICamera\" cannot be made");
      return nullptr;
    }
  }
  // It lives and dies with the scene of the window that shows it.
  if (windowParent) preview->transform()->SetParent(windowParent->root(), true);
  return preview;
}

void Show3DModel::UpdateShow3DModelInfo(std::shared_ptr<PackageItemInfo> pif, bool isSpecialOffer) {
  if (!pif) return;
  _pacakItemInfo = pif;
  const std::string key = ModelKey(*pif);
  // A model is created under the holder of its stage, so the same item needs a separate model, and
  // a separate map, for each stage.
  auto& models = isSpecialOffer ? _createdSpecialOfferShow3DModel : _createdShow3DModel;
  const bool made = models.count(key) > 0;
  // All holders go dark first, so the previous item is not seen while the models are switched.
  for (auto& holder : {_weaponTrans, _bulletTrans, _weaponSaleTrans})
    if (holder) holder->gameObject()->SetActive(false);
  engine::Log::Info("Update3DModelAnimation   " + KindName(pif->packageType) + "   " + pif->itemName);
  // An item new to this map matches no key, so this hides the others, and its own model is created
  // below.
  for (auto& [k, model] : _createdShow3DModel)
    if (model) model->SetActive(k == key);
  // Kinds other than weapons and bullets use the weapon holder.
  engine::Transform* holder = _weaponTrans.get();
  if (pif->packageType == PackageItemType::Weapon || pif->packageType == PackageItemType::Bullet) {
    if (isSpecialOffer)
      holder = _weaponSaleTrans.get();
    else if (pif->packageType == PackageItemType::Bullet)
      holder = _bulletTrans.get();
  }
  if (!holder) return;
  if (!made) {
    engine::GameObject* prefab = ResourceManager::GetInstance().GetPackageItem(pif->itemModelName);
    engine::GameObject* model = prefab ? engine::Instantiate(prefab, holder) : nullptr;
    // The preview camera draws only this layer, so a model left on its prefab's layer would not
    // appear.
    if (model) Tav_Tools::SetLayer(model, kPreviewLayer, true);
    // Stored even when null, so a prefab that cannot be found is asked for once per key and stage.
    models[key] = model;
    _show3Dmodel = model;
  }
  // The holder comes on a moment later, after the switch; a newer item cancels an older one's.
  engine::Ref<engine::Transform> shown = holder;
  CancelInvoke("ShowHolder");
  Invoke("ShowHolder", 0.02f, [shown] {
    if (shown) shown->gameObject()->SetActive(true);
  });
}

// The models are only switched off and stay in the map, ready for UpdateShow3DModelInfo to show
// again.
void Show3DModel::Clear() {
  for (auto& [k, model] : _createdShow3DModel)
    if (model) model->SetActive(false);
}

// Awake reads both sizes once to create the texture, so changing them later does not resize it.
ENGINE_REGISTER_COMPONENT(Show3DModel, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("textureWidth", &Show3DModel::textureWidth)
      .Field("textureHeight", &Show3DModel::textureHeight);
});

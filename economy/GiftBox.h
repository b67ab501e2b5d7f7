#pragma once
// The one-time gift box offer: weapon 8 turning in the 3D preview with its bonuses, bought through
// the store as "special_gift_box". The purchase pays the weapon with its scope, 10 no-wind props,
// 500000 coins and 10 add-bullet props, once per store purchase.
#include <memory>
#include <string>

#include "app/windows/UIBaseWindow.h"
#include "data/PackageItemInfo.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine
namespace tween {
class TweenAnimation;
}
class Show3DModel;
class SlefRotate;

class GiftBox : public UIBaseWindow {
 public:
  engine::Ref<engine::ui::Button> _closeBtn;
  engine::Ref<engine::ui::Button> _buyBtn;
  engine::Ref<engine::ui::Image> Image_AddAttributeIcon, Image_AddAttributeIcon2;
  engine::Ref<engine::ui::Text> Text_AddAttribute, Text_AddAttributeNum, Text_AddAttribute2, Text_AddAttributeNum2;
  engine::Ref<engine::GameObject> _content;
  engine::Ref<SlefRotate> _rotatePlane;
  engine::Ref<tween::TweenAnimation> _fadeUI;
  engine::Ref<engine::ui::RawImage> _modelImage;
  engine::Ref<Show3DModel> _show3Dmodel;
  std::string _specialGiftBoxProductId;
  std::shared_ptr<PackageItemInfo> _packageInfo;

  void OnMoneyPurchasedSuccess(std::string productId);
  void OnMoneyPurchaseFailed(std::string productId);
  void BuySuccess();

  void Awake() override;
  void OnWindowEnable() override;
  void OnWindwoDisable() override;

 private:
  void CreateOrShow3DmodelCamera();
  void UpdateInfoShow();
};

/*
 * Follows the player controller's status: entering Aim shows and sizes the overlay, and other
 * statuses hide it. Update then copies the aim value into the bar while the overlay is visible.
 */
#include "legacy/hud/UI_RedDotUI.h"

#include "legacy/ShootingPlayerController.h"
#include "legacy/ShootingRedDot.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

void UI_RedDotUI::Start() {
  // A controller among the parents wins over the global one; the choice is kept so that OnDestroy
  // unsubscribes from the same object.
  if (!playerController) playerController = GetComponentInParent<ShootingPlayerController>();
  if (!playerController) playerController = ShootingPlayerController::instance();
  if (playerController)
    playerController->onPlayerStatusChange.Add(this, [this](ShootingPlayerController::PlayerStatus s) { OnStatus(int(s)); });
  if (ui) ui->SetActive(false);
}

void UI_RedDotUI::OnDestroy() {
  if (playerController) playerController->onPlayerStatusChange.Remove(this);
}

void UI_RedDotUI::OnStatus(int status) {
  ShootingPlayerController* rig = playerController.get();
  // AI turns pass through Aim as well, so they are ruled out here.
  const bool show = rig && status == int(ShootingPlayerController::PlayerStatus::Aim) && !rig->isAIControl();
  if (ui) ui->SetActive(show);
  if (show && redDot) {
    // A lensSize of 1.5 gives 768 by 768; without a red-dot controller the factor is 1.
    const float size = 512.f * (rig->redDotController() ? rig->redDotController()->lensSize : 1.f);
    redDot->SetSizeDelta({size, size});
  }
}

void UI_RedDotUI::Update() {
  if (!ui || !ui->activeSelf() || !slider || !playerController) return;
  slider->SetFillAmount(playerController->getAimValue());
}

ENGINE_REGISTER_COMPONENT(UI_RedDotUI, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("ui", &UI_RedDotUI::ui)
      .Field("slider", &UI_RedDotUI::slider)
      .Field("redDot", &UI_RedDotUI::redDot);
});

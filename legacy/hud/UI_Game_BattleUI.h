#pragma once
// The range battle's display: whose turn it is, the shots left to each side in the round, the
// round's scores and the round trophies.
#include <memory>

#include "legacy/windows/UI_RangeWindow.h"
#include "platform/engine/Object.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui
class UI_Game_BattlePlayerUI;
struct ShootingPlayer;

class UI_Game_BattleUI : public UI_RangeWindow<UI_Game_BattleUI> {
 public:
  engine::Ref<UI_Game_BattlePlayerUI> mPlayerUI, aiPlayerUI;
  /// Marks the side whose turn it is.
  engine::Ref<engine::ui::RectTransform> currentPlayerFlash;
  engine::Ref<engine::ui::Text> setText, setTime, roundText;

  void OnPlayerChange(const std::shared_ptr<ShootingPlayer>& player);
  void OnBattleRoundUpdate(int round);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

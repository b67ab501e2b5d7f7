#pragma once
// The range menu's bottom tab bar: the open tab is twice as wide and raised; a click on another
// tab closes the open panel and opens that tab's.
#include <vector>

#include "legacy/windows/UI_ButtonTab.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class UI_ButtonTabGroup : public engine::Behaviour {
 public:
  float buttonHigh = 160;
  std::vector<engine::Ref<UI_ButtonTab>> buttons;
  UI_ButtonTab::UIType m_currentButtonID = UI_ButtonTab::UIType::GameLevel;
  float groupWidth = 750;

  /// Lays the tabs out around the open one.
  void ResetButtons();
  void button_Onlick(UI_ButtonTab* tab);
  /// Shows or hides the panel of `type`.
  static void ShowPanel(UI_ButtonTab::UIType type, bool show);

  void Start() override;
};

/*
 * Keeps one tab and its panel open at a time. m_currentButtonID is the shared state: ShowPanel
 * maps it to a panel, ResetButtons to the layout and look of the row. Start brings both in line
 * with it, and a click moves it to another tab.
 */
#include "legacy/windows/UI_ButtonTabGroup.h"

#include "app/widgets/GUI_Button.h"
#include "legacy/windows/UI_AboutUI.h"
#include "legacy/windows/UI_ArsenalManagerUI.h"
#include "legacy/windows/UI_BattleUI.h"
#include "legacy/windows/UI_GameLevelListUI.h"
#include "legacy/windows/UI_StoreManagerUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/RectTransform.h"

namespace {
// A template because each panel is reached through its own class; a panel with no instance is
// skipped.
template <class P>
void Toggle(P* panel, bool show) {
  if (!panel) return;
  if (show) panel->Show();
  else panel->Hide();
}
}  // namespace

void UI_ButtonTabGroup::ShowPanel(UI_ButtonTab::UIType type, bool show) {
  switch (type) {
    case UI_ButtonTab::UIType::GameLevel: Toggle(UI_GameLevelListUI::instance(), show); break;
    case UI_ButtonTab::UIType::About: Toggle(UI_AboutUI::instance(), show); break;
    case UI_ButtonTab::UIType::Battle: Toggle(UI_BattleUI::instance(), show); break;
    case UI_ButtonTab::UIType::Arsenal: Toggle(UI_ArsenalManagerUI::instance(), show); break;
    case UI_ButtonTab::UIType::Store: Toggle(UI_StoreManagerUI::instance(), show); break;
  }
}

void UI_ButtonTabGroup::Start() {
  ResetButtons();
  for (auto& ref : buttons) {
    UI_ButtonTab* tab = ref.get();
    if (tab && tab->button) tab->button->SetNewListener([this, tab](engine::GameObject*) { button_Onlick(tab); });
  }
  // Counts on Store being the last UIType; a type added after it would not be closed here.
  for (int t = 0; t <= int(UI_ButtonTab::UIType::Store); ++t) ShowPanel(UI_ButtonTab::UIType(t), false);
  ShowPanel(m_currentButtonID, true);
}

// The open tab takes two units and the others one, which is why the width is split by count + 1.
// With groupWidth 1200 and 5 tabs, unit is 200; if tab 2 is open, the x values are -500, -300, 0,
// 300 and 500.
void UI_ButtonTabGroup::ResetButtons() {
  const int count = int(buttons.size());
  if (count == 0) return;
  const float unit = groupWidth / float(count + 1);
  bool afterOpen = false;
  for (int i = 0; i < count; ++i) {
    UI_ButtonTab* tab = buttons[std::size_t(i)].get();
    if (!tab) continue;
    tab->m_id = i;
    const bool open = tab->uiType == m_currentButtonID;
    float x = unit * float(i) - unit * float(count) / 2.f;
    if (open) x += unit / 2.f;
    if (afterOpen) x += unit;
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(tab->transform())) {
      rt->SetAnchoredPosition({x, open ? 10.f : 0.f});
      rt->SetSizeDelta({open ? unit * 2 : unit, rt->sizeDelta().y});
    }
    if (open) {
      tab->Highlight();
      afterOpen = true;
    } else {
      tab->ClearHighlight();
    }
  }
}

void UI_ButtonTabGroup::button_Onlick(UI_ButtonTab* tab) {
  if (!tab || tab->uiType == m_currentButtonID) return;
  // The old panel must be hidden before m_currentButtonID changes, as that is the group's only
  // record of which one is open.
  ShowPanel(m_currentButtonID, false);
  m_currentButtonID = tab->uiType;
  ResetButtons();
  ShowPanel(m_currentButtonID, true);
}

ENGINE_REGISTER_COMPONENT(UI_ButtonTabGroup, [](auto& t) {
  t.template Base<engine::Behaviour>()
      .Field("buttonHigh", &UI_ButtonTabGroup::buttonHigh)
      .Field("buttons", &UI_ButtonTabGroup::buttons)
      .Field("m_currentButtonID", &UI_ButtonTabGroup::m_currentButtonID)
      .Field("groupWidth", &UI_ButtonTabGroup::groupWidth);
});

// The range's menu clicked through by the scripted player: the level list's locks and selection,
// the arsenal's buying and choosing (and what it keeps), the store's refusal without gold, and the
// chosen gun arriving in the next level.
#include <gtest/gtest.h>

#include "app/widgets/GUI_Button.h"
#include "legacy/GameController.h"
#include "legacy/GameLevel.h"
#include "legacy/PlayerDataManager.h"
#include "legacy/ShootingGameBooster.h"
#include "legacy/ShootingGun.h"
#include "legacy/ShootingPlayerController.h"
#include "legacy/windows/UI_AboutUI.h"
#include "legacy/windows/UI_ArsenalManagerUI.h"
#include "legacy/windows/UI_BattleUI.h"
#include "legacy/windows/UI_ButtonTab.h"
#include "legacy/windows/UI_ButtonTabGroup.h"
#include "legacy/windows/UI_GameLevelListUI.h"
#include "legacy/windows/UI_StoreManagerUI.h"
#include "legacy/windows/UI_TipsUI.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/legacy/driver/RangeFixture.h"

namespace rangetest {
namespace {

// Clicks through tabs, level cells, arsenal items and store offers, and compares what the widgets
// show with the wallet and the stored prefs. The prefs a test needs at the start are written
// before Start, which builds the menu from them; gold is later changed through PlayerDataManager
// while the menu is open. A second Start stands for a new visit, after which the windows are
// fetched again through their instances. Prices are tried one coin short and then with enough, so
// the comparison's edge is covered.
class RangeMenuTest : public RangeTest {
 protected:
  // A null object and an object without a text both give an empty string, so a missing label shows
  // up as a failed comparison and not as a crash.
  static std::string Text(engine::GameObject* go) {
    auto* t = go ? go->GetComponentInChildren<engine::ui::Text>() : nullptr;
    return t ? t->text() : "";
  }
};

TEST_F(RangeMenuTest, TheOpenTabIsTwiceAsWideAndOnlyItsPanelIsShown) {
  ASSERT_TRUE(player->Start());
  // Levels comes last because the menu starts on it; opened first, it would change nothing.
  for (const char* tab : {"ArsenalTab", "StoreTab", "AboutTab", "Levels"}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(player->OpenTab(tab));
    UI_ButtonTabGroup* bar = engine::GameObject::Find("TabBar")->GetComponent<UI_ButtonTabGroup>();
    // The open tab takes two shares and the others one, hence one share more than there are
    // buttons. Five buttons on a bar 600 wide give a unit of 100: 200 for the open tab and 400 for
    // the other four.
    const float unit = bar->groupWidth / float(bar->buttons.size() + 1);
    // Positions are measured from the bar's centre, so the first tab begins at minus half the
    // width. Each tab's width is then added, which requires the list to run from left to right
    // without gaps or overlaps.
    float edge = -bar->groupWidth / 2;
    for (auto& ref : bar->buttons) {
      auto* rt = dynamic_cast<engine::ui::RectTransform*>(ref->transform());
      const bool open = ref->uiType == bar->m_currentButtonID;
      // The open tab is known by its id; the object's name must point to the same one, otherwise
      // the click opened another tab.
      EXPECT_EQ(open, ref->gameObject()->name() == tab);
      EXPECT_FLOAT_EQ(rt->sizeDelta().x, open ? 2 * unit : unit);
      EXPECT_NEAR(rt->anchoredPosition().x - rt->sizeDelta().x / 2, edge, 0.01f) << "tabs side by side";
      EXPECT_FLOAT_EQ(rt->anchoredPosition().y, open ? 10.f : 0.f);
      EXPECT_EQ(ref->nameUI->activeSelf(), open);
      edge += rt->sizeDelta().x;
    }
    // The order here is the order of the button ids, since the loop below uses the position as the
    // id. A new panel has to be put at its id's place.
    const bool shown[] = {UI_GameLevelListUI::instance()->shown(), UI_AboutUI::instance()->shown(), UI_BattleUI::instance()->shown(),
                          UI_ArsenalManagerUI::instance()->shown(), UI_StoreManagerUI::instance()->shown()};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shown[i], i == int(bar->m_currentButtonID)) << i;
  }
}

TEST_F(RangeMenuTest, ALockedLevelIgnoresClicksAndAnOpenOneIsSelectedWithItsStarScores) {
  ASSERT_TRUE(player->Start());
  UI_GameLevelListUI* list = UI_GameLevelListUI::instance();
  ASSERT_TRUE(list->selectedLevel());
  EXPECT_EQ(list->levelName->text(), "Level:1");
  // The click itself succeeds, as the cell is there to be hit. Being locked shows only in the
  // selection not moving.
  ASSERT_TRUE(player->Click("Level2"));
  EXPECT_EQ(list->levelName->text(), "Level:1") << "level 2 is locked";
  EXPECT_EQ(list->selectedLevel()->levelID(), 0);
  // The text array counts from 0 and GetStarScore from 1, so both sides mean the third star.
  EXPECT_EQ(list->starScoreText[2]->text(), std::to_string(list->selectedLevel()->GetStarScore(3)));

  // A level opened by play is selected on the next visit: the last open one.
  engine::Prefs::SetString("LevelUnlock:GroupID0LevelID1", "True");
  // Start rebuilds the menu, so the earlier list pointer is not used again. The new list picks
  // level 2 by itself, without a click.
  ASSERT_TRUE(player->Start());
  EXPECT_EQ(UI_GameLevelListUI::instance()->levelName->text(), "Level:2");
  ASSERT_TRUE(player->Click("Level1"));
  EXPECT_EQ(UI_GameLevelListUI::instance()->levelName->text(), "Level:1");
}

TEST_F(RangeMenuTest, TheArsenalSellsForExactlyItsPriceAndTheChosenGunGoesToTheNextLevel) {
  // A stored choice past the end of its list is ignored.
  engine::Prefs::SetInt("PlayerChooseGunID", 7);
  ASSERT_TRUE(player->Start());
  EXPECT_FALSE(GameController::chosenGun);
  ASSERT_TRUE(player->OpenTab("ArsenalTab"));
  UI_ArsenalManagerUI* arsenal = UI_ArsenalManagerUI::instance();
  EXPECT_EQ(arsenal->pageNameText->text(), "GUNS");
  EXPECT_EQ(arsenal->introductionText->text(), "Choose a Gun to play the game.");

  ASSERT_TRUE(player->Click("Item1"));  // the second gun, not yet bought
  const int price = arsenal->gunDatas[1].itemInfo.price;
  // A free gun would make the refusal below meaningless: SetGold turns -1 into 0, and 0 would be
  // enough to buy it.
  ASSERT_GT(price, 0);
  EXPECT_FALSE(arsenal->chooseButton->gameObject()->activeSelf());
  PlayerDataManager::inter()->SetGold(price - 1);
  ASSERT_TRUE(player->Click("Buy"));
  EXPECT_EQ(PlayerDataManager::inter()->gold(), price - 1) << "short by one";
  EXPECT_TRUE(UI_TipsUI::instance()->shown());
  EXPECT_EQ(UI_TipsUI::instance()->message(), UI_TipsUI::instance()->ownText);

  PlayerDataManager::inter()->SetGold(price);
  ASSERT_TRUE(player->Click("Buy"));
  EXPECT_EQ(PlayerDataManager::inter()->gold(), 0);
  // The unlock key is made from the gun object's own name, so renaming the object would lose what
  // players have bought.
  const std::string gunName = arsenal->gunDatas[1].itemObject->gameObject()->name();
  EXPECT_EQ(engine::Prefs::GetInt("Unlock" + gunName), 1);
  ASSERT_TRUE(arsenal->chooseButton->gameObject()->activeSelf());
  EXPECT_EQ(Text(arsenal->chooseButton->gameObject()), "Choose");
  ASSERT_TRUE(player->Click("Choose"));
  EXPECT_EQ(Text(arsenal->chooseButton->gameObject()), "Eauipped");
  EXPECT_EQ(engine::Prefs::GetInt("PlayerChooseGunID"), 1);
  ASSERT_TRUE(player->Click("RedDots"));
  EXPECT_EQ(arsenal->pageNameText->text(), "RED DOTS");

  ASSERT_TRUE(player->OpenTab("Levels"));
  ASSERT_TRUE(player->PlayLevel(1));
  ASSERT_TRUE(player->rig()->gunController());
  // A search that may match only at position 0 is a prefix test. The rig holds an instance, whose
  // name may carry a suffix after the gun's.
  EXPECT_EQ(player->rig()->gunController()->gameObject()->name().rfind(gunName, 0), 0u) << "the rig carries the chosen gun";

  // The choice is read back on the next start.
  GameController::ResetChoices();
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(GameController::chosenGun);
  EXPECT_EQ(GameController::chosenGun->gameObject()->name(), gunName);
}

TEST_F(RangeMenuTest, TheStoreRefusesWithoutGoldAndKeepsTheBoosters) {
  // One below the offer's price of 300. The refusal has to leave both the gold and the booster
  // count as they were.
  engine::Prefs::SetInt("PlayerGold", 299);
  ASSERT_TRUE(player->Start());
  ASSERT_TRUE(player->OpenTab("StoreTab"));
  ASSERT_TRUE(player->Click("Offer0/Buy"));
  EXPECT_EQ(PlayerDataManager::inter()->gold(), 299);
  EXPECT_EQ(engine::Prefs::GetInt("BoosterCountClearWind"), 0);
  EXPECT_EQ(UI_TipsUI::instance()->message(), UI_TipsUI::instance()->ownText);
  // The wallet changes while the store is open, so the price must be compared with the gold held
  // at the click. From 301 the purchase leaves 1 and adds three boosters.
  PlayerDataManager::inter()->SetGold(301);
  ASSERT_TRUE(player->Click("Offer0/Buy"));
  EXPECT_EQ(PlayerDataManager::inter()->gold(), 1);
  EXPECT_EQ(engine::Prefs::GetInt("BoosterCountClearWind"), 3);
  EXPECT_EQ(UI_TipsUI::instance()->message(), "Purchase success!");
}

}  // namespace
}  // namespace rangetest

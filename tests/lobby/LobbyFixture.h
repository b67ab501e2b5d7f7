#pragma once
// The game started from its first scene into the lobby (as a whole-game run), on a fresh device
// whose stored settings a test may fill first; helpers to open windows, find levels, read dialogs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/windows/UIBaseWindow.h"
#include "tests/flows/FlowFixture.h"

class LobbyTest : public FlowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs the loader into the lobby; false when it never got there.
  bool StartInLobby();
  /// The window of a type (built when needed), as its component type.
  template <class T>
  T* Window(UIType type) {
    UIBaseWindow* w = RawWindow(type);
    return w ? w->GetComponent<T>() : nullptr;
  }
  UIBaseWindow* RawWindow(UIType type);
  UIType MainTop() const;
  UIType DialogTop() const;
  /// A text of the table in the current language.
  static std::string AppTextOf(int id);
  /// The message of the confirm dialog when it is the top dialog; "" otherwise.
  std::string DialogText();
  /// A stored save at current level `level` (medals cycle gold, silver, bronze on the levels
  /// before it); `finished` records a medal on `level` too.
  static void SetProgress(int level, bool finished = false);
  /// Opens the level map from the lobby and lets its first frame build it.
  void OpenMap();
  /// The map's button of a level; none when the map is not open.
  class SingleLevelButton* LevelButton(int level);
  /// The level scenes load from the test's own folder until the game ships Scene1.
  void UseFixtureLevelScenes();
  /// Presses and releases the active element `name` (a name or a "Root/Child" path).
  bool Click(const std::string& name);
  /// Presses and releases at the centre of an element.
  bool Click(engine::GameObject* element);


 private:
  std::string assetsPath_;
  std::vector<std::string> savedRoots_;
};

#pragma once
// The leaderboard window. So far it only knows which board its tabs show.
#include "app/windows/UIBaseWindow.h"

class LeaderBoard : public UIBaseWindow {
 public:
  /// The global board (true) or the board of the player's own country.
  bool isGlobalBoard = true;
  /// Shows the global board; the lobby calls it right after opening the window.
  void OnEnableShowGlobalLeaderBoard();
};

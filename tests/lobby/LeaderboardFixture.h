/*
 * Turns the cloud's asynchronous calls into blocking ones: each helper starts a task and steps the
 * harness until it completes, so a test reads as a plain sequence. SignedIn has to come first, as
 * the other helpers rely on its running lobby and board manager. Writes go straight to the
 * database nodes, past the manager, as another device's would, while Page asks the manager itself.
 * Call Settle after a write when its effect on the live listeners matters.
 */
#pragma once
// The lobby of a signed-in player at level 12 on the embedded cloud, where the test writes other
// devices' board values and profiles, reads pages and opens the leaderboard window.
#include <string>
#include <vector>

#include "app/windows/UIMainController.h"
#include "lobby/LeaderBoard.h"
#include "lobby/LeaderBoardItem.h"
#include "platform/engine/ui/Text.h"
#include "lobby/LeaderboardManager.h"
#include "platform/cloud/DataSnapshot.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/cloud/Task.h"
#include "social/PersonaLoomManager.h"
#include "social/Profile.h"
#include "tests/lobby/LobbyFixture.h"

class LeaderboardTest : public LobbyTest {
 protected:
  bool SignedIn() {
    SetProgress(12);
    if (!StartInLobby()) return false;
    return StepUntil([] { return PersonaLoomManager::Instance() && PersonaLoomManager::Instance()->IsUserLogined(); }) &&
           Board() != nullptr;
  }
  static LeaderboardManager* Board() { return LeaderboardManager::Instance(); }
  static cloud::DatabaseReference Node(const std::string& path) {
    return cloud::Database::DefaultInstance()->GetReference("Leaderboard/total_level/" + path);
  }
  // A finished write does not mean the listeners have already been told, so a few more frames are
  // run.
  void Settle() { harness->Step(20); }
  void Write(const std::string& path, int value) {
    auto t = Node(path).SetValueAsync(value);
    StepUntil([t] { return t->isCompleted(); });
  }
  // Takes raw JSON so that a test can store what Write cannot, such as a text or a number beyond
  // int.
  void WriteJson(const std::string& path, const std::string& json) {
    auto t = Node(path).SetRawJsonValueAsync(json);
    StepUntil([t] { return t->isCompleted(); });
  }
  void WriteProfile(const std::string& id, const std::string& name, const std::string& country) {
    auto t = cloud::Database::DefaultInstance()
                 ->GetReference("Users/" + id + "/Profile")
                 .SetRawJsonValueAsync(Profile{id, name, "", country}.ToJson());
    StepUntil([t] { return t->isCompleted(); });
  }
  // Answers -1 when the read fails or the node holds no integer, so a missing entry cannot pass
  // for a score of 0.
  int Value(const std::string& path) {
    auto t = Node(path).GetValueAsync();
    StepUntil([t] { return t->isCompleted(); });
    return t->isCompletedSuccessfully() && t->result().value().isInt64() ? int(t->result().value().int64Value()) : -1;
  }
  /// The scores of a page; {-1} when the service answered none.
  std::vector<int> Page(bool country, int start, int count) {
    bool answered = false;
    std::vector<int> out;
    // A null page is kept apart from an empty one: the first gives {-1}, the second {}.
    Board()->GetLeaderboard("total_level", country, start, count, [&](const std::vector<PlayerScore>* page) {
      answered = true;
      if (!page) return out.push_back(-1);
      for (const PlayerScore& p : *page) out.push_back(p.Score);
    });
    StepUntil([&] { return answered; });
    return out;
  }
  LeaderBoard* OpenBoard() {
    UIMainController::instance->Push(UIType::LeaderBoard);
    LeaderBoard* board = Window<LeaderBoard>(UIType::LeaderBoard);
    if (board) board->OnEnableShowGlobalLeaderBoard();
    return board;
  }
};

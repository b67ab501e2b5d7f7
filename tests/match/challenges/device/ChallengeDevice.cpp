// One device of the challenge checks: the whole game, headless, from its first scene, on a cloud
// server shared with the test, driven as a player would drive it.
//
//   challenge_device --data-dir DIR --cloud URL [--url LINK]
//
// It starts as a player at level 12 with 5000 coins who chose online play, signs in and prints
// "ready <device id>"; then it does what its input asks, one line each, until "quit":
//   create RING        plays level 7 hitting RING each shot, turns the result into a challenge on the
//                      result screen; "created <coins paid> <invite link>"
//   accept RING        taps accept twice on the acceptance window the launch link opened, plays the
//                      challenge level hitting RING; "accepted <challenger name> <coins>"
//   join ID RING       joins from the joined-challenge window's list ("Button_Retry") or the list
//                      cell, plays; "joined <coins>"
//   podium ID          the participants this device sees live; "podium <id>=<points> ..."
//   clock MS           sets the device's clock (ms since 1970 UTC); "clock"
//   claim ID           claims from the challenge list's joined tab; "claim <coins>"
//   claimdetails ID    claims again from the details window; "claim <coins>"
//   notifications      finish notifications queued; "notifications <n>"
//   friends            the friends stored in the cloud; "friends <id>..."
//   groupchat ID       whether the joined cell offers the group chat; "groupchat 0|1"
//   groupsend ID TEXT  sends TEXT to the challenge's group chat; "groupsent"
//   groupread ID       the group chat's messages; "groupread <sender>:<text>|..."
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/windows/UIMainController.h"
#include "data/GamePlayData.h"
#include "match/AcceptChallenge.h"
#include "match/ChallengeMatchItem.h"
#include "match/ChallengeMatchPlane.h"
#include "match/GlobalChallengeMatchDetailsItem.h"
#include "match/GlobalChallengeMatchDetailsPlane.h"
#include "match/GlobalChallengeMatchItem.h"
#include "match/GlobalChallengeMatchPlane.h"
#include "match/MatchManager.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/ServerConnection.h"
#include "platform/engine/Application.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/notify/NotificationService.h"
#include "platform/os/DeepLinks.h"
#include "platform/share/ShareSheet.h"
#include "round/GameManager.h"
#include "round/GameState.h"
#include "social/BuddyLoomFirebaseController.h"
#include "social/BuddyLoomManager.h"
#include "social/Message.h"
#include "social/PersonaLoomManager.h"
#include "social/windows/FriendsMessageViewController.h"
#include "social/windows/MessageScrollerController.h"
#include "tests/round/driver/ScriptedPlayer.h"

namespace {

// Runs the game and the test's commands in one loop: main builds the harness and the player, signs
// in, then alternates between reading input and running frames. Command calls the windows' own
// handlers and waits by running more frames through RunUntil or Settle, so cloud answers and scene
// loads go on in the middle of a command. Its answer leaves through Say as one line, starting with
// "error" when a step fails. Both pointers refer to locals of main and are set before the first
// frame; the helpers below need them.
engine::testing::Harness* H = nullptr;
roundtest::ScriptedPlayer* P = nullptr;

// Steps the game once and sleeps half a millisecond only when the main thread's queue is empty:
// queued work runs at full speed, while a wait for the cloud doesn't keep a core busy.
void Frame() {
  H->Step();
  if (engine::MainThread::Pending() == 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
}

// Asks `done` before looking at the time, so a condition that already holds costs no frame and one
// met by the last frame still counts. The limit is real time on the steady clock, which the
// "clock" command doesn't move.
bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Frame();
  }
  return true;
}

// Runs frames for a fixed real time, for effects that give no condition to wait on. What takes
// longer is missed by the code that follows.
void Settle(double seconds = 0.5) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) Frame();
}

// The flush matters when stdout is a pipe: output is then buffered in blocks, and a test waiting
// for the answer would wait for a line still held here.
void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The scene's name alone is not enough: the controller must exist and have a window up. Callers
// also use the negation, as the sign that a level has taken over from the lobby.
bool InLobby() {
  return engine::SceneManager::GetActiveScene().name == "Lobby" && UIMainController::instance &&
         UIMainController::instance->GetCurrentUIType() != UIType::UnKnown;
}

// Works on the HTTP windows, which Pop doesn't handle, and gives the game a frame after each one.
// It stops at `keep`, leaving that window open. The limit of eight pops keeps windows that go on
// appearing from holding the loop forever.
void ClosePopUps(UIType keep = UIType::UnKnown) {
  for (int i = 0; i < 8 && UIMainController::instance->GetCurrentHTTPUIType() != UIType::UnKnown &&
                  UIMainController::instance->GetCurrentHTTPUIType() != keep;
       ++i) {
    UIMainController::instance->HttpPop();
    H->Step();
  }
}

int Coins() { return GamePlayData::Instance().GetCurrentCoinNum(); }

/// Plays the level that is loading to its end hitting `ring`, then goes back to the lobby.
bool PlayAndReturn(int ring) {
  if (!P->WaitRoundReady()) return false;
  // The game is looked up again for each shot because it may be gone after a frame. A missing game
  // ends the loop just as the End state does; a refused shot fails the round.
  while (P->game() && P->game()->CurrentGameState() != GameState::End)
    if (!P->ShootRing(ring)) return false;
  // Success leaves the result screen up. "create" depends on that: it presses the challenge button
  // there before calling BackToLobby.
  if (!P->WaitResultScreen()) return false;
  Settle(1.0);  // the score's commit
  return true;
}

bool BackToLobby() {
  if (!InLobby()) {
    // The first button that takes the click wins, the challenge one being tried before the plain
    // one. If neither does, the wait for the lobby below decides.
    for (const char* b : {"Button_ReturnChallenge", "Button_Return"})
      if (P->Click(b)) break;
    if (!RunUntil(InLobby, 30)) return false;
  }
  Settle(0.5);
  ClosePopUps();
  // UnKnown means that no window is left, so the loop must end there too; otherwise it would go on
  // popping with nothing to pop.
  while (UIMainController::instance->GetCurrentUIType() != UIType::GameLobby &&
         UIMainController::instance->GetCurrentUIType() != UIType::UnKnown) {
    UIMainController::instance->Pop();
    H->Step();
  }
  return true;
}

// Reads the summaries already in memory and asks the cloud for nothing, so it shows what this
// device has received so far. Without a manager, or with an unknown id, the answer is a bare
// "podium".
std::string Podium(const std::string& id) {
  std::string out = "podium";
  if (!MatchManager::Instance) return out;
  auto it = MatchManager::Instance->MATCH_SUMMARY_DATA().find(id);
  if (it == MatchManager::Instance->MATCH_SUMMARY_DATA().end()) return out;
  for (const auto& [who, p] : it->second->TopPlayersData) out += " " + who + "=" + std::to_string(int(p->Score));
  return out;
}

// Opens the joined window, leaves it open and looks for the challenge among its cells. Inactive
// cells are skipped even when their id matches. The pointer is borrowed from the window's list, so
// use it before the list changes.
ChallengeMatchItem* JoinedCell(const std::string& id) {
  UIMainController::instance->Push(UIType::JoinedChallengeMatchPlane);
  Settle(1.0);
  if (!ChallengeMatchPlane::instance) return nullptr;
  for (auto& c : ChallengeMatchPlane::instance->challengeMatchItemList)
    if (c && c->currMatchData && c->currMatchData->MatchId == id && c->gameObject()->activeSelf()) return c.get();
  return nullptr;
}

// Runs to its end before the next line is read, so answers come in the order of the commands. A
// command that fails returns at once and leaves the game on the screen it had reached.
void Command(const std::string& line) {
  std::istringstream in(line);
  std::string word, id;
  in >> word;
  if (word == "create") {
    // A missing number leaves the default in place, so a bare "create" hits ring 8; text that is
    // not a number stores 0 instead.
    int ring = 8;
    in >> ring;
    if (!P->StartLevelAsTheCardDoes(7) || !PlayAndReturn(ring)) return Say("error the level did not play");
    // Earlier shares must go first, or the wait below would end at once on an old record and the
    // answer would carry an old link.
    share::ShareSheet::ClearRecords();
    // Taken after the round, so coins won by playing don't hide the price: 5000 here and 4900
    // after sharing gives a paid amount of 100.
    const int before = Coins();
    if (!P->Click("Button_Challenge")) return Say("error no challenge button");
    H->Step(2);
    if (!P->Click("Button_Sure")) return Say("error no confirm window");
    if (!RunUntil([] { return !share::ShareSheet::shared().empty(); })) return Say("error nothing shared");
    const std::string text = share::ShareSheet::shared().front().text;
    // Everything from the prefix to the end of the shared text is sent back as the link. Without
    // the prefix the answer ends after the paid amount and a space.
    auto at = text.find(GamePlayData::matchUrlPrefix);
    const int paid = before - Coins();
    if (!BackToLobby()) return Say("error no way back to the lobby");
    return Say("created " + std::to_string(paid) + " " + (at == std::string::npos ? "" : text.substr(at)));
  }
  if (word == "accept") {
    int ring = 10;
    in >> ring;
    if (!RunUntil([] { return UIMainController::instance && UIMainController::instance->GetCurrentHTTPUIType() == UIType::AcceptChallenge; }))
      return Say("error no acceptance window");
    auto* go = engine::GameObject::Find("AcceptChallenge");
    AcceptChallenge* w = go ? go->GetComponent<AcceptChallenge>() : nullptr;
    // The window opens before its contents arrive, so both the name and an enabled button are
    // awaited before tapping.
    if (!w || !RunUntil([&] { return !w->_challengerDisplayName->text().empty() && w->_acceptBtn->interactable(); }))
      return Say("error the acceptance window was never filled");
    // Copied before the taps, since they lead out of the lobby and the window is not to be touched
    // after that.
    const std::string name = w->_challengerDisplayName->text();
    H->Advance(0.6);
    // Two quick taps: the second comes before the first join has answered.
    w->OnClickAcceptBtn();
    w->OnClickAcceptBtn();
    if (!RunUntil([] { return !InLobby(); })) return Say("error the challenge level never loaded");
    // Read before the round is played, so its winnings are not included. From 5000 coins, a fee of
    // 100 taken once shows as 4900 and taken twice as 4800, which reveals a double join.
    const int coins = Coins();
    if (!PlayAndReturn(ring) || !BackToLobby()) return Say("error the challenge level did not play");
    return Say("accepted " + name + " " + std::to_string(coins));
  }
  if (word == "join") {
    int ring = 10;
    in >> id >> ring;
    bool loaded = false;
    MatchManager::Instance->GetMatchSummaryData(id, true, [&](std::shared_ptr<MatchSummary>) { loaded = true; });
    // The result of this wait is not checked; whether the details can be shown is decided by the
    // second request and the wait for `item`.
    RunUntil([&] { return loaded; });
    // The window has to be up before the second request, because the callback fills the current
    // instance and takes its item. With no instance `item` stays null and the command ends in
    // "error no details".
    UIMainController::instance->Push(UIType::GlobalChallengeMatchDetailsPlane);
    GlobalChallengeMatchDetailsItem* item = nullptr;
    MatchManager::Instance->GetMatchSummaryData(id, false, [&](std::shared_ptr<MatchSummary> s) {
      if (GlobalChallengeMatchDetailsPlane::instance) GlobalChallengeMatchDetailsPlane::instance->Init(s, "Challenge");
      item = GlobalChallengeMatchDetailsPlane::instance ? GlobalChallengeMatchDetailsPlane::instance->challengeDetailItem.get() : nullptr;
    });
    if (!RunUntil([&] { return item != nullptr; })) return Say("error no details");
    item->OnJoinMatchBtnClicked();
    if (!RunUntil([] { return !InLobby(); })) return Say("error the challenge level never loaded");
    const int coins = Coins();
    if (!PlayAndReturn(ring) || !BackToLobby()) return Say("error the challenge level did not play");
    return Say("joined " + std::to_string(coins));
  }
  if (word == "podium") {
    in >> id;
    // Podium only reads memory, so these frames give changes made by other devices time to arrive.
    Settle(0.3);
    return Say(Podium(id));
  }
  if (word == "clock") {
    long long ms = 0;
    in >> ms;
    engine::Clock::Set(engine::DateTime::FromUnixMilliseconds(int64_t(ms)));
    Settle(0.2);
    return Say("clock");
  }
  if (word == "claim" || word == "claimdetails") {
    in >> id;
    // Both kinds of claim print the difference from this count, so a claim that pays nothing
    // answers "claim 0".
    const int before = Coins();
    ClosePopUps();
    if (word == "claim") {
      UIMainController::instance->Push(UIType::GlobalChallengeMatchPlane);
      Settle(0.5);
      GlobalChallengeMatchPlane::instance->OnClickFinishBtn();
      Settle(1.0);
      // Each cell with this id is pressed, whether active or not; with no such cell nothing is
      // pressed.
      for (auto& c : GlobalChallengeMatchPlane::instance->globalChallengeMatchItemList)
        if (c && c->matchSummaryData && c->matchSummaryData->MatchId == id) c->OnGetRewardBtnClicked();
    } else {
      std::shared_ptr<MatchSummary> s;
      auto it = MatchManager::Instance->MATCH_SUMMARY_DATA().find(id);
      if (it != MatchManager::Instance->MATCH_SUMMARY_DATA().end()) s = it->second;
      UIMainController::instance->Push(UIType::GlobalChallengeMatchDetailsPlane);
      GlobalChallengeMatchDetailsPlane::instance->Init(s, "Challenge");
      Settle(0.3);
      GlobalChallengeMatchDetailsPlane::instance->challengeDetailItem->OnGetRewardBtnClicked();
    }
    // The reward has no condition to wait on here: coins that arrive within this time are counted,
    // later ones are not.
    Settle(1.5);
    ClosePopUps();
    while (UIMainController::instance->GetCurrentUIType() != UIType::GameLobby) {
      UIMainController::instance->Pop();
      H->Step();
    }
    return Say("claim " + std::to_string(Coins() - before));
  }
  if (word == "notifications") {
    int n = 0;
    // The comparison adds 1 or 0, so three pending notifications with two in the match group give
    // 2.
    for (const auto& p : notify::NotificationService::Instance().pending()) n += p.notification.group == MatchManager::ChannelId;
    return Say("notifications " + std::to_string(n));
  }
  if (word == "friends") {
    // The stored friendship, as the cloud holds it.
    Settle(0.5);
    auto read = cloud::Database::DefaultInstance()->GetReference("UserFriends/" + engine::Application::deviceUniqueIdentifier()).GetValueAsync();
    RunUntil([&] { return read->isDone(); }, 5);
    std::string out = "friends";
    // A read that failed or is still under way prints a bare "friends", the same as an empty list.
    if (read->isCompletedSuccessfully())
      for (const auto& child : read->result().children()) out += " " + child.key();
    return Say(out);
  }
  if (word == "groupchat") {
    in >> id;
    ChallengeMatchItem* cell = JoinedCell(id);
    // Noted before the click, which may change what the cell shows. A challenge without a cell
    // counts as not offered.
    const bool offered = cell && cell->groupChatBtn->gameObject()->activeSelf();
    if (cell && offered) cell->OnGroupChatBtnClicked();
    Settle(1.0);
    return Say(std::string("groupchat ") + (offered ? "1" : "0"));
  }
  if (word == "groupsend") {
    std::string text;
    in >> id;
    std::getline(in, text);
    // getline keeps the separator after the id, so exactly one space is dropped; a second one
    // belongs to the text.
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    Message m;
    m.Content = text;
    m.Sender = engine::Application::deviceUniqueIdentifier();
    m.DateCreated = PersonaLoomManager::Instance()->GetSystemDate();
    bool done = false, ok = false;
    BuddyLoomManager::Instance()->UploadGroupMessage(m, id, [&](const UploadMessagesCallback& r) {
      done = true;
      ok = r.IsSuccess;
    });
    RunUntil([&] { return done; }, 5);
    return Say(ok ? "groupsent" : "error the group message was refused");
  }
  if (word == "groupread") {
    in >> id;
    bool done = false;
    std::string out = "groupread";
    MessagesQuery q;
    // For a group the query's UserId carries the challenge id, not a person's.
    q.UserId = id;
    BuddyLoomManager::Instance()->GetGroupMessagesAt(q, [&](const MessagesCallback& r) {
      for (const auto& m : r.messages) out += " " + m.Sender + ":" + m.Content;
      done = true;
    });
    RunUntil([&] { return done; }, 5);
    return Say(out);
  }
  Say("error unknown command " + word);
}

// Writes to stderr, so stdout carries only the lines the test reads, and returns the exit code for
// main to pass on.
int Fail(const char* what) {
  std::fprintf(stderr, "challenge_device: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir, url, link;
  // Arguments are read in pairs: an unknown name is skipped together with its value, and a last
  // name without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--data-dir") dataDir = argv[i + 1];
    else if (a == "--cloud") url = argv[i + 1];
    else if (a == "--url") link = argv[i + 1];
  }
  if (dataDir.empty() || url.empty()) return Fail("usage: challenge_device --data-dir DIR --cloud URL [--url LINK]");
  engine::testing::Harness h(dataDir);
  H = &h;
  roundtest::ScriptedPlayer player(h);
  // The player's own waits then run at the same pace as those here.
  player.frame = Frame;
  P = &player;
  engine::Input::SetScreenSize(750, 1334);
  cloud::ServerConnection::Options c;
  c.url = url;
  c.tokenFile = engine::files::Join(dataDir, "cloud-token.json");
  c.deviceId = engine::Application::deviceUniqueIdentifier();
  // The connection and the settings below must be in place before "Splash" loads, since the game
  // starts up from them. The token file lies in the data folder, so devices with separate folders
  // don't share one.
  cloud::ServerConnection::SetDefault(cloud::ServerConnection::Create(c));
  engine::Prefs::SetInt("DeservedOnline", 1);
  engine::Prefs::SetInt("LocalLevelIndex", 12);
  // Eleven entries, one for each level below 12, which include the level 7 that "create" plays.
  engine::Prefs::SetString("SingleLevelStarState", "1_1_1_1_1_1_1_1_1_1_1");
  if (!link.empty()) os::DeepLinks::SetLaunchUrl(link);
  if (!h.LoadScene("Splash")) return Fail("no first scene");
  if (!RunUntil([] {
        PersonaLoomManager* m = PersonaLoomManager::Instance();
        return InLobby() && m && m->IsUserLogined();
      }, 60))
    return Fail("never signed in to the lobby");
  // Adds the difference, so the count ends at 5000 whatever the account held: 300 coins get 4700
  // more.
  GamePlayData::Instance().AddCoinNum(5000 - Coins());
  Settle(0.5);
  // With a launch link the pop-ups stay, because the acceptance window that "accept" waits for is
  // one of them.
  if (link.empty()) ClosePopUps();
  Say("ready " + engine::Application::deviceUniqueIdentifier());
  std::string buffer;
  for (;;) {
    pollfd p{0, POLLIN, 0};
    // A timeout of 0 never blocks, so the game keeps running between commands. End of input or a
    // read error ends the loop as "quit" does.
    if (poll(&p, 1, 0) > 0) {
      char chunk[256];
      ssize_t n = read(0, chunk, sizeof chunk);
      if (n <= 0) break;
      buffer.append(chunk, std::size_t(n));
    }
    // One line at most is run per turn and the rest stays buffered: after "podium a\nclo" the
    // podium runs, while "clo" waits for the rest of its line.
    auto nl = buffer.find('\n');
    if (nl != std::string::npos) {
      std::string line = buffer.substr(0, nl);
      buffer.erase(0, nl + 1);
      if (line == "quit") break;
      Command(line);
    }
    Frame();
  }
  // The game quits while the default connection is still set, and only then is the connection
  // dropped.
  engine::Engine::Get().Quit();
  cloud::ServerConnection::SetDefault(nullptr);
  Say("bye");
  return 0;
}

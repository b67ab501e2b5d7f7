#pragma once
// Receives the links that open the game (the launch link and later ones), waits for the cloud
// sign-in when needed, and hands each link to the match service. A challenge link opens the
// acceptance window of its challenge and makes the challenger a friend.
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "social/PersonaLoomMessages.h"

class MatchSummary;

class DeeplinkManager : public engine::Behaviour {
 public:
  /// The live instance; none before its object is made.
  static engine::Ref<DeeplinkManager> Instance;

  /// The link waiting for the sign-in; "" when none waits.
  std::string deepLinkUrl;
  /// The challenger to befriend after the sign-in; "" when nobody waits.
  std::string waitingFriendId;

  /// Every link the system delivers, and the launch link.
  void OnDeepLinkActivated(const std::string& url);
  /// Sign-in action: processes the waiting link, once.
  void OnFirebaseLoginedProcessLink(const CallbackLoginMessage& message);
  /// The match service's answer for a link.
  void ProcessChallengeLinkCallback(std::shared_ptr<MatchSummary> matchSummaryData, const std::string& challenger);
  /// Sign-in action: befriends the waiting challenger, once.
  void OnFirebaseLoginedAddFriend(const CallbackLoginMessage& message);

  /// The challenger of a link is befriended only when it is a device id and the device that made
  /// the challenge (a forged "from" names someone else).
  static bool IsChallengerOf(const MatchSummary& summary, const std::string& challenger);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void AddFriendLater(const std::string& id);
  bool IsFriend(const std::string& id) const;
  int listenerId_ = 0;
  /// The acceptance window waits for the lobby when the answer comes before it is shown.
  bool acceptancePending_ = false;
};

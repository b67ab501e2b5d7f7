#pragma once
// Other players' profiles (and the player's own) as fetched from Users/<id>/Profile, so that
// lists, chat, leaderboard and match rows show names and avatars without reading each time. A
// lookup reads through; a watch fills the cache with the first profile stored for an id, now or
// later, announces it with "ON_USER_PROFILE_UPDATED" and stops. Entries are kept under the id
// they were asked for, and a record that names another user is refused.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/cloud/DatabaseReference.h"
#include "platform/engine/Behaviour.h"
#include "social/PersonaLoomMessages.h"
#include "social/Profile.h"

namespace cloud {
class Database;
}

class ProfileCacheManager : public engine::Behaviour {
 public:
  /// Set when the component is created, cleared when that same component is destroyed.
  static ProfileCacheManager* Instance;

  std::shared_ptr<cloud::Database> Database;
  /// Profiles under a one-shot watch.
  std::map<std::string, cloud::DatabaseReference> DRPlayerProfiles;
  /// The cache.
  std::map<std::string, Profile> Profiles;

  /// Signed out (or no profile module): returns at once and never calls back. A cached id calls
  /// back before returning; otherwise one read, then the profile or nothing (failed, empty or
  /// refused; nothing is cached then).
  void GetUserProfile(const std::string& userId, std::function<void(const Profile*)> getCallback);
  /// Starts a one-shot watch unless the id is cached or already watched.
  void AddProfileListner(const std::string& userId);
  /// Stops and forgets the watch of that id, when there is one.
  void RemoveProfileListner(const std::string& userId);
  bool ProfileHasCached(const std::string& userId) const { return Profiles.count(userId) > 0; }
  /// The cached profile, or none.
  const Profile* GetCachedProfile(const std::string& userId) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Init();
  void OnLogOut(const CallbackLogOut& message);
  cloud::DatabaseReference ProfileReference(const std::string& userId);
  /// The record read or delivered for `userId`, when it is one and names that user.
  static const Profile* Accept(const std::string& userId, const cloud::DataSnapshot& snapshot, Profile& out);
  void Cache(const std::string& userId, const Profile& profile);

  std::map<std::string, cloud::ValueHandler> handlers_;
};

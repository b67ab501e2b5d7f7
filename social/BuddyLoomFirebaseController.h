#pragma once
// The friends module's gateway to the cloud database and owner of its cache.
#include <memory>

#include "platform/engine/Component.h"
#include "social/FriendsSystemData.h"

namespace cloud {
class Database;
}

class BuddyLoomFirebaseController : public engine::Component {
 public:
  /// The default database instance, set by initialisation.
  std::shared_ptr<cloud::Database> Database;
  bool FirebaseIsInited = false;

  /// The module's cache, made with the controller and never replaced.
  FriendsSystemData& FRIENDS_SYSTEM_DATA() { return data_; }

 private:
  FriendsSystemData data_;
};

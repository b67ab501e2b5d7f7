#pragma once
// Facade of the friends module: the single entry point the windows and the match screens use.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class BuddyLoomFirebaseController;

class BuddyLoomManager : public engine::Component {
 public:
  /// A facade has initialised.
  static bool IsInited;
  engine::Ref<BuddyLoomFirebaseController> FirebaseController;

  /// The facade, searched once among the loaded objects when not yet known.
  static BuddyLoomManager* Instance();
  /// The cloud controller; logs an error first when it is not initialised.
  BuddyLoomFirebaseController& FIREBASE_CONTROLLER();

  void Awake() override;
  void OnDestroy() override;
};

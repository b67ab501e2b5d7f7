#include "social/BuddyLoomManager.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "social/BuddyLoomFirebaseController.h"

bool BuddyLoomManager::IsInited = false;

namespace {
engine::Ref<BuddyLoomManager>& Known() {
  static engine::Ref<BuddyLoomManager> r;
  return r;
}
}  // namespace

BuddyLoomManager* BuddyLoomManager::Instance() {
  if (!Known()) Known() = engine::FindObjectOfType<BuddyLoomManager>();
  return Known().get();
}

void BuddyLoomManager::Awake() {
  if (Known() && Known().get() != this && IsInited) {
    engine::Destroy(gameObject());
    return;
  }
  FirebaseController = gameObject()->GetComponentInChildren<BuddyLoomFirebaseController>(true);
  if (!FirebaseController) FirebaseController = gameObject()->AddComponent<BuddyLoomFirebaseController>();
  IsInited = true;
}

void BuddyLoomManager::OnDestroy() {
  if (Known().get() == this) {
    Known().reset();
    IsInited = false;
  }
}

BuddyLoomFirebaseController& BuddyLoomManager::FIREBASE_CONTROLLER() {
  if (!FirebaseController->FirebaseIsInited)
    engine::Log::Error("To access FIREBASE CONTROLLER - you must be inited first. Call init method");
  return *FirebaseController;
}

ENGINE_REGISTER_COMPONENT(BuddyLoomManager, [](auto& t) { t.template Base<engine::Component>(); });

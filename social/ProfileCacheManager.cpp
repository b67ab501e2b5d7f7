/*
 * Keeps fetched profiles in a map by user id and fills it in two ways: a single read on request,
 * or a watch that ends at the first acceptable record. Both pass the record through Accept and
 * store it with Cache. DRPlayerProfiles and handlers_ describe the same watches, so an id has to
 * be added to and removed from both together. Signing out ends the watches but leaves the cached
 * profiles in place.
 */
#include "social/ProfileCacheManager.h"

#include "app/events/EventDispatcher.h"
#include "app/events/EventStringEnum.h"
#include "app/utility/GameUtility.h"
#include "platform/cloud/Database.h"
#include "platform/cloud/Path.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "social/PersonaLoomConstants.h"
#include "social/PersonaLoomManager.h"

using PersonaLoom::Constants;

ProfileCacheManager* ProfileCacheManager::Instance = nullptr;

void ProfileCacheManager::Awake() { Instance = this; }

void ProfileCacheManager::OnDestroy() {
  // at() throws for an id without a handler, so this loop relies on both maps having the same
  // keys.
  for (auto& [id, ref] : DRPlayerProfiles) ref.RemoveValueListener(handlers_.at(id));
  DRPlayerProfiles.clear();
  handlers_.clear();
  // Another component's Awake may have taken over Instance by now; that one must stay set.
  if (Instance == this) Instance = nullptr;
}

void ProfileCacheManager::Start() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m) return;
  if (m->IsFirebaseInited()) {
    Init();
    return;
  }
  engine::Ref<ProfileCacheManager> self(this);
  // The message is ignored because Init asks the manager itself whether the services are up. After
  // a failed start Database stays unset here, and ProfileReference fetches it on first use.
  m->AddOnInitAction([self](const CallbackInitFirebaseMessage&) {
    if (self) self->Init();
  });
}

void ProfileCacheManager::Init() {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m) return;
  if (m->IsFirebaseInited()) Database = cloud::Database::DefaultInstance();
  if (!m->IsUserLogined()) m->AddOnLoginAction([](const CallbackLoginMessage&) {});
  engine::Ref<ProfileCacheManager> self(this);
  m->AddOnLogOutAction([self](const CallbackLogOut& msg) {
    if (self) self->OnLogOut(msg);
  });
}

void ProfileCacheManager::OnLogOut(const CallbackLogOut& message) {
  // A failed sign-out leaves the player signed in as far as this class is concerned, so the
  // watches go on.
  if (!message.IsSuccess) return;
  for (auto& [id, ref] : DRPlayerProfiles) ref.RemoveValueListener(handlers_.at(id));
  DRPlayerProfiles.clear();
  handlers_.clear();
}

cloud::DatabaseReference ProfileCacheManager::ProfileReference(const std::string& userId) {
  if (!Database) Database = cloud::Database::DefaultInstance();
  return Database->GetReference(Constants::FirebaseRootUsersKey).ChildKey(userId).Child(Constants::UserProfileKey);
}

// On success the result points at the caller's own `out`, so it is valid just as long as that
// object. For Users/a1, a record naming "b2" gives null, and so does one without a UserID, since
// an empty id differs from "a1".
const Profile* ProfileCacheManager::Accept(const std::string& userId, const cloud::DataSnapshot& snapshot, Profile& out) {
  if (!snapshot.exists()) return nullptr;
  out = Profile::FromJson(snapshot.GetRawJsonValue());
  // A record is cached only as the user whose place it has: one that names another user would
  // show its writer's name and avatar as that user's everywhere (their own top bar included).
  if (out.UserID != userId) {
    engine::Log::Error("Profile at Users/" + userId + " names another user (" + out.UserID + "); refused");
    return nullptr;
  }
  return &out;
}

void ProfileCacheManager::Cache(const std::string& userId, const Profile& profile) {
  // Replaces an earlier entry for the id. The avatar check follows at once, so the picture can be
  // ready before a row asks for it.
  Profiles[userId] = profile;
  if (GameUtility::ist) GameUtility::ist->CheckAndUpdateAvatar(profile.AvatarUrl, nullptr);
}

// The pointer leads into the map. Adding other ids does not invalidate it, but caching the same id
// again changes the profile it shows.
const Profile* ProfileCacheManager::GetCachedProfile(const std::string& userId) const {
  auto it = Profiles.find(userId);
  return it == Profiles.end() ? nullptr : &it->second;
}

void ProfileCacheManager::GetUserProfile(const std::string& userId, std::function<void(const Profile*)> getCallback) {
  PersonaLoomManager* m = PersonaLoomManager::Instance();
  if (!m || !m->IsUserLogined()) return;
  if (auto it = Profiles.find(userId); it != Profiles.end()) {
    if (getCallback) getCallback(&it->second);
    return;
  }
  // Nothing marks a read as running, so two calls for the same uncached id before the first answer
  // start two reads and call back once each.
  auto read = ProfileReference(userId).GetValueAsync();
  engine::Ref<ProfileCacheManager> self(this);
  read->ContinueWith([self, userId, getCallback](const cloud::DataTask& t) {
    Profile p;
    const Profile* got = t.isCompletedSuccessfully() ? Accept(userId, t.result(), p) : nullptr;
    if (got && self) self->Cache(userId, *got);
    // Called even when this component is gone by now. The profile is a local of this lambda, so a
    // callback that needs it later has to copy it.
    if (getCallback) getCallback(got);
    if (got) engine::Log::Error("Get User Profile " + got->DisplayName);
  });
}

void ProfileCacheManager::AddProfileListner(const std::string& userId) {
  if (DRPlayerProfiles.count(userId) || Profiles.count(userId)) return;
  // Tested before the reference is built, because the id becomes one step of the database path.
  if (!cloud::IsValidKey(userId)) {
    engine::Log::Warning("No profile watch for an id that is not a key: " + userId);
    return;
  }
  auto ref = ProfileReference(userId);
  engine::Ref<ProfileCacheManager> self(this);
  cloud::ValueHandler handler([self, userId](const cloud::ValueChangedEventArgs& args) {
    if (!self) return;
    if (args.databaseError) {
      engine::Log::Error(args.databaseError.message);
      return;
    }
    Profile p;
    const Profile* got = Accept(userId, args.snapshot, p);
    if (!got) return;  // nothing stored yet (or a record refused): the watch stays
    self->RemoveProfileListner(userId);
    self->Cache(userId, *got);
    // Raised after Cache, so a listener that looks the id up in response finds the new profile.
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnUserProfileUpdated, *got);
  });
  // Both maps are filled before the listener is attached: if a value were delivered during
  // AddValueListener, RemoveProfileListner would already find the watch and could end it. `ref` is
  // a separate local, so it outlasts the erased entry.
  DRPlayerProfiles[userId] = ref;
  handlers_.emplace(userId, handler);
  ref.AddValueListener(handler);
}

void ProfileCacheManager::RemoveProfileListner(const std::string& userId) {
  auto it = DRPlayerProfiles.find(userId);
  if (it == DRPlayerProfiles.end()) return;
  auto h = handlers_.find(userId);
  if (h != handlers_.end()) {
    it->second.RemoveValueListener(h->second);
    handlers_.erase(h);
  }
  // Erased last, since the reference in this entry is needed above to detach the handler.
  DRPlayerProfiles.erase(it);
}

// No fields are registered: the cache and the watches are built up at run time.
ENGINE_REGISTER_COMPONENT(ProfileCacheManager, [](auto& t) { t.template Base<engine::Component>(); });

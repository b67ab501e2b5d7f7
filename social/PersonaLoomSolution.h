#pragma once
// The sign-in flow: the module's one cloud initialisation on its first frame, the anonymous
// sign-in with its time limit, and the own-profile read that makes a first profile when the
// player has none.
#include "platform/engine/Behaviour.h"
#include "social/PersonaLoomMessages.h"

class PersonaLoomSolution : public engine::Behaviour {
 public:
  /// The sign-in time limit, seconds of game time.
  float delayTime = 15.f;

  static PersonaLoomSolution* Instance();

  /// Starts a sign-in and (re)starts the time limit. Any answer cancels the limit; an answer that
  /// comes after the limit has fired is handled all the same (a late success still signs in).
  void CheckLogin();

  void Start() override;
  void OnDestroy() override;

  // Steps of the flow, public for the tests that drive them.
  void OnInit(const CallbackInitFirebaseMessage& message);
  void TimeCounter();
  void OnLoginSuccess(const CallbackLoginMessage& message);
  /// The own profile's read: keeps it, or makes and stores the first profile when it has no user
  /// id or no name; a failed read changes and writes nothing.
  void OnGetUserData(const CallbackGetUserDataMessage& message);

 private:
  /// The prompt was offered for the attempt running now (by its time limit or its failure).
  bool prompted_ = false;
};

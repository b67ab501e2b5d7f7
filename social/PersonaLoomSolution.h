#pragma once
// The anonymous cloud sign-in with its 15 s limit, and the module's one initialisation per run.
#include "platform/engine/Behaviour.h"
#include "social/Profile.h"

class PersonaLoomSolution : public engine::Behaviour {
 public:
  static constexpr float kLoginTimeOut = 15.f;
  static PersonaLoomSolution* Instance();

  /// Starts the sign-in and (re)starts the time-out. An answer to an attempt that has already
  /// timed out is dropped, so the loader advances exactly once.
  void CheckLogin();

  void Start() override;
  void OnDestroy() override;

 private:
  void LoginTimeOut();
  void LoginSucceeded(int attempt);
  void LoginFailed(int attempt, const std::string& message);
  void FinishLogin(const Profile& profile);
  int attempt_ = 0;
  bool answered_ = true;
};

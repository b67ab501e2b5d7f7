#pragma once
// The daily sign-in's state: the sign-ins counted this week and the date of the last one, kept in
// the stored settings. So far it answers whether today is signed and whether two dates are one day.
#include <memory>

#include "platform/engine/DateTime.h"

class SignInManager {
 public:
  static SignInManager& GetInstance();

  int signNum = 0;
  engine::DateTime today;
  engine::DateTime signDate;

  /// The stored date of the last sign-in falls on today's calendar day.
  bool IsSignInToday();
  /// Same year, month and day; times are ignored.
  static bool IsOneDay(const engine::DateTime& a, const engine::DateTime& b);
  /// The last sign-in's date; a stored text that does not read as a date counts as the earliest
  /// date (not signed), never as an error.
  engine::DateTime GetSignInDateTime();
  engine::DateTime GetTodayDateTime();

 private:
  static std::unique_ptr<SignInManager> instance;
};

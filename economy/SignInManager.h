#pragma once
// The daily sign-in's state: the sign-ins counted this week and the date of the last one, kept in
// the stored settings. The week starts on Monday; the count says which day cell a sign-in pays.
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
  /// Reads the stored count of this week's sign-ins into `signNum`.
  int GetSignInNum();
  /// The Monday (midnight) of the week holding `d`; Sunday belongs to the week before.
  static engine::DateTime MondayOf(const engine::DateTime& d);
  /// True when now and the last sign-in lie in different Monday-to-Sunday weeks.
  bool NeedClean();
  /// Starts a new week (count 0, date the earliest) when the week changed or when forced.
  void CheckIsNeedCleanSignData(bool isForcedClean);
  /// Records today's sign-in: the count grows by one (at most 7) and `today` is stored.
  void SiginSuccessToday();

 private:
  static std::unique_ptr<SignInManager> instance;
};

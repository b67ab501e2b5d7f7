/*
 * Reads and writes the week's sign-in count and last date through ArchiveData, and compares
 * calendar days and Monday-based weeks. The getters also refresh the public fields.
 * SiginSuccessToday stores today as last refreshed, so IsSignInToday or NeedClean must run before
 * it.
 */
#include "economy/SignInManager.h"

#include "data/ArchiveData.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

std::unique_ptr<SignInManager> SignInManager::instance;

SignInManager& SignInManager::GetInstance() {
  if (!instance) instance = std::make_unique<SignInManager>();
  return *instance;
}

bool SignInManager::IsOneDay(const engine::DateTime& a, const engine::DateTime& b) {
  return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

engine::DateTime SignInManager::GetTodayDateTime() {
  today = engine::Clock::Now();
  return today;
}

engine::DateTime SignInManager::GetSignInDateTime() {
  // The text was written in the device culture of its day; after a change of culture it may not
  // read back, and then today is simply not signed yet.
  auto parsed = engine::format::ParseGeneralDate(ArchiveData::GetInstance().GetSignInDateTime(), engine::DateTimeKind::Local);
  signDate = parsed ? *parsed : engine::DateTime::MinValue();
  return signDate;
}

bool SignInManager::IsSignInToday() { return IsOneDay(GetTodayDateTime(), GetSignInDateTime()); }

int SignInManager::GetSignInNum() {
  signNum = ArchiveData::GetInstance().GetSignInDayNum();
  return signNum;
}

engine::DateTime SignInManager::MondayOf(const engine::DateTime& d) {
  int dow = d.DayOfWeek();  // Sunday = 0
  // Wednesday (3) goes back 2 days and Sunday (0) goes back 6; Date drops the time.
  return d.Date().AddDays(-(dow == 0 ? 6 : dow - 1));
}

bool SignInManager::NeedClean() { return !IsOneDay(MondayOf(GetTodayDateTime()), MondayOf(GetSignInDateTime())); }

void SignInManager::CheckIsNeedCleanSignData(bool isForcedClean) {
  // NeedClean stands first, so today and signDate are refreshed even when the clean is forced. An
  // unreadable stored date counts as another week and so clears the count too.
  if (!NeedClean() && !isForcedClean) return;
  engine::Log::Info("Clean");
  ArchiveData& a = ArchiveData::GetInstance();
  a.SetSignInDayNum(0);
  a.SetSignInDateTime(engine::DateTime::MinValue());
}

void SignInManager::SiginSuccessToday() {
  ArchiveData& a = ArchiveData::GetInstance();
  a.SetSignInDayNum(GetSignInNum() + 1);
  a.SetSignInDateTime(today);
}

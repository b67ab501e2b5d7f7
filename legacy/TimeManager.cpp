/*
 * Keeps two dates in the preferences and measures the current run. Init clears the counters and
 * calls Load, which compares the stored start with the present and then overwrites it, so loading
 * again in the same run would measure from the previous load and normally clear the new-day flag.
 * Update counts seconds and times the frame.
 */
#include "legacy/TimeManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/Format.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

// If the manager's object has been destroyed, the reference tests false and a new one is made.
// Init is not called here.
TimeManager* TimeManager::inter() {
  static engine::Ref<TimeManager> manager;
  if (manager) return manager.get();
  engine::GameObject* go = engine::GameObject::Create("TimeManger");
  manager = go->AddComponent<TimeManager>();
  engine::DontDestroyOnLoad(go);
  return manager.get();
}

std::string TimeManager::StoredDateText(engine::DateTime value) { return engine::format::InvariantDate(value); }

std::optional<engine::DateTime> TimeManager::ParseStoredDate(const std::string& text) {
  if (auto d = engine::format::ParseInvariantDate(text, engine::DateTimeKind::Local)) return d;
  return engine::format::ParseGeneralDate(text, engine::DateTimeKind::Local);
}

void TimeManager::Init() {
  time = 0;
  curRunAppTime = 0;
  Load();
}

void TimeManager::Load() {
  const engine::DateTime now = engine::Clock::Now();
  std::string last = engine::Prefs::GetString(kLastOpenAppTime, "");
  // A missing or unreadable date counts as now, which gives zero days and no new day.
  lastCloseAppTime = last.empty() ? now : ParseStoredDate(last).value_or(now);
  double days = (now - lastCloseAppTime).TotalDays();
  // Elapsed time counts, not the calendar: 20 hours across midnight is no new day, 36 hours is.
  _isNewDay = days >= 1.0;
  if (_isNewDay)
    engine::Log::Info("New Day!  CurTime:" + engine::format::GeneralDate(now) + "  LastTime:" + engine::format::GeneralDate(lastCloseAppTime) +
                      "   DaySpan:" + engine::format::DoubleText(days));
  // On a first run the energy clock starts now, so the read below finds a date.
  if (!engine::Prefs::HasKey(kLastGetEnergyTime)) SaveGetEnergyTime();
  lastGetEnergyTime = ParseStoredDate(engine::Prefs::GetString(kLastGetEnergyTime, "")).value_or(now);
  // Must stay after the comparison, which needs the previous start.
  engine::Prefs::SetString(kLastOpenAppTime, StoredDateText(now));
}

void TimeManager::SaveGetEnergyTime() {
  lastGetEnergyTime = engine::Clock::Now();
  engine::Prefs::SetString(kLastGetEnergyTime, StoredDateText(lastGetEnergyTime));
}

int TimeManager::getLastEnergyTimeSpace() const {
  double seconds = std::trunc((engine::Clock::Now() - lastGetEnergyTime).TotalSeconds());
  // Clamped first, because converting a double outside the int range is undefined.
  return int(std::clamp(seconds, double(INT_MIN), double(INT_MAX)));
}

void TimeManager::Update() {
  const double now = engine::Time::time();
  if (now - time >= 1.0) {
    time = now;
    ++curRunAppTime;
  }
  // Taken before fpsTimeNote moves on, otherwise the frame length would be zero.
  _fpsTime = float(now - fpsTimeNote);
  fpsTimeNote = now;
}

ENGINE_REGISTER_COMPONENT(TimeManager, [](auto& t) { t.template Base<engine::Behaviour>(); });

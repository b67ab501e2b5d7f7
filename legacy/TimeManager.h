#pragma once
// The range's clock on device time: whether a day (24 hours) has passed since the previous start,
// when energy was last gained, seconds of this run and the last frame's length. Dates are stored
// in one invariant text, so a change of the device's language does not make them unreadable.
#include <optional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"

class TimeManager : public engine::Behaviour {
 public:
  static constexpr const char* kLastOpenAppTime = "LastOpenAppTime";
  static constexpr const char* kLastGetEnergyTime = "LastGetEnergyTime";

  /// Engine time of the last whole-second tick.
  double time = 0;
  double fpsTimeNote = 0;
  float _fpsTime = 0;
  /// The previous start.
  static inline engine::DateTime lastCloseAppTime;
  /// The last energy gain.
  static inline engine::DateTime lastGetEnergyTime;
  /// Whole seconds of engine time since Init.
  static inline int curRunAppTime = 0;
  static inline bool _isNewDay = false;

  /// The manager, made on first use on an object kept across scene loads ("TimeManger").
  static TimeManager* inter();
  void Init();
  void Load();
  /// The energy clock restarts now.
  void SaveGetEnergyTime();
  /// Nothing to keep: the dates are stored as they change.
  void Save() {}
  /// Whole seconds since the last energy gain (negative when the device clock went back).
  int getLastEnergyTimeSpace() const;
  bool isNewDay() const { return _isNewDay; }
  float getFpsTime() const { return _fpsTime; }

  /// A stored date: the invariant text first, then the device culture's general text (older
  /// saves); none when neither reads.
  static std::optional<engine::DateTime> ParseStoredDate(const std::string& text);
  static std::string StoredDateText(engine::DateTime value);

  void Update() override;
};

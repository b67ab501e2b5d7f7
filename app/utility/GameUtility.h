#pragma once
// Helpers nearly every window and round component uses: deep child lookup, delayed actions, the
// string hash, whole-second time stamps, the reward-time tests, time texts and the avatar cache.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace engine {
class Sprite;
class Texture2D;
}
namespace engine::ui {
class RawImage;
}

class GameUtility : public engine::Behaviour {
 public:
  /// The live instance; none when no utility object exists.
  static GameUtility* ist;
  static int freeTimeSeconds;
  static constexpr const char* Url2PathCacheKey = "Url2PathCache";

  std::map<std::string, std::string> Url2PathCache;
  int minute = 0, second = 0, milliSecond = 0;

  static engine::Transform* FindDeepChild(const engine::GameObject* parent, const std::string& name);
  template <class T>
  static T* FindDeepChild(const engine::GameObject* parent, const std::string& name) {
    engine::Transform* t = FindDeepChild(parent, name);
    return t ? t->gameObject()->template GetComponent<T>() : nullptr;
  }
  static int32_t BKDRHash(const std::string& text);
  static int32_t ConvertDateTimeInt(const engine::DateTime& localTime);
  static int64_t ConvertDateTimeInt_MillSeconds(const engine::DateTime& localTime);
  static engine::DateTime GetTimeByTimeStap(const std::string& stamp);
  static bool GetNowTimeHourIsOver6ColockCanLuckDraw();
  static bool GetLastRecieveGameOver1Hours();
  static std::string GetLastRecieveFreeCoinStringTime();
  static std::string SecondToHour(int seconds);
  /// A sprite over the whole texture, pivot at the lower-left corner, 100 pixels per unit.
  static std::unique_ptr<engine::Sprite> TextureToSprite(engine::Texture2D* texture);

  /// Runs `action` after `time` seconds of scaled time on this object; with `isInGame` only while
  /// a round controller is alive.
  engine::RoutineHandle DelayTime(float time, std::function<void()> action, bool isInGame = false);
  engine::Routine DelayTimeCoroutine(float time, std::function<void()> action, bool isInGame = false);
  std::string MSecondToTimeString(double seconds);

  // Avatar cache: each http(s) URL is downloaded once per installation and kept as a file. The
  // built-in avatar addresses are shown from the shipped head pictures, without a request.
  void CheckAndUpdateAvatar(const std::string& url, engine::ui::RawImage* image);
  /// A new sprite of the picture of `url` (centre pivot, 100 pixels per unit); the default head
  /// for an empty address, or while the picture is not cached yet.
  std::unique_ptr<engine::Sprite> GetUserAvatarSprite(const std::string& url);
  static std::string Url2FileName(const std::string& url);
  /// Decodes the bytes into a new texture shown by the image (which keeps it while it lives).
  static void UpdateAvatar(const std::string& bytes, engine::ui::RawImage* image);
  engine::Routine GetAvatar(std::string url, std::string name, engine::Ref<engine::ui::RawImage> image, bool hadImage);

  /// Set by the round controller while a round runs (DelayTime with isInGame).
  static std::function<bool()> isRoundAlive;

  void Awake() override;
  void OnDestroy() override;

 private:
  void SaveCache();
  static std::string CachePath(const std::string& name);
};

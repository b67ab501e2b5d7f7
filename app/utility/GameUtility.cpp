/*
 * Gathers static helpers for lookup, hashing and time stamps, plus an instance that runs delayed
 * actions and the avatar cache. An avatar address is tried as a built-in head, then in the URL
 * map, then as a file on disk, and is downloaded last. The map from URL to file name is stored in
 * Prefs and read back in Awake. Decoded textures are owned by a table in here, keyed by image, so
 * the order of swapping and freeing them matters.
 */
#include "app/utility/GameUtility.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/utility/ResourceManager.h"
#include "data/GamePlayData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/net/Md5.h"
#include "platform/net/WebRequest.h"

GameUtility* GameUtility::ist = nullptr;
int GameUtility::freeTimeSeconds = 3600;
// While this is empty, delayed actions that ask for a running round are dropped.
std::function<bool()> GameUtility::isRoundAlive;

namespace {
// Both directions of the stamp conversion use this epoch, so times passed in have to be local, and
// a stamp turned back into a time is local too.
engine::DateTime LocalEpoch() {
  return engine::DateTime(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc).ToLocalTime();
}

// Sets ok to whether the file could be opened, which tells a missing file from an empty one.
std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = bool(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Two(int v) { return fmt::format("{:02}", v); }
}  // namespace

// Checks all direct children before going deeper, then searches each child's subtree in turn. A
// deep match under the first child therefore wins over a shallower one under the second. The
// parent's own name is not tested.
engine::Transform* GameUtility::FindDeepChild(const engine::GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  engine::Transform* t = parent->transform();
  for (engine::Transform* c : t->children())
    if (c->gameObject()->name() == name) return c;
  for (engine::Transform* c : t->children())
    if (engine::Transform* found = FindDeepChild(c->gameObject(), name)) return found;
  return nullptr;
}

// Decodes UTF-8 into UTF-16 units, then multiplies by 131 and adds for each: "ab" gives 97 * 131 +
// 98 = 12805. The unsigned sum wraps on overflow, and the top bit is cleared so that the result is
// not negative.
int32_t GameUtility::BKDRHash(const std::string& text) {
  // Hashes UTF-16 code units' low bytes, as the stored ids were hashed.
  uint32_t h = 0;
  std::u16string units;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t cp = c;
    // The lead byte tells how many bytes follow. For C3 A9 one follows: C3 leaves 3, and adding
    // the low six bits of A9 gives E9.
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    if (extra) cp = c & (0x3F >> extra);
    // The size test stops a sequence cut off at the end of the text from reading past it.
    for (int k = 1; k <= extra && i + std::size_t(k) < text.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
    i += std::size_t(extra) + 1;
    // Code points above FFFF take two units: 1F600 becomes D83D and DE00, which add 3D and 00 to
    // the hash.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(char16_t(0xD800 + (cp >> 10)));
      units.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(char16_t(cp));
    }
  }
  for (char16_t u : units) h = h * 131u + (uint32_t(u) & 0xFFu);
  return int32_t(h & 0x7FFFFFFFu);
}

int32_t GameUtility::ConvertDateTimeInt(const engine::DateTime& t) {
  return int32_t((t - LocalEpoch()).Ticks() / engine::TimeSpan::TicksPerSecond);
}

int64_t GameUtility::ConvertDateTimeInt_MillSeconds(const engine::DateTime& t) {
  return (t - LocalEpoch()).Ticks() / engine::TimeSpan::TicksPerMillisecond;
}

engine::DateTime GameUtility::GetTimeByTimeStap(const std::string& stamp) {
  // Seven zeros turn seconds into ticks, ten million to the second. std::stoll throws if the
  // result does not fit or the text does not start with a number.
  int64_t ticks = std::stoll(stamp + "0000000");
  return LocalEpoch().AddTicks(ticks);
}

// A draw at 05:50 and a check at 06:10 on the same day fall on different dates once 6 hours are
// taken off, so the draw is free again.
bool GameUtility::GetNowTimeHourIsOver6ColockCanLuckDraw() {
  int stamp = engine::Prefs::GetInt("LuckDrawServerCoinConvertDate", 0);
  // Covers the default of 0, when no draw has been stored.
  if (stamp <= 100) return true;
  engine::DateTime now = engine::Clock::Now();
  engine::DateTime last = GetTimeByTimeStap(std::to_string(stamp));
  engine::Log::Info(fmt::format("now  day{0} hour {1}  minute {2} seconds {3}", now.Day(), now.Hour(), now.Minute(),
                                now.Second()));
  engine::Log::Info(fmt::format("lastRecieve day{0} hour {1}  minute {2} seconds {3}", last.Day(), last.Hour(),
                                last.Minute(), last.Second()));
  // The free draw renews at 06:00 local time: one draw per calendar date of local time - 6 h, so
  // the same date a month later is a new day too.
  return (now.AddHours(-6)).Date() != (last.AddHours(-6)).Date();
}

// With no stored stamp the difference is the whole time since the epoch, so the test passes. At
// exactly freeTimeSeconds it still fails.
bool GameUtility::GetLastRecieveGameOver1Hours() {
  int stamp = engine::Prefs::GetInt("LastRecieveFreeCoinTimeDate", 0);
  return int64_t(ConvertDateTimeInt(engine::Clock::Now())) - stamp > freeTimeSeconds;
}

std::string GameUtility::GetLastRecieveFreeCoinStringTime() {
  int stamp = engine::Prefs::GetInt("LastRecieveFreeCoinTimeDate", 0);
  // Summed in 64 bits so that a large stamp cannot overflow; a missing stamp gives a negative rest
  // and so the zero text.
  int64_t left = int64_t(stamp) + 3600 - ConvertDateTimeInt(engine::Clock::Now());
  if (left < 0) return "00:00:00";
  return SecondToHour(int(left));
}

std::string GameUtility::SecondToHour(int s) {
  engine::TimeSpan span(0, 0, s);
  return Two(span.Hours()) + ":" + Two(span.Minutes()) + ":" + Two(span.Seconds());
}

std::unique_ptr<engine::Sprite> GameUtility::TextureToSprite(engine::Texture2D* texture) {
  if (!texture) return nullptr;
  return engine::Sprite::Create(texture, engine::Rect{0, 0, float(texture->width()), float(texture->height())}, {0, 0},
                                100.f);
}

// The arguments are taken by value because the coroutine outlives the call. The round is tested
// after the wait, so an action is dropped if the round ended meanwhile.
engine::Routine GameUtility::DelayTimeCoroutine(float time, std::function<void()> action, bool isInGame) {
  co_await engine::Wait(time);
  if (!action) co_return;
  if (isInGame && !(isRoundAlive && isRoundAlive())) co_return;
  action();
}

engine::RoutineHandle GameUtility::DelayTime(float time, std::function<void()> action, bool isInGame) {
  return StartRoutine(DelayTimeCoroutine(time, std::move(action), isInGame));
}

// Cuts off fractions instead of rounding: 75.25 gives "01:15:250", and anything above an hour
// shows "60:00:000". The parts also stay in the minute, second and milliSecond members.
std::string GameUtility::MSecondToTimeString(double x) {
  if (x > 3600) x = 3600;
  double whole = std::trunc(x);
  minute = int(whole) / 60;
  second = int(std::trunc(x - minute * 60));
  milliSecond = int(std::trunc((x - whole) * 1000));
  return fmt::format("{:02}:{:02}:{:03}", minute, second, milliSecond);
}

// The hash gives a name of fixed length with no characters that a path would treat specially, and
// the same URL leads to the same file.
std::string GameUtility::Url2FileName(const std::string& url) { return net::Md5Hex(url); }

std::string GameUtility::CachePath(const std::string& name) {
  return (std::filesystem::path(engine::Application::persistentDataPath()) / name).string();
}

void GameUtility::SaveCache() {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [url, name] : Url2PathCache) j[url] = name;
  engine::Prefs::SetString(Url2PathCacheKey, j.dump());
}

namespace {
// The texture each avatar image shows; it goes when the image does or shows another one.
struct ShownTexture {
  engine::Ref<engine::ui::RawImage> image;
  // Owned here because the image is handed only a plain pointer.
  std::unique_ptr<engine::Texture2D> texture;
};
std::map<int64_t, ShownTexture>& Shown() {
  static std::map<int64_t, ShownTexture> shown;
  return shown;
}
// Drops the textures on an engine reset instead of keeping them until the program exits.
[[maybe_unused]] const bool kShownReset = engine::Engine::AddResetHook([] { Shown().clear(); });

std::unique_ptr<engine::Texture2D> Decode(const std::string& bytes) {
  auto texture = std::make_unique<engine::Texture2D>(2, 2);
  if (!texture->LoadImage(std::vector<uint8_t>(bytes.begin(), bytes.end()))) return nullptr;
  return texture;
}

// A new sprite over a shipped one's picture (the shipped sprite keeps its texture).
std::unique_ptr<engine::Sprite> CopyOf(engine::Sprite* shipped) {
  if (!shipped || !shipped->texture()) return nullptr;
  return engine::Sprite::Create(shipped->texture(), shipped->rect(), {0.5f, 0.5f}, 100.f);
}

std::unique_ptr<engine::Sprite> DefaultHead() { return CopyOf(ResourceManager::GetInstance().GetUnheadTexture()); }

// With a start position of 0, rfind tests only the beginning of the text; the match is
// case-sensitive.
bool IsWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }
}  // namespace

void GameUtility::UpdateAvatar(const std::string& bytes, engine::ui::RawImage* image) {
  engine::Ref<engine::ui::RawImage> alive(image);
  if (!alive) return;
  // Frees the textures of images that have since been destroyed.
  for (auto it = Shown().begin(); it != Shown().end();) it = it->second.image ? std::next(it) : Shown().erase(it);
  auto texture = Decode(bytes);
  if (!texture) {
    // Not a picture: keep what the element showed.
    engine::Log::Warning("Avatar is not a picture");
    return;
  }
  // The image gets its new texture before the table entry is replaced, since replacing it frees
  // the old texture.
  alive->SetTexture(texture.get());
  Shown()[alive->GetInstanceID()] = {alive, std::move(texture)};
}

// A null image means only that the picture should be brought into the cache.
void GameUtility::CheckAndUpdateAvatar(const std::string& url, engine::ui::RawImage* image) {
  if (url.empty()) return;
  // A number of 0 means that the address is not a built-in one.
  if (int number = GamePlayData::BuiltInAvatarNumber(url)) {
    engine::Sprite* head = ResourceManager::GetInstance().GetBuiltInAvatarSprite(number);
    engine::Ref<engine::ui::RawImage> alive(image);
    if (!alive || !head) return;
    alive->SetTexture(head->texture());
    Shown().erase(alive->GetInstanceID());  // a picture it showed before is not needed any more
    return;
  }
  if (!IsWebAddress(url)) {
    engine::Log::Warning("Avatar address is not a web address, not fetched: " + url);
    return;
  }
  auto it = Url2PathCache.find(url);
  if (it != Url2PathCache.end()) {
    bool ok = false;
    std::string bytes = ReadFile(CachePath(it->second), ok);
    if (ok) {
      if (image) UpdateAvatar(bytes, image);
      return;
    }
    // The file went missing: fetch it again.
    Url2PathCache.erase(it);
  }
  std::string name = Url2FileName(url);
  std::string path = CachePath(name);
  // A file can be on disk without a map entry, for example when the stored map could not be read;
  // it is then entered again without a download.
  if (!std::filesystem::exists(path)) {
    StartRoutine(GetAvatar(url, name, engine::Ref<engine::ui::RawImage>(image), image != nullptr));
    return;
  }
  Url2PathCache[url] = name;
  SaveCache();
  if (image) {
    bool ok = false;
    UpdateAvatar(ReadFile(path, ok), image);
  }
}

// The strings are copies and the image is a Ref because the caller and the image may be gone when
// the download ends.
engine::Routine GameUtility::GetAvatar(std::string url, std::string name, engine::Ref<engine::ui::RawImage> image,
                                       bool hadImage) {
  auto request = net::WebRequest::Get(url);
  co_await request;
  if (request->isHttpError() || request->isNetworkError()) {
    engine::Log::Error(request->error());
    co_return;
  }
  engine::Log::Info(std::to_string(request->downloadedBytes()));
  std::string path = CachePath(name);
  // Two requests for one URL can overlap; the one that ends second finds the entry and does not
  // write the file again.
  if (!Url2PathCache.count(url)) {
    engine::Log::Error("Save Avatar To : " + path);
    std::string error;
    // The URL enters the map only after the file is written, so a failed save leads to a new
    // download next time.
    if (!engine::files::WriteFileAtomic(path, request->data(), &error)) {
      engine::Log::Error("Avatar not saved: " + error);
    } else {
      Url2PathCache[url] = name;
      SaveCache();
    }
  }
  // Shows the downloaded bytes even if saving them failed.
  if (hadImage && image) UpdateAvatar(request->data(), image.get());
}

// Does not wait for a download: the caller gets the default head now and has to ask again later
// for the real picture.
std::unique_ptr<engine::Sprite> GameUtility::GetUserAvatarSprite(const std::string& url) {
  if (url.empty()) return DefaultHead();
  if (int number = GamePlayData::BuiltInAvatarNumber(url)) {
    auto head = CopyOf(ResourceManager::GetInstance().GetBuiltInAvatarSprite(number));
    return head ? std::move(head) : DefaultHead();
  }
  auto it = Url2PathCache.find(url);
  if (it == Url2PathCache.end()) {
    CheckAndUpdateAvatar(url, nullptr);
    return DefaultHead();
  }
  bool ok = false;
  std::string bytes = ReadFile(CachePath(it->second), ok);
  if (!ok) {
    // The map still has the URL here; the call finds the file unreadable, removes the entry and
    // goes on to fetch.
    CheckAndUpdateAvatar(url, nullptr);  // the kept file went missing: fetch it again
    return DefaultHead();
  }
  auto texture = Decode(bytes);
  if (!texture) return DefaultHead();
  // The sprite takes over the decoded texture, unlike the copies of shipped heads, which share
  // theirs.
  return engine::Sprite::CreateOwning(std::move(texture), {0.5f, 0.5f}, 100.f);
}

void GameUtility::Awake() {
  ist = this;
  Url2PathCache.clear();
  if (!engine::Prefs::HasKey(Url2PathCacheKey)) return;
  auto j = engine::ParseJson(engine::Prefs::GetString(Url2PathCacheKey));
  if (!j.is_object()) return;
  // Read into a separate map first, so one bad entry leaves the cache empty and not half filled.
  std::map<std::string, std::string> read;
  for (auto& [k, v] : j.items()) {
    if (!v.is_string()) return;  // not a map of texts: start empty
    read[k] = v.get<std::string>();
  }
  Url2PathCache = std::move(read);
}

void GameUtility::OnDestroy() {
  // If another instance has taken over in its Awake, its pointer is kept.
  if (ist == this) ist = nullptr;
}

ENGINE_REGISTER_COMPONENT(GameUtility, [](auto& t) { t.template Base<engine::Component>(); });

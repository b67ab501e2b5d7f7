/*
 * Fills two lists of apps to promote from JSON text and hands out the records whose pictures are
 * at hand. Start loads the "highly" document and then the common one; each load refreshes the
 * shipped pictures, takes the text from the cached copy or the shipped resource, and gives it to
 * DealPromotionMessages. There each entry is checked and goes to the ready list when FindPicture
 * has its picture, or to a needUpdate list when it has not. Events announce ready entries as they
 * are added. GetIconAdsMessageItem then steps through the common list, with adsIconIndex holding
 * its place between calls.
 */
#include "economy/PromotionGameManager.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "app/events/EventDispatcher.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextAsset.h"
#include "platform/engine/render/Texture2D.h"

namespace fs = std::filesystem;

std::string PromotionGameConfig::gameStore;
PromotionGameManager* PromotionGameManager::instance = nullptr;

std::string PromotionStoreLink(const std::string& packageId) { return "market://details?id=" + packageId; }

namespace {
EventManager& Bus() { return EventDispatcher::GetInstance().GetEventManagerInstance(); }

// Values are read through their text: 3 and "3" are the same whole number.
std::optional<int> WholeNumber(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    const auto n = v.get<long long>();
    // The range is checked before narrowing, so a larger number is refused instead of wrapping to
    // another int.
    if (n >= INT32_MIN && n <= INT32_MAX) return int(n);
    return std::nullopt;
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // Nine characters at most keep std::stoi within int, since "999999999" still fits. Longer text
    // is refused before any conversion.
    if (s.empty() || s.size() > 9) return std::nullopt;
    // One leading minus is allowed, but "-" alone is not a number. "-12" gives -12, while "+5",
    // "3.0" and " 3" are refused by the digit test.
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    for (std::size_t k = i; k < s.size(); ++k)
      if (s[k] < '0' || s[k] > '9') return std::nullopt;
    return std::stoi(s);
  }
  return std::nullopt;
}

// A missing or null key gives an empty string, which the picture and package checks later refuse.
// Other non-string values come back as their JSON text, so 42 becomes "42".
std::string Text(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

std::string CacheFolder() { return engine::Application::persistentDataPath() + "/Cache"; }
}  // namespace

// FindPicture appends the name to the cache folder, so a separator or ".." could lead out of it.
// The ".." test matches anywhere, which means that "a..b.png" is refused as well.
bool PromotionGameManager::IsPlainPictureName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

// PromotionStoreLink joins the id to the link without escaping, so characters such as "&" or "?"
// must not get through. 128 characters are still accepted, 129 are not.
bool PromotionGameManager::IsPlainPackageId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_')) return false;
  return true;
}

void PromotionGameManager::Awake() { instance = this; }

void PromotionGameManager::OnDestroy() {
  // Only the current instance clears the pointer; if a second manager has already taken over in
  // its Awake, destroying the first leaves it in place.
  if (instance == this) instance = nullptr;
}

void PromotionGameManager::Start() {
  LoadAndCheckLocalJsonTxt(true);
  LoadAndCheckLocalJsonTxt(false);
}

void PromotionGameManager::LocalLoadJsonData() { LoadAndCheckLocalJsonTxt(false); }

void PromotionGameManager::LoadAndCheckLocalJsonTxt(bool isHighly) {
  // Both picture sets are loaded whichever kind is asked for, and before the document is handled,
  // because FindPicture searches them.
  _highlyLocalTexture2d = engine::Resources::LoadAll<engine::Texture2D>("HighlyPromotionIcon");
  _commonLocalTexture2d = engine::Resources::LoadAll<engine::Texture2D>("CommonPromotionIcon");
  targetFilePath = CacheFolder() + "/JsonData";
  if (isHighly) needUpdateHighlyPromotionInfo.clear();
  else needUpdateCommonPromotionInfo.clear();
  // The error_code overloads keep file system failures from throwing. A folder that could not be
  // created shows up as the logged write error further down.
  std::error_code ec;
  if (!fs::is_directory(targetFilePath, ec)) {
    engine::Log::Info("not dictionary   " + targetFilePath);
    fs::create_directories(targetFilePath, ec);
  }
  const std::string& fileName = isHighly ? _highlyJsonTxtName : _commonJsonTxtName;
  const std::string file = targetFilePath + "/" + fileName;
  std::string text;
  // An existing copy is used in place of the shipped text, so a changed resource has no effect
  // while the copy is there. A copy that cannot be read is logged, with no fall back to the
  // resource.
  if (fs::exists(file, ec)) {
    engine::Log::Info("Already Had");
    if (auto read = engine::files::ReadFile(file)) text = std::move(*read);
    else engine::Log::Error("Cannot read " + file);
  } else {
    engine::Log::Info(" not saved");
    // Resources are looked up without the extension: dropping four characters turns
    // "HighlyPromotionLocalJson.txt" into "HighlyPromotionLocalJson".
    const std::string resource = fileName.substr(0, fileName.size() - 4);
    if (auto* asset = engine::Resources::Load<engine::TextAsset>(resource)) {
      text = asset->text();
      engine::Log::Info(resource);
      engine::Log::Info(text);
      // Written whole then renamed, so a kill mid-write leaves no half document behind; a copy lost
      // with the machine is only written again from the resource at the next start.
      std::string error;
      if (!engine::files::WriteFileAtomic(file, text, &error, /*durable=*/false))
        engine::Log::Error("Cannot write " + file + ": " + error);
    }
  }
  // Empty text, after a failed read or a missing resource, is not parsed, so the ready list keeps
  // what an earlier load put there.
  if (!text.empty()) DealPromotionMessages(text, isHighly);
}

// Shipped pictures come first, matched by name without a four-character extension ("foo.png" finds
// "foo"); then the kind's cache folder is tried under the full name. Null means that neither has a
// readable picture. The caller must have passed the name through IsPlainPictureName.
engine::Texture* PromotionGameManager::FindPicture(const std::string& textureName, bool isHighly) {
  if (textureName.size() > 4) {
    const std::string stem = textureName.substr(0, textureName.size() - 4);
    for (engine::Texture2D* t : isHighly ? _highlyLocalTexture2d : _commonLocalTexture2d)
      if (t && t->name() == stem) return t;
  }
  const std::string cached = CacheFolder() + (isHighly ? "/Texture/Highly/" : "/Texture/Common/") + textureName;
  std::error_code ec;
  if (!fs::is_regular_file(cached, ec)) return nullptr;
  std::string error;
  auto picture = engine::Texture2D::FromFile(cached, error);
  if (!picture) {
    engine::Log::Warning("Cannot read " + cached + ": " + error);
    return nullptr;
  }
  // The manager owns pictures read from the cache. They are held by unique_ptr, so pointers handed
  // out earlier stay valid when the vector grows.
  _cachedPictures.push_back(std::move(picture));
  return _cachedPictures.back().get();
}

void PromotionGameManager::DealPromotionMessages(const std::string& text, bool isHighly) {
  // Cleared before the document is judged, so a refused document leaves no old records behind.
  if (isHighly) _highlyPromotionGameList.clear();
  else _commonPromotionGameList.clear();
  const char* kind = isHighly ? "highly" : "common";
  nlohmann::json doc = engine::ParseJson(text);
  std::optional<int> interval;
  // Only the highly document needs ShowInterval. Without a whole number there, the whole document
  // is refused and showInterval keeps its earlier value.
  if (!doc.is_discarded() && doc.is_object() && isHighly && doc.contains("ShowInterval"))
    interval = WholeNumber(doc["ShowInterval"]);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("AdContent") || !doc["AdContent"].is_array() ||
      (isHighly && !interval)) {
    engine::Log::Error(std::string("Cannot parse the ") + kind + " promotion document");
    return;
  }
  if (isHighly) showInterval = *interval;
  const std::string self = engine::Application::identifier();
  int position = 0;
  for (const nlohmann::json& entry : doc["AdContent"]) {
    // The position advances for skipped entries too. A common record's weight is therefore its
    // place in the file: if entry 1 is refused, entry 2 still gets weight 2.
    const int index = position++;
    if (!entry.is_object()) {
      engine::Log::Error(std::string("Skipping a ") + kind + " promotion entry that is not an object");
      continue;
    }
    const std::string name = Text(entry, "GameName"), picture = Text(entry, "GameTextureName"),
                      package = Text(entry, "GamePackageId");
    // A missing DisplayWeight becomes a null value, which WholeNumber turns into "no weight", so
    // the highly entry is skipped below.
    std::optional<int> weight = isHighly ? WholeNumber(entry.value("DisplayWeight", nlohmann::json())) : index;
    if (!IsPlainPictureName(picture) || !IsPlainPackageId(package) || !weight) {
      engine::Log::Error(std::string("Skipping the ") + kind + " promotion entry \"" + name +
                         "\": a picture name, package id or weight that is not plain");
      continue;
    }
    engine::Texture* texture = FindPicture(picture, isHighly);
    // This only chooses the log text; shipped and cached pictures are otherwise treated alike.
    const bool shipped = texture && picture.size() > 4 && texture->name() == picture.substr(0, picture.size() - 4);
    if (isHighly) {
      HighlyPromotionGameInfo info;
      info.gameName = name;
      info.highlyGamePackageId = package;
      info.textureName = picture;
      info.showWeight = *weight;
      // An entry without a picture waits in the needUpdate list and raises no event.
      if (!texture) {
        engine::Log::Info("Image Not Load");
        needUpdateHighlyPromotionInfo.push_back(info);
        continue;
      }
      info.highlyGameIconTexture = texture;
      engine::Log::Info(shipped ? "local highly Textrue download success" : "out local highly Textrue download success");
      // This game's own entry is dropped here for the highly kind. The common list keeps it, and
      // GetMoreGameIconListWithOutSelf filters it out on reading.
      if (package != self) _highlyPromotionGameList.push_back(info);
      Bus().TriggerEvent("On_HighlyRecommentedData_DownLoad");
    } else {
      CommonPromotionGameInfo info;
      info.gameName = name;
      info.commonGamePackageId = package;
      info.textureName = picture;
      info.showWeight = *weight;
      if (!texture) {
        engine::Log::Info("Image Not Load");
        needUpdateCommonPromotionInfo.push_back(info);
        continue;
      }
      info.commonGameIconTexture = texture;
      engine::Log::Info(shipped ? "local common Textrue download success" : "out local common Textrue download success");
      _commonPromotionGameList.push_back(info);
      // Raised once per ready entry, not once per document, so later entries may still be missing
      // from the list at that moment.
      Bus().TriggerEvent("On_Common_Recommented_Icon_Chanegd");
    }
  }
  // The first waiting record moves into the current slot: with A and B waiting, A becomes current
  // and only B stays in the list. With none waiting, the slot keeps its old value.
  if (isHighly && !needUpdateHighlyPromotionInfo.empty()) {
    _currentUpdateHighlyPromotionInfo = needUpdateHighlyPromotionInfo.front();
    needUpdateHighlyPromotionInfo.erase(needUpdateHighlyPromotionInfo.begin());
  }
  if (!isHighly && !needUpdateCommonPromotionInfo.empty()) {
    _currentUpdateCommonPromotionInfo = needUpdateCommonPromotionInfo.front();
    needUpdateCommonPromotionInfo.erase(needUpdateCommonPromotionInfo.begin());
  }
}

std::vector<CommonPromotionGameInfo> PromotionGameManager::GetMoreGameIconListWithOutSelf() const {
  std::vector<CommonPromotionGameInfo> list;
  const std::string self = engine::Application::identifier();
  for (const auto& info : _commonPromotionGameList)
    if (info.commonGamePackageId != self) list.push_back(info);
  return list;
}

std::optional<CommonPromotionGameInfo> PromotionGameManager::GetIconAdsMessageItem() {
  const auto list = GetMoreGameIconListWithOutSelf();
  // The wrap happens before the index is used, which also covers a list that shrank after a
  // reload. With three apps the calls give 0, 1, 2, then 3 wraps to 0. An empty list resets the
  // index and returns below before any access.
  if (adsIconIndex >= int(list.size())) adsIconIndex = 0;
  if (list.empty()) {
    Bus().TriggerEvent("ON_Promotion_Ads_On", false);
    return std::nullopt;
  }
  CommonPromotionGameInfo info = list[std::size_t(adsIconIndex)];
  ++adsIconIndex;
  Bus().TriggerEvent("ON_Promotion_Ads_On", true);
  return info;
}

ENGINE_REGISTER_COMPONENT(PromotionGameManager, [](auto& t) { t.template Base<engine::Component>(); });

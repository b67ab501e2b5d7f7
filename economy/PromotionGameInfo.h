#pragma once
// The promoted apps of the maker: the pop-up's records (picked by weight) and the icon's records
// (shown in file order).
#include <string>

#include "platform/engine/Object.h"

namespace engine {
class Texture;
}

enum class PromotionType { Common = 0, Highly = 1 };
enum class PromotionTextureFrom { Local = 0, Playfab = 1, Internet = 2 };

/// Nothing sets or reads it; kept as the data model has it.
struct PromotionGameConfig {
  static std::string gameStore;
};

struct HighlyPromotionGameInfo {
  engine::Ref<engine::Texture> highlyGameIconTexture;
  std::string gameName;
  std::string highlyGamePackageId;
  PromotionTextureFrom iconTexturefrom = PromotionTextureFrom::Local;
  std::string textureName;
  int showWeight = 0;
};

struct CommonPromotionGameInfo {
  engine::Ref<engine::Texture> commonGameIconTexture;
  std::string gameName;
  std::string commonGamePackageId;
  PromotionTextureFrom iconTexturefrom = PromotionTextureFrom::Local;
  std::string textureName;
  int showWeight = 0;
};

/// The store page of a package ("market://details?id=" + id).
std::string PromotionStoreLink(const std::string& packageId);

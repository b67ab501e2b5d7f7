/*
 * Turns a sprite value from a resource file into a Sprite pointer. Null gives no sprite, a string
 * goes to the resource loader, and an object is looked up by its JSON text in a static map and
 * built there when absent. The map owns what it builds, so those pointers last until the reset
 * hook clears it.
 */
#include "platform/engine/render/SpriteStore.h"

#include <map>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/render/TextureRecipe.h"

namespace engine {
namespace {
std::map<std::string, std::unique_ptr<Sprite>>& Store() {
  static std::map<std::string, std::unique_ptr<Sprite>> s;
  return s;
}
const bool g_reset [[maybe_unused]] = Engine::AddResetHook([] { Store().clear(); });
}  // namespace

Sprite* SpriteStore::Read(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) return nullptr;
  if (j.is_string()) {
    std::string path = j.get<std::string>();
    Sprite* s = Resources::Load<Sprite>(path);
    if (!s) ctx.Fail("sprite '" + path + "' not found");
    return s;
  }
  if (!j.is_object() || (!j.contains("image") && !j.contains("recipe")))
    ctx.Fail("a sprite is a path, {\"image\": path} or {\"recipe\": {...}}");
  Vector2 pivot{0.5f, 0.5f};
  if (j.contains("pivot")) {
    Vector4 p = detail::ReadVector(j["pivot"], 2, ctx);
    pivot = {p.x, p.y};
  }
  float ppu = j.contains("pixelsPerUnit") ? detail::ReadFloat(j["pixelsPerUnit"], ctx) : 100.f;
  // Object keys are dumped in sorted order, so their order in the file does not matter, but
  // spelling out a default pivot gives a separate entry.
  std::string key = j.dump();
  // A slot holding no sprite counts as absent and is filled below.
  auto& slot = Store()[key];
  if (slot) return slot.get();
  if (j.contains("image")) {
    std::string path = detail::ReadResourcePath(j["image"], ctx);
    auto* tex = Resources::Load<Texture2D>(path);
    if (!tex) ctx.Fail("image '" + path + "' not found");
    slot = Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())}, pivot, ppu);
  } else {
    std::string error;
    auto tex = TextureRecipe::Paint(j["recipe"], error);
    if (!tex) ctx.Fail(error);
    tex->SetName("recipe");
    slot = Sprite::CreateOwning(std::move(tex), pivot, ppu);
  }
  return slot.get();
}

}  // namespace engine

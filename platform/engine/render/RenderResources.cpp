// Loaders for the render library's resources: materials, meshes, textures (images and recipes),
// sprites, animation clips and animator controllers. Formats: docs/resources-3d.md.
#include <nlohmann/json.hpp>

#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/render/AnimationClip.h"
#include "platform/engine/render/AnimatorController.h"
#include "platform/engine/render/GltfLoader.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/render/TextureRecipe.h"

namespace engine {
namespace {
using nlohmann::json;

// The length test comes first because the subtraction would wrap round for a string shorter than
// the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Reads a JSON resource file (comments allowed) and hands it to `make`; errors become `error`.
template <class T, class F>
Resources::Loaded LoadJson(const std::string& file, std::string& error, F&& make) {
  Resources::Loaded out;
  auto text = files::ReadFile(file);
  if (!text) {
    error = "cannot read " + file;
    return out;
  }
  json j = ParseJson(*text, kMaxJsonDepth, true);
  if (j.is_discarded()) {
    error = file + ": not valid JSON";
    return out;
  }
  LoadContext ctx(file);
  try {
    std::unique_ptr<T> made = make(j, ctx);
    out.object = made.get();
    out.owned = std::move(made);
  } catch (const LoadError& e) {
    error = e.what();
  } catch (const json::exception& e) {
    // A wrong type met by the JSON library throws without naming the file, so the file and the
    // place noted in ctx are put in front.
    error = file + ": " + (ctx.place.empty() ? std::string() : ctx.place + ": ") + e.what();
  }
  return out;
}

// Builds a material from its JSON object. Each part is optional, but a shader or texture that
// cannot be found fails the whole load. The code relies on ctx.Fail leaving by exception: nothing
// after such a call handles the bad value.
std::unique_ptr<Material> ReadMaterial(const json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("a material is an object");
  Shader* shader = nullptr;
  if (j.contains("shader")) {
    std::string name = j["shader"].get<std::string>();
    shader = Shader::Find(name);
    if (!shader) ctx.Fail("unknown shader '" + name + "'");
  }
  auto m = std::make_unique<Material>(shader);
  auto each = [&](const char* key, auto&& fn) {
    if (!j.contains(key)) return;
    if (!j[key].is_object()) ctx.Fail(std::string("'") + key + "' maps property names to values");
    for (auto& [name, value] : j[key].items()) {
      // The place, such as 'colors.tint', goes into error messages. An exception skips the clear
      // below, so LoadJson can still read it.
      ctx.place = std::string(key) + "." + name;
      fn(name, value);
    }
    ctx.place.clear();
  };
  each("colors", [&](const std::string& n, const json& v) { m->SetColor(n, detail::ReadColor(v, ctx)); });
  each("floats", [&](const std::string& n, const json& v) { m->SetFloat(n, detail::ReadFloat(v, ctx)); });
  each("vectors", [&](const std::string& n, const json& v) { m->SetVector(n, detail::ReadVector(v, 4, ctx)); });
  each("textures", [&](const std::string& n, const json& v) {
    // A texture is either a plain path or an object with 'texture', 'scale' and 'offset'. value()
    // returns a temporary, which the const reference keeps alive to the end of the lambda.
    const json& path = v.is_object() ? v.value("texture", json()) : v;
    // A null path sets no texture, yet scale and offset are still applied.
    if (!path.is_null()) {
      std::string p = detail::ReadResourcePath(path, ctx);
      Texture* t = Resources::Load<Texture>(p);
      if (!t) ctx.Fail("texture '" + p + "' not found");
      m->SetTexture(n, t);
    }
    if (v.is_object() && v.contains("scale")) {
      Vector4 s = detail::ReadVector(v["scale"], 2, ctx);
      m->SetTextureScale(n, {s.x, s.y});
    }
    if (v.is_object() && v.contains("offset")) {
      Vector4 o = detail::ReadVector(v["offset"], 2, ctx);
      m->SetTextureOffset(n, {o.x, o.y});
    }
  });
  if (j.contains("renderQueue")) m->SetRenderQueue(j["renderQueue"].get<int>());
  return m;
}

// Vertices go in first because the index check asks for vertexCount(), and triangles go in before
// the normals because recalculating them needs the faces.
std::unique_ptr<Mesh> ReadMesh(const json& j, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("vertices")) ctx.Fail("a mesh needs 'vertices'");
  auto m = std::make_unique<Mesh>();
  std::vector<Vector3> vs;
  FieldCodec<std::vector<Vector3>>::Read(vs, j["vertices"], ctx);
  m->SetVertices(std::move(vs));
  if (j.contains("uv")) {
    std::vector<Vector2> uv;
    FieldCodec<std::vector<Vector2>>::Read(uv, j["uv"], ctx);
    m->SetUVs(std::move(uv));
  }
  if (j.contains("colors")) {
    std::vector<Color> cs;
    FieldCodec<std::vector<Color>>::Read(cs, j["colors"], ctx);
    m->SetColors(std::move(cs));
  }
  std::vector<std::vector<int>> subs;
  // 'submeshes' wins when both keys are present; a plain 'triangles' list becomes submesh 0. With
  // neither, the mesh gets no triangles.
  if (j.contains("submeshes")) FieldCodec<std::vector<std::vector<int>>>::Read(subs, j["submeshes"], ctx);
  else if (j.contains("triangles")) subs.resize(1), FieldCodec<std::vector<int>>::Read(subs[0], j["triangles"], ctx);
  for (std::size_t i = 0; i < subs.size(); ++i) {
    // Checked before the lists are moved into the mesh: with 4 vertices the valid indices are 0 to
    // 3, and a list of 7 indices fails because 7 % 3 is 1.
    for (int idx : subs[i])
      if (idx < 0 || idx >= m->vertexCount()) ctx.Fail("triangle index " + std::to_string(idx) + " out of range");
    if (subs[i].size() % 3) ctx.Fail("triangle lists come in threes");
    m->SetTriangles(std::move(subs[i]), int(i));
  }
  if (j.contains("normals")) {
    std::vector<Vector3> ns;
    FieldCodec<std::vector<Vector3>>::Read(ns, j["normals"], ctx);
    m->SetNormals(std::move(ns));
  } else {
    m->RecalculateNormals();
  }
  return m;
}

// A plain image goes through FromFile, which is handed error for its message. A recipe returns a
// stand-by texture at once, so faults in it reach only the log and not the caller's error.
Resources::Loaded LoadTexture2D(const std::string& file, std::string& error) {
  Resources::Loaded out;
  if (EndsWith(file, ".tex.json")) {
    // Read when first drawn or measured (a headless run mostly never does); a bad recipe then
    // says so once and the texture is empty.
    auto t = Texture2D::Deferred([file]() -> std::unique_ptr<Texture2D> {
      std::string why;
      Resources::Loaded read = LoadJson<Texture2D>(file, why, [&](const json& j, LoadContext& ctx) {
        std::string e;
        auto painted = TextureRecipe::Paint(j, e);
        // Fail sends the painter's message down the same path as bad JSON, so the one log call
        // below covers both.
        if (!painted) ctx.Fail(e);
        return painted;
      });
      if (!read.object) Log::Error("texture not drawn: " + why);
      // Ownership passes from the general pointer to one of the exact type; after a failed read
      // the result is a null pointer.
      return std::unique_ptr<Texture2D>(static_cast<Texture2D*>(read.owned.release()));
    });
    t->SetWrapMode(TextureWrapMode::Clamp);  // as every recipe texture
    out.object = t.get();
    out.owned = std::move(t);
    return out;
  }
  auto t = Texture2D::FromFile(file, error);
  out.object = t.get();
  out.owned = std::move(t);
  return out;
}

// The lambda runs when the program's statics are initialised, which registers the loaders without
// any call from elsewhere; the bool exists only to trigger it.
const bool g_loaders [[maybe_unused]] = [] {
  Resources::RegisterLoader(typeid(Material), {".mat.json"}, [](const std::string& file, const std::string&, std::string& error) {
    return LoadJson<Material>(file, error, ReadMaterial);
  });
  Resources::RegisterLoader(typeid(Mesh), {".mesh.json"}, [](const std::string& file, const std::string&, std::string& error) {
    return LoadJson<Mesh>(file, error, ReadMesh);
  });
  Resources::RegisterLoader(typeid(Texture2D), {".png", ".jpg", ".tex.json"},
                            [](const std::string& file, const std::string&, std::string& error) {
                              return LoadTexture2D(file, error);
                            });
  // A texture asked for by its base type is the same object as the Texture2D of that path.
  Resources::RegisterLoader(typeid(Texture), {".png", ".jpg", ".tex.json"},
                            [](const std::string&, const std::string& path, std::string& error) {
                              Resources::Loaded out;
                              // owned stays empty: the object belongs to the Texture2D entry, and
                              // a second owner would delete it twice.
                              out.object = Resources::Load<Texture2D>(path);
                              if (!out.object) error = "cannot load texture '" + path + "'";
                              return out;
                            });
  Resources::RegisterLoader(typeid(AnimationClip), {".anim.json"},
                            [](const std::string& file, const std::string&, std::string& error) {
                              return LoadJson<AnimationClip>(file, error, AnimationClip::Read);
                            });
  Resources::RegisterLoader(typeid(AnimatorController), {".controller.json"},
                            [](const std::string& file, const std::string&, std::string& error) {
                              return LoadJson<AnimatorController>(file, error, AnimatorController::Read);
                            });
  // A model is a template like a JSON one; its meshes, materials, textures and clips become
  // resources under the model's path ("Models/Man/Idle").
  Resources::RegisterContainer({".gltf", ".glb"});
  // Reads a model and publishes its parts before returning the root. Warnings are logged and do
  // not stop the load, whereas a failed read returns an empty result before anything is added.
  Resources::RegisterLoader(typeid(GameObject), {".gltf", ".glb"}, [](const std::string& file, const std::string& path,
                                                                      std::string& error) {
    Resources::Loaded out;
    GltfModel model;
    if (!ReadGltfFile(file, model, error)) return out;
    for (const std::string& w : model.warnings) Log::Warning(file + ": " + w);
    for (auto& p : model.meshes) Resources::Add(typeid(Mesh), path + "/" + p.name, std::move(p.object));
    for (auto& p : model.materials) Resources::Add(typeid(Material), path + "/" + p.name, std::move(p.object));
    for (auto& p : model.textures) {
      // The alias has to come first, as the move on the next line empties p.object. It lets the
      // same texture be found as Texture or Texture2D.
      Resources::AddAlias(typeid(Texture), path + "/" + p.name, p.object.get());
      Resources::Add(typeid(Texture2D), path + "/" + p.name, std::move(p.object));
    }
    for (auto& p : model.clips) Resources::Add(typeid(AnimationClip), path + "/" + p.name, std::move(p.object));
    out.object = model.root;
    return out;
  });
  // Sprites are templates carrying a sprite renderer; a bare image also makes one.
  Resources::RegisterLoader(typeid(Sprite), {".json", ".png"}, [](const std::string& file, const std::string& path,
                                                                  std::string& error) {
    Resources::Loaded out;
    if (EndsWith(file, ".png")) {
      // The image is read straight from the file, not through Resources, so the sprite has a
      // texture of its own, apart from the Texture2D loaded from the same path.
      auto tex = Texture2D::FromFile(file, error);
      if (!tex) return out;
      // Takes the part after the last slash: 'ui/star' gives 'star'. Without a slash find_last_of
      // returns npos, and npos + 1 wraps to 0, which keeps the whole path.
      tex->SetName(path.substr(path.find_last_of('/') + 1));
      auto s = Sprite::CreateOwning(std::move(tex));
      out.object = s.get();
      out.owned = std::move(s);
      return out;
    }
    // The file is found now (a missing sprite fails the template that names it) and read when
    // the sprite is first drawn or measured; a bad file then says so once and draws nothing.
    auto s = Sprite::Deferred([path]() -> const Sprite* {
      auto* go = Resources::Load<GameObject>(path);  // a file that cannot be read says so here
      auto* r = go ? go->GetComponent<SpriteRenderer>() : nullptr;
      if (go && (!r || !r->sprite()))
        Log::Error("sprite '" + path + "' not drawn: its template has no sprite renderer with a sprite");
      return r ? r->sprite() : nullptr;
    });
    out.object = s.get();
    out.owned = std::move(s);
    return out;
  });
  return true;
}();

}  // namespace
}  // namespace engine

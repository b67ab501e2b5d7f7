/*
 * Builds the weapons, scopes and cartridges as node trees of simple solids, with proportions and
 * colours taken from one table row per id. Ids start at 1, and the builders index their table with
 * id - 1, so callers must pass an id within the table. In the models +Z runs towards the muzzle or
 * bullet tip and +Y is up. A weapon and a scope fit together by position: the weapon carries an
 * empty mount node at the top of its rail, and the scope has its origin where its rings rest. Most
 * solids overlap slightly and are merged into one mesh per moving part.
 */
#include "tools/modelgen/Items.h"

#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace modelgen {
namespace {

// ---------------------------------------------------------------- looks

enum class Action { Bolt, Pump, SemiAuto };
enum class Stock { Sporter, Thumbhole, Chassis };
enum class Muzzle { Crown, Brake, Suppressor };

// Rows fill this by position, so a new field or a changed order must be carried through the whole
// table. `ventRib` is read only for the pump and semi-automatic actions.
struct WeaponLook {
  Action action;
  Stock stock;
  Muzzle muzzle;
  int force;           // the item's first bonus amount: more force, a longer barrel
  float barrelRadius;  // at the muzzle
  vec4 stockColor, metalColor, accentColor;
  bool boxMagazine, bipod, ventRib;
};

constexpr vec4 kBlued{0.16f, 0.17f, 0.19f, 1}, kWalnut{0.42f, 0.25f, 0.13f, 1}, kBlack{0.1f, 0.1f, 0.11f, 1};
constexpr vec4 kSteel{0.5f, 0.51f, 0.53f, 1}, kGold{0.83f, 0.66f, 0.27f, 1};

// One row per weapon id, in the order of the items table.
const WeaponLook kWeapons[kWeaponCount] = {
    {Action::Bolt, Stock::Sporter, Muzzle::Crown, 5, 0.0095f, kWalnut, kBlued, kSteel, false, false, false},
    {Action::Bolt, Stock::Sporter, Muzzle::Brake, 10, 0.01f, {0.2f, 0.21f, 0.2f, 1}, kBlack, kSteel, true, false, false},
    {Action::Pump, Stock::Sporter, Muzzle::Crown, 15, 0.0115f, {0.5f, 0.3f, 0.15f, 1}, kBlued, kSteel, false, false, false},
    {Action::Bolt, Stock::Chassis, Muzzle::Brake, 35, 0.0115f, {0.45f, 0.42f, 0.3f, 1}, kBlack, {0.6f, 0.55f, 0.4f, 1}, true, true, false},
    {Action::Bolt, Stock::Thumbhole, Muzzle::Brake, 20, 0.0105f, {0.36f, 0.33f, 0.3f, 1}, kSteel, kBlack, true, false, false},
    {Action::Bolt, Stock::Chassis, Muzzle::Suppressor, 25, 0.011f, {0.15f, 0.15f, 0.16f, 1}, kBlack, {0.35f, 0.36f, 0.38f, 1}, true, false, false},
    {Action::Bolt, Stock::Chassis, Muzzle::Brake, 50, 0.0125f, {0.8f, 0.82f, 0.84f, 1}, {0.28f, 0.29f, 0.31f, 1}, {0.2f, 0.45f, 0.75f, 1}, true, true, false},
    {Action::Bolt, Stock::Thumbhole, Muzzle::Brake, 45, 0.012f, {0.3f, 0.16f, 0.08f, 1}, kGold, kBlack, true, false, false},
    {Action::SemiAuto, Stock::Sporter, Muzzle::Crown, 30, 0.012f, kBlack, {0.22f, 0.23f, 0.25f, 1}, kSteel, false, false, true},
    {Action::Bolt, Stock::Chassis, Muzzle::Suppressor, 40, 0.012f, {0.16f, 0.2f, 0.3f, 1}, {0.12f, 0.13f, 0.15f, 1}, {0.4f, 0.45f, 0.55f, 1}, true, true, false},
};

// `tube` and `objective` are radii, not diameters. `length` leaves out the sunshade, which adds
// 0.05 in front.
struct ScopeLook {
  float length, tube, objective;
  vec4 body, accent;
  bool parallax, sunshade, illuminated;
};

const ScopeLook kScopes[kScopeCount] = {
    {0.24f, 0.0127f, 0.018f, kBlack, kBlack, false, false, false},
    {0.28f, 0.0127f, 0.022f, kBlack, kSteel, false, false, false},
    {0.31f, 0.015f, 0.025f, {0.14f, 0.15f, 0.16f, 1}, kSteel, true, false, false},
    {0.34f, 0.015f, 0.028f, {0.55f, 0.5f, 0.38f, 1}, kBlack, true, false, false},
    {0.37f, 0.017f, 0.031f, kBlack, {0.7f, 0.1f, 0.08f, 1}, true, true, true},
    {0.40f, 0.017f, 0.034f, {0.1f, 0.1f, 0.11f, 1}, kGold, true, true, true},
};

// `caseRadius` is the body near the base; the neck and the projectile's width are derived from it.
// `hollow` is tested before `polymerTip` when the tip is built, and no row sets both.
struct BulletLook {
  float caseLength, caseRadius, bulletLength;
  vec4 caseColor, jacketColor, tipColor;
  bool hollow, polymerTip, boatTail;
};

constexpr vec4 kBrass{0.8f, 0.62f, 0.3f, 1}, kCopper{0.72f, 0.42f, 0.24f, 1};

const BulletLook kBullets[kBulletCount] = {
    {0.051f, 0.006f, 0.029f, kBrass, kCopper, kCopper, false, false, false},
    {0.051f, 0.006f, 0.033f, kBrass, kCopper, kCopper, false, false, true},
    {0.051f, 0.006f, 0.026f, kBrass, kCopper, {0.25f, 0.16f, 0.1f, 1}, true, false, false},
    {0.055f, 0.0062f, 0.034f, kBrass, kCopper, {0.8f, 0.12f, 0.1f, 1}, false, true, true},
    {0.058f, 0.0066f, 0.035f, {0.75f, 0.76f, 0.78f, 1}, {0.35f, 0.36f, 0.38f, 1}, {0.1f, 0.1f, 0.11f, 1}, false, true, true},
    {0.063f, 0.0068f, 0.038f, kBrass, kCopper, {0.15f, 0.4f, 0.85f, 1}, false, true, true},
};

// ---------------------------------------------------------------- helpers

constexpr float kBarrelY = 0.014f;  // the bore line above the weapon's origin
// Where a bolt action's receiver ends and its barrel begins; the shotguns use 0.18 instead.
constexpr float kReceiverFront = 0.2f;

// A side profile (z, y) extruded `thickness` across X.
Mesh Profile(const std::vector<vec2>& outline, const std::vector<std::vector<vec2>>& holes, float thickness, int material) {
  // The turn about Y lays the outline's first coordinate along the weapon's Z and its thickness
  // across X, so the outlines below can be written as seen from the side.
  Mesh m;
  m.Append(Extrude(outline, holes, thickness, material), Place(vec3(0), vec3(0, -90, 0)));
  return m;
}

std::vector<vec2> SporterStock() {
  // Points run back along the top from the fore-end, down the butt and forward along the grip and
  // belly. The other two outlines go round in the same direction; keep it when moving points.
  return {{0.3f, -0.018f},  {-0.08f, -0.018f}, {-0.13f, -0.006f}, {-0.2f, 0.004f},   {-0.46f, 0.0f},
          {-0.475f, -0.01f}, {-0.475f, -0.13f}, {-0.41f, -0.135f}, {-0.27f, -0.09f},  {-0.18f, -0.066f},
          {-0.14f, -0.115f}, {-0.1f, -0.118f},  {-0.07f, -0.05f},  {0.1f, -0.046f},   {0.27f, -0.04f},
          {0.305f, -0.03f}};
}

std::vector<vec2> ThumbholeStock() {
  // The grip is deeper here than in the sporter because Weapon cuts a thumb hole through it, z
  // -0.19 to -0.12 and y -0.095 to -0.035; the outline has to stay outside that rectangle.
  return {{0.3f, -0.018f},  {-0.08f, -0.018f}, {-0.12f, 0.002f},  {-0.22f, 0.01f},   {-0.46f, 0.004f},
          {-0.475f, -0.008f}, {-0.475f, -0.135f}, {-0.4f, -0.14f}, {-0.25f, -0.1f},   {-0.2f, -0.128f},
          {-0.1f, -0.128f},  {-0.07f, -0.05f},  {0.1f, -0.046f},   {0.27f, -0.04f},   {0.305f, -0.03f}};
}

// A skeleton stock: butt, comb and grip around two cut-outs; the fore-end is a handguard.
std::vector<vec2> ChassisStock() {
  // The body stops at z = 0.11, which is where Weapon starts the handguard; move both together.
  return {{-0.08f, -0.016f}, {-0.46f, -0.016f}, {-0.475f, -0.03f}, {-0.475f, -0.14f}, {-0.44f, -0.14f},
          {-0.3f, -0.1f},    {-0.19f, -0.075f}, {-0.15f, -0.125f}, {-0.105f, -0.125f}, {-0.075f, -0.05f},
          {0.11f, -0.045f},  {0.11f, -0.016f}};
}

void Rail(Mesh& body, int metal, float z0, float z1, float top) {
  body.Append(Box({0.022f, 0.009f, z1 - z0}, metal), Place({0, top - 0.0045f, (z0 + z1) / 2}));
  // Teeth 0.006 long repeat every 0.012, leaving equal gaps, and rise to `top` + 0.003. A bolt
  // action's rail from -0.09 to 0.19 gets 23 of them. Weapon sets the scope mount at that same
  // 0.003.
  for (float z = z0 + 0.008f; z < z1 - 0.004f; z += 0.012f)
    body.Append(Box({0.026f, 0.004f, 0.006f}, metal), Place({0, top + 0.001f, z}));
}

}  // namespace

// Maps a weapon to the scope it comes with, such as weapon 7 to scope 6. An id outside the table
// gives scope 1, so the result can be passed straight to Scope.
int WeaponScope(int id) {
  static constexpr int kScopeOf[kWeaponCount] = {1, 1, 2, 4, 3, 3, 6, 5, 4, 5};
  return id >= 1 && id <= kWeaponCount ? kScopeOf[id - 1] : 1;
}

// Pump and semi-automatic both count, which makes it true for weapons 3 and 9; ids outside the
// table give false.
bool IsShotgun(int id) { return id >= 1 && id <= kWeaponCount && kWeapons[id - 1].action != Action::Bolt; }

Model Weapon(int id) {
  const WeaponLook& w = kWeapons[id - 1];
  Model model;
  const int root = model.AddNode("Weapon" + std::to_string(id));
  // Wood is told by colour: red must exceed blue by more than 0.1. Walnut, 0.42 against 0.13,
  // passes and gets the smoother finish; weapon 5, 0.36 against 0.3, does not. Chassis stocks are
  // excluded because a tan one, 0.45 against 0.3, would pass too.
  const bool wood = w.stock != Stock::Chassis && w.stockColor.r > w.stockColor.b + 0.1f;
  const int mStock = model.AddMaterial({"Stock", w.stockColor, 0, wood ? 0.55f : 0.75f});
  const int mMetal = model.AddMaterial({"Metal", w.metalColor, 0.85f, 0.35f});
  const int mAccent = model.AddMaterial({"Accent", w.accentColor, 0.7f, 0.4f});
  const int mRubber = model.AddMaterial({"Rubber", {0.07f, 0.07f, 0.07f, 1}, 0, 0.95f});
  const int mDark = model.AddMaterial({"Bore", {0.03f, 0.03f, 0.03f, 1}, 0.5f, 0.6f});
  Mesh body;
  const bool shotgun = w.action != Action::Bolt;
  // Force 5 gives a barrel of 0.4525 and force 50 one of 0.745. The magazine tube, handguard and
  // rib are sized from this length as well.
  const float barrelLength = 0.42f + float(w.force) * 0.0065f;
  const float r = w.barrelRadius;

  // Receiver and barrel.
  if (shotgun) {
    body.Append(Box({0.046f, 0.072f, 0.22f}, mMetal), Place({0, 0.0f, 0.07f}));
    // A cylinder squashed to half its height rounds off the top of the box: it adds 0.0115 above
    // the box's top at 0.036.
    body.Append(LatheZ({{0.023f, -0.04f}, {0.023f, 0.18f}}, 20, mMetal), Place({0, 0.036f, 0}, {}, {1, 0.5f, 1}));
    body.Append(Box({0.002f, 0.03f, 0.07f}, mDark), Place({0.0235f, 0.012f, 0.08f}));  // ejection port
  } else {
    body.Append(LatheZ({{0.0245f, -0.1f}, {0.0245f, kReceiverFront}}, 24, mMetal), Place({0, kBarrelY, 0}));
    body.Append(Box({0.049f, 0.03f, 0.3f}, mMetal), Place({0, -0.004f, 0.05f}));
    body.Append(Box({0.002f, 0.016f, 0.07f}, mDark), Place({0.0247f, 0.02f, 0.05f}));  // ejection port
  }
  // The barrel starts where the receiver ends: the shotgun's box is 0.22 long around z = 0.07 and
  // so reaches 0.18.
  const float z0 = shotgun ? 0.18f : kReceiverFront, z1 = z0 + barrelLength;
  const float barrelY = shotgun ? 0.018f : kBarrelY;
  body.Append(LatheZ({{r * 1.45f, z0}, {r * 1.45f, z0 + 0.03f}, {r * 1.15f, z0 + 0.09f}, {r, z1 - 0.004f}, {r * 0.9f, z1}},
                     20, mMetal, true, {1}),
              Place({0, barrelY, 0}));
  // The dark disc stands 0.0005 in front of the barrel's end, as two surfaces at the same depth
  // would flicker. The half turn makes it face forward.
  body.Append(Disc(r * 0.55f, 12, mDark), Place({0, barrelY, z1 + 0.0005f}, {0, 180, 0}));  // the bore
  body.Append(LatheZ({{r * 1.6f, z0 - 0.004f}, {r * 1.6f, z0 + 0.012f}}, 20, mAccent), Place({0, barrelY, 0}));  // barrel nut
  // Follows the foremost point of the barrel and whatever is fitted to it, for the FirePosition
  // node below. Weapon 1 ends at 0.2 + 0.4525 = 0.6525; weapon 7 with its brake at 0.2 + 0.745 +
  // 0.07 = 1.015.
  float muzzle = z1;
  if (w.muzzle == Muzzle::Brake) {
    // The brake's radius follows the barrel, and it begins 0.01 behind the barrel's end so that no
    // gap shows. A new muzzle device must also move `muzzle` forward by its own length.
    const float br = r * 1.55f, bl = 0.07f;
    body.Append(LatheZ({{br, z1 - 0.01f}, {br, z1 + bl}}, 16, mMetal), Place({0, barrelY, 0}));
    for (int k = 0; k < 3; ++k)
      for (float side : {-1.f, 1.f})
        body.Append(Box({0.003f, br * 1.2f, 0.011f}, mDark), Place({side * br * 0.95f, barrelY, z1 + 0.012f + float(k) * 0.018f}));
    muzzle = z1 + bl;
  } else if (w.muzzle == Muzzle::Suppressor) {
    const float sr = 0.021f, sl = 0.17f;
    // The suppressor starts behind the barrel's end and closes to the axis at both ends. Its
    // radius is fixed, so it doesn't grow with the barrel as the brake does.
    body.Append(LatheZ({{0, z1 - 0.02f}, {sr * 0.8f, z1 - 0.02f}, {sr, z1 - 0.01f}, {sr, z1 + sl - 0.01f},
                        {sr * 0.7f, z1 + sl}, {0, z1 + sl}},
                       24, mRubber, false, {1, 4}),
                Place({0, barrelY, 0}));
    body.Append(LatheZ({{sr * 1.04f, z1 + 0.01f}, {sr * 1.04f, z1 + 0.025f}}, 24, mAccent), Place({0, barrelY, 0}));
    muzzle = z1 + sl;
  }

  // Action parts: a bolt with its handle, or a pump and magazine tube.
  if (w.action == Action::Bolt) {
    body.Append(LatheZ({{0.0095f, -0.11f}, {0.0095f, 0.02f}}, 14, mAccent), Place({0.012f, kBarrelY + 0.006f, 0}));
    body.Append(Cylinder(0.0045f, 0.05f, 10, mAccent), Place({0.045f, kBarrelY - 0.004f, -0.085f}, {0, 0, 70}));
    // The bolt knob shares the stock's material on a sporter and is rubber on the other stocks.
    body.Append(Sphere(0.011f, 14, w.stock == Stock::Sporter ? mStock : mRubber), Place({0.068f, kBarrelY - 0.013f, -0.085f}));
  } else {
    // The tube stops at 82% of the barrel's length, so it stays short of the muzzle whatever the
    // force.
    const float tubeEnd = z0 + barrelLength * 0.82f;
    body.Append(LatheZ({{0.0105f, z0 - 0.02f}, {0.0105f, tubeEnd}, {0.006f, tubeEnd + 0.006f}}, 16, mMetal), Place({0, -0.014f, 0}));
    if (w.action == Action::Pump) {
      std::vector<vec2> ribs;
      // Nine low points at radius 0.021 alternate with eight ridges at 0.0235, which gives the
      // pump its grip grooves; the last step adds no ridge, so the profile ends low.
      for (int k = 0; k <= 8; ++k) {
        ribs.push_back({0.021f, 0.19f + float(k) * 0.022f});
        if (k < 8) ribs.push_back({0.0235f, 0.2f + float(k) * 0.022f});
      }
      body.Append(LatheZ(ribs, 20, mStock), Place({0, -0.006f, 0}, {}, {1.05f, 0.95f, 1}));
    } else {
      body.Append(LatheZ({{0.02f, 0.17f}, {0.022f, 0.2f}, {0.022f, 0.42f}, {0.018f, 0.45f}}, 20, mStock), Place({0, -0.004f, 0}, {}, {1.05f, 1, 1}));
    }
    if (w.ventRib) body.Append(Box({0.008f, 0.004f, barrelLength - 0.02f}, mMetal), Place({0, barrelY + r + 0.002f, z0 + barrelLength / 2}));
    // The bead is the front sight. It sits higher when there is a rib, which would otherwise bury
    // it.
    body.Append(Sphere(0.0025f, 8, mAccent), Place({0, barrelY + r + (w.ventRib ? 0.005f : 0.001f), z1 - 0.01f}));  // bead
  }

  // Trigger, guard and magazine.
  {
    std::vector<vec2> guard = RoundedRect({-0.055f, -0.085f}, {0.03f, -0.03f}, 0.02f);
    // The opening is smaller than the guard by 0.008 at the front, back and bottom and by 0.004 at
    // the top, and that difference is the thickness of the bow.
    std::vector<vec2> opening = RoundedRect({-0.047f, -0.077f}, {0.022f, -0.034f}, 0.015f);
    body.Append(Profile(guard, {opening}, 0.009f, mMetal), Place({0, 0.0f, shotgun ? 0.02f : 0.0f}));
    body.Append(Box({0.005f, 0.03f, 0.007f}, mAccent), Place({0, -0.05f, shotgun ? 0.018f : -0.002f}, {-12, 0, 0}));
  }
  if (w.boxMagazine) {
    // Magazine and base pad lean by the same 6 degrees; change both together or the pad no longer
    // sits square on its end.
    body.Append(Box({0.032f, 0.075f, 0.075f}, mMetal), Place({0, -0.06f, 0.075f}, {-6, 0, 0}));
    body.Append(Box({0.036f, 0.008f, 0.08f}, mRubber), Place({0, -0.1f, 0.08f}, {-6, 0, 0}));
  } else if (!shotgun) {
    // Only a bolt action without a box magazine gets this plate; the shotguns feed from the tube
    // under the barrel.
    body.Append(Box({0.034f, 0.006f, 0.08f}, mMetal), Place({0, -0.05f, 0.075f}));  // floorplate
  }

  // Stock.
  const float stockZ = shotgun ? 0.04f : 0.f;
  // Sporter and thumbhole outlines move with `stockZ`, which brings a shotgun's stock 0.04
  // forward. The chassis is placed at 0, which agrees with the table, where its rows are all bolt
  // actions.
  switch (w.stock) {
    case Stock::Sporter:
      body.Append(Profile(SporterStock(), {}, 0.046f, mStock), Place({0, 0, stockZ}));
      break;
    case Stock::Thumbhole:
      body.Append(Profile(ThumbholeStock(), {RoundedRect({-0.19f, -0.095f}, {-0.12f, -0.035f}, 0.02f)}, 0.046f, mStock),
                  Place({0, 0, stockZ}));
      break;
    case Stock::Chassis:
      body.Append(Profile(ChassisStock(), {RoundedRect({-0.43f, -0.115f}, {-0.33f, -0.04f}, 0.015f),
                                           RoundedRect({-0.3f, -0.08f}, {-0.23f, -0.035f}, 0.012f)},
                          0.036f, mStock),
                  Place({0, 0, 0}));
      // Cheek rest on posts, and a free-floating handguard.
      body.Append(Box({0.036f, 0.016f, 0.14f}, mAccent), Place({0, 0.004f, -0.34f}));
      for (float z : {-0.37f, -0.31f}) body.Append(Cylinder(0.004f, 0.03f, 8, mMetal), Place({0, 0.0f, z}));
      // The handguard covers 55% of the barrel from the point where the chassis body ends. It has
      // eight sides, and 22.5 degrees is half the step between two of them.
      body.Append(LatheZ({{0.027f, 0.11f}, {0.027f, 0.11f + barrelLength * 0.55f}}, 8, mStock), Place({0, kBarrelY - 0.004f, 0}, {0, 0, 22.5f}));
      break;
  }
  // The butt pad is 0.018 thick around z = -0.482, so its front face reaches 0.002 into the stock,
  // which ends at -0.475. It uses `stockZ` to stay with a shifted stock.
  body.Append(Box({w.stock == Stock::Chassis ? 0.04f : 0.048f, 0.13f, 0.018f}, mRubber),
              Place({0, w.stock == Stock::Chassis ? -0.082f : -0.067f, stockZ - 0.482f}));

  // A rail on top for the scope.
  const float railTop = shotgun ? 0.06f : kBarrelY + 0.036f;
  const float rail0 = shotgun ? -0.02f : -0.09f, rail1 = shotgun ? 0.16f : 0.19f;
  body.Append(Box({0.018f, railTop - 0.03f, rail1 - rail0 - 0.02f}, mMetal), Place({0, (railTop + 0.02f) / 2 - 0.005f, (rail0 + rail1) / 2}));
  Rail(body, mMetal, rail0, rail1, railTop);

  if (w.bipod) {
    body.Append(Box({0.03f, 0.018f, 0.03f}, mMetal), Place({0, -0.025f, 0.4f}));
    for (float side : {-1.f, 1.f}) {
      // The sign of `side` mirrors the splay, so one line makes both legs. The rubber feet are
      // placed by their own coordinates, not derived from the leg, and must be moved along with
      // it.
      body.Append(Cylinder(0.0055f, 0.2f, 10, mMetal), Place({side * 0.03f, -0.11f, 0.43f}, {-15, 0, side * -14}));
      body.Append(Sphere(0.009f, 10, mRubber), Place({side * 0.055f, -0.205f, 0.455f}));
    }
  }

  model.AddMesh(model.AddNode("Body", root), std::move(body), "Weapon" + std::to_string(id));
  // Lies on the bore line at the very front, past a brake or suppressor, so that it is never
  // inside the weapon.
  model.AddNode("FirePosition", root, {0, barrelY, muzzle});
  // The height is the top of the rail's teeth and the z its middle: 0.053 and 0.05 on a bolt
  // action. Scope has its origin at its feet, so placing a scope at this node seats it. Icons
  // looks the node up by this exact name.
  model.AddNode("ScropeParent", root, {0, railTop + 0.003f, (rail0 + rail1) / 2});
  return model;
}

Model Scope(int id) {
  const ScopeLook& s = kScopes[id - 1];
  Model model;
  const int root = model.AddNode("Scope" + std::to_string(id));
  const int mBody = model.AddMaterial({"Body", s.body, 0.4f, 0.45f});
  const int mAccent = model.AddMaterial({"Accent", s.accent, 0.8f, 0.3f});
  const int mRubber = model.AddMaterial({"Rubber", {0.06f, 0.06f, 0.06f, 1}, 0, 0.95f});
  const int mMetal = model.AddMaterial({"Mount", {0.12f, 0.12f, 0.13f, 1}, 0.8f, 0.4f});
  // The glass is blended, with alpha 0.55, so the icon renderer draws it after the opaque parts
  // and the tube shows through.
  Material glass{"Glass", {0.32f, 0.48f, 0.62f, 0.55f}, 0, 0.05f, true};
  const int mGlass = model.AddMaterial(glass);
  const int mDot = model.AddMaterial({"Illumination", {0.9f, 0.15f, 0.1f, 1}, 0, 0.5f, false, false, {0.9f, 0.1f, 0.05f}});

  // Since the bell's radius cancels out, its underside is 0.014 above the rail for each scope: an
  // objective of 0.018 puts the axis at 0.032.
  const float axis = s.objective + 0.014f;  // the tube clears the rail under the objective
  const float half = s.length / 2;
  const float t = s.tube, o = s.objective, e = t * 1.45f;
  // Eyepiece bell, tube, turret saddle, objective bell (and sunshade).
  std::vector<vec2> profile = {{e * 0.85f, -half},        {e, -half + 0.006f},          {e, -half + 0.045f},
                               {t * 1.2f, -half + 0.065f}, {t, -half + 0.075f},          {t, half - 0.1f},
                               {o * 0.9f, half - 0.04f},   {o, half - 0.025f},           {o, half}};
  // The front lens is placed from this value, so it moves forward with the sunshade.
  const float front = half + (s.sunshade ? 0.05f : 0.f);
  if (s.sunshade) profile.push_back({o * 0.96f, front});
  Mesh body;
  body.Append(LatheZ(profile, 28, mBody, false, {2, 5, 8}), Place({0, axis, 0}));
  body.Append(LatheZ({{o * 1.02f, half - 0.015f}, {o * 1.02f, half - 0.004f}}, 28, mAccent), Place({0, axis, 0}));
  // Power ring with grip ribs behind the saddle.
  std::vector<vec2> ribs;
  for (int k = 0; k <= 6; ++k) {
    // Low points at 1.25 and ridges at 1.33 times the tube radius alternate, each ridge halfway
    // along a 0.006 step.
    ribs.push_back({t * 1.25f, -half + 0.078f + float(k) * 0.006f});
    if (k < 6) ribs.push_back({t * 1.33f, -half + 0.081f + float(k) * 0.006f});
  }
  body.Append(LatheZ(ribs, 24, mBody), Place({0, axis, 0}));
  body.Append(LatheZ({{e * 1.01f, -half - 0.001f}, {e * 1.01f, -half + 0.012f}}, 28, mRubber), Place({0, axis, 0}));
  // Equals 0.14 - 0.42 x length, so the turrets move back as scopes grow: 0.0392 for a length of
  // 0.24 and -0.028 for 0.40.
  const float saddle = -half + 0.14f + s.length * 0.08f;
  body.Append(LatheZ({{t * 1.45f, saddle - 0.032f}, {t * 1.45f, saddle + 0.032f}}, 24, mBody), Place({0, axis, 0}));
  // Turrets: elevation on top, windage to the right, parallax (or illumination) to the left.
  auto turret = [&](const vec3& dir, float radius, float height, bool accent) {
    std::vector<vec2> knob;
    // Starts just inside the saddle, whose radius is 1.45 times the tube's, so the knob's foot is
    // sunk in it and leaves no gap.
    const float base = t * 1.4f;
    knob.push_back({radius * 0.8f, base});
    knob.push_back({radius * 0.8f, base + height * 0.4f});
    for (int k = 0; k <= 5; ++k) {
      // Six low rings from 45% to 95% of the height with five wider ones between them make the
      // knurling, above a plain stem.
      knob.push_back({radius, base + height * (0.45f + 0.1f * float(k))});
      if (k < 5) knob.push_back({radius * 1.08f, base + height * (0.5f + 0.1f * float(k))});
    }
    knob.push_back({radius * 0.9f, base + height});
    Mesh m = Lathe(knob, 12, mBody);  // a knob is a few dozen pixels across even at the eye
    // The knob is turned on the Y axis, and this rotation swings that axis to `dir`. The placement
    // then moves it to the saddle, so the order of the product matters.
    quat q = glm::rotation(vec3(0, 1, 0), dir);
    body.Append(m, glm::translate(mat4(1.f), vec3(0, axis, saddle)) * glm::mat4_cast(q));
    body.Append(Lathe({{radius * 0.5f, base + height}, {radius * 0.5f, base + height + 0.002f}}, 12, accent ? mAccent : mMetal),
                glm::translate(mat4(1.f), vec3(0, axis, saddle)) * glm::mat4_cast(q));
  };
  turret({0, 1, 0}, 0.012f + t * 0.2f, 0.022f, true);
  turret({1, 0, 0}, 0.011f + t * 0.2f, 0.02f, false);
  if (s.parallax) turret({-1, 0, 0}, 0.013f + t * 0.25f, 0.016f, false);
  // The lamp is just beyond the end of the left-hand knob; the rows that set `illuminated` also
  // set `parallax`, so the knob is there.
  if (s.illuminated) body.Append(Sphere(0.003f, 8, mDot), Place({-t * 1.45f - 0.02f, axis, saddle}));
  // Rings on their bases, resting on the rail at the origin.
  for (float z : {-half * 0.42f, half * 0.36f}) {
    body.Append(Torus(t * 1.02f + 0.003f, 0.0035f, 24, 6, mMetal), Place({0, axis, z}, {90, 0, 0}, {1, 2.2f, 1}));
    // The block fills the height between the rail at y = 0 and the underside of the tube, so it
    // grows with the axis.
    body.Append(Box({0.024f, axis - t - 0.002f, 0.016f}, mMetal), Place({0, (axis - t) / 2, z}));
    for (float side : {-1.f, 1.f}) body.Append(Cylinder(0.0025f, 0.008f, 8, mAccent), Place({side * 0.014f, 0.006f, z}, {0, 0, 90}));
  }
  model.AddMesh(model.AddNode("Body", root), std::move(body), "Scope" + std::to_string(id));

  // The lenses: discs in their nodes' local x-z planes, the eyepiece facing the eye (-Z).
  const int lens = model.AddNode("Lens", root, {0, axis, -half + 0.004f}, Euler({-90, 0, 0}));
  Mesh eye;
  // The disc's turn cancels the node's -90 about X, leaving it facing back to the eye while the
  // node's own x-z plane stays the plane of the lens.
  eye.Append(Disc(e * 0.82f, 24, mGlass), Place(vec3(0), {90, 0, 0}));
  model.AddMesh(lens, std::move(eye), "Lens");
  const int frontLens = model.AddNode("FrontLens", root, {0, axis, front - 0.006f}, Euler({90, 0, 0}));
  Mesh glassFront;
  // Here the node's turn and the disc's add up to 180 degrees, so this lens faces forward.
  glassFront.Append(Disc(o * 0.92f, 28, mGlass), Place(vec3(0), {90, 0, 0}));
  model.AddMesh(frontLens, std::move(glassFront), "FrontLens");
  return model;
}

Model Bullet(int id) {
  const BulletLook& b = kBullets[id - 1];
  Model model;
  const int root = model.AddNode("Bullet" + std::to_string(id));
  const int mCase = model.AddMaterial({"Case", b.caseColor, 0.9f, 0.28f});
  const int mJacket = model.AddMaterial({"Jacket", b.jacketColor, 0.9f, 0.3f});
  const int mTip = model.AddMaterial({"Tip", b.tipColor, b.polymerTip ? 0.f : 0.6f, b.polymerTip ? 0.35f : 0.4f});
  const int mPrimer = model.AddMaterial({"Primer", {0.7f, 0.68f, 0.62f, 1}, 0.9f, 0.3f});

  // The neck is 62% of the body's radius, and the projectile below is cut from the neck, so one
  // radius in the table scales the whole cartridge.
  const float R = b.caseRadius, L = b.caseLength, neck = R * 0.62f;
  // Rim, extractor groove, tapering body, shoulder, neck.
  Mesh shell = LatheZ({{0, 0},
                       {R * 1.02f, 0},
                       {R * 1.02f, 0.0013f},
                       {R * 0.8f, 0.0019f},
                       {R * 0.8f, 0.0029f},
                       {R, 0.0042f},
                       {R * 0.95f, L * 0.82f},
                       {neck, L * 0.9f},
                       {neck, L},
                       {neck * 0.9f, L}},
                      32, mCase, false, {1, 2, 3, 4, 5, 6, 7, 8});
  // The primer lies 0.0002 behind the base, to show in front of it instead of sharing its plane.
  shell.Append(Disc(R * 0.34f, 16, mPrimer), Place({0, 0, -0.0002f}));
  const int caseNode = model.AddNode("Case", root);
  model.AddMesh(caseNode, std::move(shell), "Case");

  // The projectile: a cylinder from inside the neck, an ogive to the tip.
  const float seat = L - b.bulletLength * 0.3f;
  // 30% of the projectile sits inside the case. For cartridge 1 its base is at 0.051 - 0.0087 =
  // 0.0423. The projectile has its own node and is modelled from its base, so it can move without
  // the case.
  const int projectile = model.AddNode("Projectile", root, {0, 0, seat});
  const float br = neck * 0.96f, len = b.bulletLength;
  // A boat tail starts at 75% of full width and reaches it after 12% of the length; a flat base
  // does so almost at once. The straight part runs to the middle.
  std::vector<vec2> jacket = {{b.boatTail ? br * 0.75f : br, 0}, {br, b.boatTail ? len * 0.12f : 0.0005f}, {br, len * 0.5f}};
  const int arc = 10;
  // The jacket stops short where another piece finishes the nose: at 90% of the length for a
  // hollow point and 82% for a polymer tip.
  const float ogiveEnd = b.hollow ? len * 0.9f : (b.polymerTip ? len * 0.82f : len);
  for (int k = 1; k <= arc; ++k) {
    float u = float(k) / float(arc);
    // A quarter ellipse: full width at u = 0, 80% at u = 0.6 and a point at u = 1. The max keeps a
    // rounding error from taking the root of a negative number.
    float radius = br * std::sqrt(std::max(1 - u * u, 0.f));
    // The floor keeps the nose open, at 45% of the width for a hollow point and 32% for a polymer
    // tip. The pieces added below start from these same radii, so the numbers must change in
    // pairs.
    if (b.hollow) radius = std::max(radius, br * 0.45f);
    if (b.polymerTip) radius = std::max(radius, br * 0.32f);
    jacket.push_back({radius, len * 0.5f + (ogiveEnd - len * 0.5f) * u});
  }
  Mesh slug = LatheZ(jacket, 24, mJacket, false, {0, 2});
  // The band runs from 28% to 33% of the length and so straddles the case mouth, which stands at
  // 30%.
  slug.Append(LatheZ({{br * 1.01f, len * 0.28f}, {br * 1.01f, len * 0.33f}}, 24, mTip == mJacket ? mJacket : mCase), mat4(1.f));
  if (b.hollow) {
    // The profile goes back from the rim to the axis, so it forms a pit a tenth of the length
    // deep.
    slug.Append(LatheZ({{br * 0.45f, ogiveEnd}, {br * 0.2f, ogiveEnd - len * 0.08f}, {0, ogiveEnd - len * 0.1f}}, 16, mTip, false), mat4(1.f));
  } else if (b.polymerTip) {
    // The tip takes over at the jacket's end and closes to a point at the full length, so the
    // cartridge's overall length doesn't depend on the kind of tip.
    slug.Append(LatheZ({{br * 0.32f, ogiveEnd}, {br * 0.12f, len * 0.97f}, {0, len}}, 16, mTip, false), mat4(1.f));
  } else {
    slug.Append(Sphere(br * 0.06f, 8, mTip), Place({0, 0, len}));
  }
  model.AddMesh(projectile, std::move(slug), "Projectile");
  return model;
}

}  // namespace modelgen

// What the round needs of its resources, checked on the shipped files: the five level scenes, the
// shooter rig, every weapon, bullet and impact the item tables name, the bullet holes and the
// authored target arrangements, and the numbers the round's screens show. A broken resource fails
// here with the name of what is missing.
#include <set>

#include <gtest/gtest.h>

#include "app/toolkit/Tav_TweenRuntime.h"
#include "app/utility/GameUtility.h"
#include "app/utility/ResourceManager.h"
#include "app/windows/GameUIRoot.h"
#include "app/windows/UIGameController.h"
#include "data/GamePlayData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/render/AnimationClip.h"
#include "platform/engine/render/Animator.h"
#include "platform/engine/render/AnimatorController.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshFilter.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/fracture/MeshFracture.h"
#include "round/CameraAnimation.h"
#include "round/CameraShake.h"
#include "round/CircleHitTarget.h"
#include "round/GameManager.h"
#include "round/GunBullet.h"
#include "round/GunFireControl.h"
#include "round/HumanHitTarget.h"
#include "round/LandMarks.h"
#include "round/LocalPlayer.h"
#include "round/ScopeViewUV.h"
#include "round/WeaponType.h"
#include "round/BalloonTarget.h"
#include "round/ExplosionTarget.h"
#include "tests/content/Arrangements.h"
#include "tests/content/ContentDb.h"

namespace {

using engine::GameObject;


GameObject* Find(const GameObject* root, const std::string& name) {
  engine::Transform* t = GameUtility::FindDeepChild(root, name);
  return t ? t->gameObject() : nullptr;
}

// Returns the ids of an item table as text, ready to be joined to a resource prefix: an id of 7
// becomes "Weapon7" or "Bullet7". The set sorts them as strings, so "10" comes before "2".
std::set<std::string> ItemModels(const char* table) {
  std::set<std::string> ids;
  ContentDb db{ContentDb::BuiltPath()};
  for (const auto& row : db.Rows(table)) ids.insert(std::to_string(row.at("id").integer));
  return ids;
}

class RoundContentTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for every test, so each test has its own harness, made before
  // the body runs and destroyed after it.
  engine::testing::Harness h;
};

// Loads the scenes one after another and looks the round's objects up by type once each is loaded.
// A failed ASSERT returns from the whole test, so the scenes after it are not reached, while a
// failed EXPECT lets the loop go on; SCOPED_TRACE adds the scene name to either message.
TEST_F(RoundContentTest, EveryLevelSceneHoldsTheRoundsPieces) {
  for (const char* scene : {"Scene1", "Scene5", "Scene3", "Scene18", "Scene64"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(h.LoadScene(scene));
    auto* gm = engine::FindObjectOfType<GameManager>();
    ASSERT_TRUE(gm);
    EXPECT_TRUE(gm->meshFracture) << "the scene's breaker";
    ASSERT_GE(gm->_playerSpawn.size(), 3u) << "levels use spawn points 0 to 2, the fifth duel card 2";
    // Comparing with the spawn count keeps both lists at the same length, so a scene that gains a
    // spawn point needs a shadow to go with it.
    EXPECT_EQ(gm->_shadowSpawn.size(), gm->_playerSpawn.size());
    for (auto& s : gm->_shadowSpawn) EXPECT_FALSE(s->activeSelf()) << "shadows start off";
    auto* ui = engine::FindObjectOfType<UIGameController>();
    ASSERT_TRUE(ui);
    EXPECT_TRUE(ui->UIFrontMain) << "the controller's \"UIRootMain\" layer";
    // The range is closed all round by separate thin boxes, so no shot escapes.
    GameObject* bounds = h.Find("RangeBounds");
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->GetComponentsInChildren<engine::BoxCollider>().size(), 6u);
    // In the arrangement test this tag marks surfaces that belong to a target, and a boundary wall
    // belongs to none.
    for (auto* c : bounds->GetComponentsInChildren<engine::Collider>()) EXPECT_FALSE(c->CompareTag("SniperTarget"));
    auto* marks = engine::FindObjectOfType<LandMarks>();
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->_leftLandMarks.size(), 10u);
    EXPECT_EQ(marks->_rightLandMarks.size(), 10u);
  }
}

// Instantiates the rig by itself, without loading a scene, and checks its state right after
// creation: which cameras start disabled, which layers they draw and which animator triggers
// exist. Missing components stop the test where later lines read through them.
TEST_F(RoundContentTest, TheRigHasItsPivotCamerasTweensAndIntro) {
  GameObject* rig = engine::Instantiate(ResourceManager::GetInstance().GetLocalPlayer());
  ASSERT_TRUE(rig);
  auto* player = rig->GetComponent<LocalPlayer>();
  auto* gun = rig->GetComponent<GunFireControl>();
  ASSERT_TRUE(player && gun && rig->GetComponent<CameraAnimation>());
  EXPECT_EQ(player->playerState(), PlayerState::Prepare);
  // The pivot has to be the first child, not merely present: it is fetched by index 0, so putting
  // another child before it fails here.
  ASSERT_EQ(rig->transform()->GetChild(0)->gameObject()->name(), "Pivot");
  EXPECT_TRUE(player->_currentWeaponParent);
  // Layer 8 pairs with the bit 1 << 8, or 256, in the camera masks below; moving the weapon to
  // another layer means changing both masks.
  EXPECT_EQ(player->_currentWeaponParent->gameObject()->layer(), 8);
  auto* intro = rig->GetComponent<engine::Animator>();
  ASSERT_TRUE(intro && intro->runtimeAnimatorController());
  std::set<std::string> triggers;
  for (auto& t : intro->runtimeAnimatorController()->transitions()) triggers.insert(t.trigger);
  EXPECT_TRUE(triggers.count("normal") && triggers.count("special"));
  // These three cameras share one rule: a tween runner whose first tween changes the field of
  // view, with enablePlay set and awakePlay clear. The follow camera is not in this list and is
  // checked separately below.
  for (auto* cam : {gun->_sceneCamera.get(), gun->_gunScoperViewCamera.get(), gun->_gunCamera.get()}) {
    ASSERT_TRUE(cam);
    auto* runner = cam->GetComponent<Tav_TweenRuntime>();
    ASSERT_TRUE(runner && runner->firstTween()) << cam->gameObject()->name();
    EXPECT_EQ(runner->firstTween()->_tweenType, Tav_TweenType::FieldOfViewTween);
    EXPECT_TRUE(runner->enablePlay);
    EXPECT_FALSE(runner->awakePlay);
  }
  ASSERT_TRUE(gun->_followBulletMoveCamera);
  EXPECT_FALSE(gun->_followBulletMoveCamera->enabled());
  EXPECT_TRUE(gun->_followBulletMoveCamera->GetComponent<CameraShake>());
  EXPECT_FALSE(gun->_gunScoperViewCamera->enabled());
  EXPECT_TRUE(gun->_sniperMask && !gun->_sniperMask->activeSelf());
  EXPECT_GT(gun->anCure.length(), 0);
  // The scene camera never draws the weapon; the gun camera draws nothing else.
  EXPECT_EQ(gun->_sceneCamera->cullingMask() & (1 << 8), 0);
  // This is equality, not a bit test: the mask must be exactly 256, so one extra layer fails,
  // whereas the scene camera above just has to lack that bit.
  EXPECT_EQ(gun->_gunCamera->cullingMask(), 1 << 8);
}

// Walks the ids of the weapon table and splits by kind after the common checks: a sniper needs a
// scope with its lens and canvas, any other kind an aim sprite. Each model is copied, inspected
// and destroyed before the next one.
TEST_F(RoundContentTest, EveryWeaponOfTheItemTableHasItsModel) {
  for (const std::string& id : ItemModels("PakkageWeapon")) {
    SCOPED_TRACE("Weapon" + id);
    GameObject* model = ResourceManager::GetInstance().GetGameWeaponItem("Weapon" + id);
    ASSERT_TRUE(model);
    GameObject* w = engine::Instantiate(model);
    auto* animator = w->GetComponentInChildren<engine::Animator>(true);
    ASSERT_TRUE(animator && animator->runtimeAnimatorController());
    for (const char* state : {"Idle", "PrepareIdle", "Reload", "Cancel"}) EXPECT_TRUE(animator->HasState(state)) << state;
    auto clips = animator->runtimeAnimatorController()->animationClips();
    ASSERT_FALSE(clips.empty());
    // The length is divided by 1.5 before the comparison, so the clip must be longer than 0.45:
    // 0.6 gives 0.4 and passes, 0.42 gives 0.28 and fails. Just the first clip is measured, so the
    // controller's clip order counts.
    EXPECT_GT(clips.front()->length() / 1.5f, 0.3f) << "the loading outlasts the load sound's delay";
    EXPECT_TRUE(Find(w, "FirePosition"));
    EXPECT_TRUE(Find(w, "ScropeParent"));
    auto* kind = w->GetComponentInChildren<WeaponType>(true);
    ASSERT_TRUE(kind);
    if (kind->weaponT == WeaponTypes::sniper) {
      auto* scope = w->GetComponentInChildren<ScopeViewUV>(true);
      ASSERT_TRUE(scope && scope->lens && scope->pointCanvas);
      EXPECT_TRUE(Find(scope->gameObject(), "Image (2)"));
      // The lens lies flat in its local X-Z plane around its origin, texture coordinates over 0..1.
      auto* mesh = scope->lens->GetComponent<engine::MeshFilter>()->sharedMesh();
      for (auto& v : mesh->vertices()) EXPECT_NEAR(v.y, 0, 1e-6);
      EXPECT_LT(mesh->bounds().min().x, 0);
      EXPECT_GT(mesh->bounds().max().z, 0);
    } else {
      EXPECT_TRUE(ResourceManager::GetInstance().GetAimSprite("Weapon" + id)) << "a shotgun's crosshair";
    }
    // Looping over the colliders found, instead of testing for an empty list, names every object
    // that carries one.
    for (auto* c : w->GetComponentsInChildren<engine::Collider>(true)) ADD_FAILURE() << "collider on " << c->gameObject()->name();
    engine::DestroyImmediate(w);
  }
}

TEST_F(RoundContentTest, EveryBulletHasItsModelAndImpactAndTheHolesTheirDecal) {
  ResourceManager& res = ResourceManager::GetInstance();
  // One id ties two resources together: bullet 3 needs both "Bullet3" and "BulletHitParticle3".
  // They are examined as loaded, without a copy, because nothing here changes them.
  for (const std::string& id : ItemModels("PackageBullet")) {
    SCOPED_TRACE("Bullet" + id);
    GameObject* bullet = res.GetGameBulletItem("Bullet" + id);
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(bullet->GetComponent<GunBullet>());
    EXPECT_TRUE(bullet->GetComponentsInChildren<engine::Collider>(true).empty()) << "a bullet collides with nothing";
    GameObject* impact = res.GetGameBulletHitPaticle("BulletHitParticle" + id);
    ASSERT_TRUE(impact);
    EXPECT_TRUE(impact->GetComponentInChildren<engine::ParticleSystem>(true));
  }
  auto holes = res.GetBulletHoleList();
  ASSERT_FALSE(holes.empty());
  for (GameObject* hole : holes) {
    // The root stays unrotated and the mesh sits on its first child, so any turn the decal needs
    // belongs on that child.
    EXPECT_EQ(hole->transform()->localRotation(), engine::quat::Identity()) << hole->name();
    ASSERT_GT(hole->transform()->childCount(), 0) << hole->name();
    EXPECT_TRUE(hole->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshFilter>());
  }
}

// Every arrangement a level or duel names, held to what the level tables expect of it: its fixed
// scores add up to its total, no single target beats its best shot, a silhouette is there when a
// duel needs one and a ring or silhouette is created last, and its targets stand at as many
// distances as the level lists.
TEST_F(RoundContentTest, EveryArrangementHoldsWhatTheLevelTablesExpect) {
  for (const auto& [name, expected] : content::Arrangements()) {
    SCOPED_TRACE(name);
    GameObject* model = ResourceManager::GetInstance().GetHitTarget(name);
    ASSERT_TRUE(model);
    GameObject* a = engine::Instantiate(model);
    auto rings = a->GetComponentsInChildren<CircleHitTarget>(true);
    auto figures = a->GetComponentsInChildren<HumanHitTarget>(true);
    EXPECT_FALSE(rings.empty() && figures.empty() && a->GetComponentsInChildren<BalloonTarget>(true).empty());
    for (auto* r : rings) EXPECT_TRUE(r->circleTransform);
    for (auto* f : figures) {
      ASSERT_EQ(f->circleTransform.size(), 2u);
      EXPECT_TRUE(f->circleTransform[0] && f->circleTransform[1]);
      EXPECT_FLOAT_EQ(f->scale, 2) << "the computer's spreads are set for this size";
    }
    // Every tagged surface belongs to a target; every target can be hit.
    for (auto* c : a->GetComponentsInChildren<engine::Collider>(true)) {
      if (c->CompareTag("SniperTarget")) {
        EXPECT_TRUE(c->GetComponentInParent<HitTarget>()) << c->gameObject()->name();
      }
    }
    // The link is checked both ways: above from surface to target, here from target to surface, so
    // a stray surface and a target that cannot be hit both fail.
    for (auto* t : a->GetComponentsInChildren<HitTarget>(true)) {
      bool tagged = false;
      for (auto* c : t->GetComponentsInChildren<engine::Collider>(true)) tagged = tagged || c->CompareTag("SniperTarget");
      EXPECT_TRUE(tagged) << t->gameObject()->name() << " has no tagged surface";
    }
    EXPECT_EQ(a->transform()->position(), engine::Vector3(0)) << "arrangements stand at the world origin";
    int total = 0, best = 0;
    // The sum runs over the BalloonTarget components. Scores of 10, 20 and 30 give a total of 60
    // and a best of 30, so the table must list a total of 60 and a best shot of at least 30.
    for (auto* t : a->GetComponentsInChildren<BalloonTarget>(true)) {
      total += t->Score();
      best = std::max(best, t->Score());
    }
    EXPECT_EQ(total, expected.total) << "the fixed scores of all its targets";
    if (expected.total > 0) { EXPECT_LE(best, expected.bestShot); }
    // Compared as booleans, so a silhouette the table does not expect fails just like a missing
    // one.
    EXPECT_EQ(!figures.empty(), expected.human);
    std::set<int> depths;
    // Depth is the world z rounded to a whole number, so targets at 49.8 and 50.3 share one stand
    // while one at 25 adds a second. With the root at the origin, as expected above, world z is
    // also the depth within the arrangement.
    for (auto* r : rings) depths.insert(int(std::lround(r->transform()->position().z)));
    for (auto* f : figures) depths.insert(int(std::lround(f->transform()->position().z)));
    // Arrangements with an expected total of zero are the ones held to the stand count and the
    // last-target rule. The list is asserted non-empty before back() is called, which is undefined
    // on an empty vector.
    if (expected.total == 0) {
      EXPECT_EQ(int(depths.size()), expected.stands);
      auto targets = a->GetComponentsInChildren<HitTarget>(true);
      ASSERT_FALSE(targets.empty());
      EXPECT_TRUE(dynamic_cast<CircleHitTarget*>(targets.back()) || dynamic_cast<HumanHitTarget*>(targets.back()))
          << "the tie-break centre is the target created last";
    }
    for (auto* barrel : a->GetComponentsInChildren<ExplosionTarget>(true)) EXPECT_TRUE(barrel->youtong && barrel->effect);
    engine::DestroyImmediate(a);
  }
}

// The numbers the round writes, at their widest (16 bullets, 130 points, the clock's hour), fit
// their boxes: a line wider than its box wraps, and a line taller than its box is not drawn.
TEST_F(RoundContentTest, TheRoundsNumbersFitTheirBoxesAtTheirWidest) {
  // A row names a window resource, a text object somewhere inside it and the widest string that
  // text has to hold. When a limit such as the bullet count grows, its string in the table must
  // grow too.
  struct Case {
    const char* window;
    const char* text;
    const char* widest;
  };
  for (const Case& c : {Case{"UIInterface/GamingPlane", "Text_BulletNum", "16/16"},
                        Case{"UIInterface/GamingPlane", "Text_TargetScore", "130"},
                        Case{"UIInterface/GamingPlane", "Text_NowScore", "130/130"},
                        Case{"UIInterface/GamingPlane", "Text_TimeText", "59:59:999"},
                        Case{"UIInterface/Settlement", "Text_Score", "130"},
                        Case{"UIInterface/Settlement", "Text_Time", "59:59:999"},
                        Case{"UIInterface/Settlement", "Text_SingleCoinReward", "3000"},
                        Case{"UIInterface/Settlement", "Text_ScoreGoldMedal", "130"}}) {
    GameObject* window = engine::Instantiate(engine::Resources::Load<GameObject>(c.window));
    ASSERT_TRUE(window) << c.window;
    GameObject* go = Find(window, c.text);
    auto* text = go ? go->GetComponent<engine::ui::Text>() : nullptr;
    ASSERT_TRUE(text) << c.window << " has no text " << c.text;
    auto* box = dynamic_cast<engine::ui::RectTransform*>(text->transform());
    ASSERT_TRUE(box);
    // The string goes in before measuring, since the preferred size depends on the text; a size
    // equal to the box still passes.
    text->SetText(c.widest);
    EXPECT_LE(text->preferredWidth(), box->rect().width) << c.text << " \"" << c.widest << "\"";
    EXPECT_LE(text->preferredHeight(), box->rect().height) << c.text << " \"" << c.widest << "\"";
    engine::DestroyImmediate(window);
  }
}

}  // namespace

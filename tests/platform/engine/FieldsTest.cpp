// Every kind of serialised field a component can have, read from a file and copied by Instantiate.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Reflection.h"

using namespace engine;

namespace {

enum class Mode { Unknown = 0, Single = 1, NetWorkFight = 2 };
// The strings here are what a file holds for a mode field: "NetWorkFight" in the JSON below has to
// arrive as Mode::NetWorkFight.
ENGINE_REGISTER_ENUM(Mode, {{"Unknown", 0}, {"Single", 1}, {"NetWorkFight", 2}});

// The reference sits inside a record that is itself inside a vector, so a copy has to look for
// references below the top level of a component's fields.
struct Reward {
  int type = 0;
  int num = 0;
  Ref<GameObject> icon;
};
ENGINE_REGISTER_RECORD(Reward, [](auto& r) { r.Field("type", &Reward::type).Field("num", &Reward::num).Field("icon", &Reward::icon); });

class Kitchen : public Behaviour {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  // In a file the key "type" already names the component, so the value for this field is given
  // inside the nested "fields" object.
  int type = 0;
  Mode mode = Mode::Unknown;
  Vector2 size{0, 0};
  Vector3 offset{0, 0, 0};
  Quaternion turn{1, 0, 0, 0};
  Color onColor;
  AnimationCurve curve;
  Gradient gradient;
  std::vector<int> levels;
  std::vector<Reward> rewards;
  std::vector<Ref<GameObject>> stars;
  Ref<GameObject> spawnTemplate;
};
ENGINE_REGISTER_COMPONENT(Kitchen, [](auto& t) {
  t.Field("flag", &Kitchen::flag)
      .Field("count", &Kitchen::count)
      .Field("speed", &Kitchen::speed)
      .Field("label", &Kitchen::label)
      .Field("type", &Kitchen::type)
      .Field("mode", &Kitchen::mode)
      .Field("size", &Kitchen::size)
      .Field("offset", &Kitchen::offset)
      .Field("turn", &Kitchen::turn)
      .Field("onColor", &Kitchen::onColor)
      .Field("curve", &Kitchen::curve)
      .Field("gradient", &Kitchen::gradient)
      .Field("levels", &Kitchen::levels)
      .Field("rewards", &Kitchen::rewards)
      .Field("stars", &Kitchen::stars)
      .Field("spawnTemplate", &Kitchen::spawnTemplate);
});

TEST(Fields, EveryKindReadsAndCopiesWithReferencesFollowingTheCopy) {
  engine::testing::Harness h;
  auto tops = LoadObjectText(R"({
    "name": "Root",
    "components": [{"type": "Kitchen", "flag": true, "count": 3, "speed": 1.5, "label": "hi", "mode": "NetWorkFight",
      "size": [163, 640], "offset": {"y": 2}, "turn": [0, 90, 0], "onColor": "#ff000080",
      "curve": [[0, 0], [1, 2]],
      "gradient": {"colors": [[0, "#000000"], [1, "#ffffff"]], "alphas": [[0, 1], [1, 0]]},
      "levels": [5, 10, 20],
      "rewards": [{"type": 1, "num": 100, "icon": {"ref": "Star1"}}, {"type": 2, "num": 5}],
      "stars": [{"ref": "Star1"}, {"ref": "Star2"}], "fields": {"type": 4}}],
    "children": [{"name": "Star1"}, {"name": "Star2"}]
  })", "kitchen.json", false);
  auto* original = tops.front()->GetComponent<Kitchen>();
  // The checks below read the copy, so a field lost either while loading or while copying makes
  // them fail.
  GameObject* copy = Instantiate(tops.front());
  auto* k = copy->GetComponent<Kitchen>();
  // If both were the same component, the checks below would test only the loader.
  ASSERT_NE(k, original);
  EXPECT_TRUE(k->flag);
  EXPECT_EQ(k->count, 3);
  EXPECT_FLOAT_EQ(k->speed, 1.5f);
  EXPECT_EQ(k->label, "hi");
  EXPECT_EQ(k->type, 4) << "a field named type goes under fields";
  EXPECT_EQ(k->mode, Mode::NetWorkFight);
  EXPECT_EQ(k->size, Vector2(163, 640));
  // The file gives only y; x and z keep 0.
  EXPECT_EQ(k->offset, Vector3(0, 2, 0));
  // Three numbers are read as angles in degrees: a quarter turn about y carries (0, 0, 1) to (1,
  // 0, 0). Comparing a turned vector avoids depending on the quaternion's sign, since q and -q are
  // the same rotation.
  EXPECT_NEAR((k->turn * Vector3(0, 0, 1)).x, 1.f, 1e-5f);
  // The last two hex digits are alpha: 0x80 is 128, so 128 / 255.
  EXPECT_NEAR(k->onColor.a, 128.f / 255.f, 1e-6f);
  // Halfway between the keys (0, 0) and (1, 2) the line is at 1.
  EXPECT_FLOAT_EQ(k->curve.Evaluate(0.5f), 1.f) << "keys without tangents make a linear curve";
  // Colours and alphas have separate key lists: black to white rises to 0.5 at the middle while
  // alpha falls from 1 to 0.5.
  EXPECT_NEAR(k->gradient.Evaluate(0.5f).r, 0.5f, 1e-5f);
  EXPECT_NEAR(k->gradient.Evaluate(0.5f).a, 0.5f, 1e-5f);
  EXPECT_EQ(k->levels, (std::vector<int>{5, 10, 20}));
  // ASSERT ends the test here on a wrong size, before the elements are indexed.
  ASSERT_EQ(k->rewards.size(), 2u);
  EXPECT_EQ(k->rewards[0].num, 100);
  EXPECT_EQ(k->rewards[1].type, 2);
  ASSERT_EQ(k->stars.size(), 2u);
  // References into the copied hierarchy point at the copy, not the template.
  EXPECT_EQ(k->stars[1].get(), copy->transform()->Find("Star2")->gameObject());
  EXPECT_EQ(k->rewards[0].icon.get(), copy->transform()->Find("Star1")->gameObject());
  // Copying must leave the template's own references alone, or a second copy would be wired to the
  // first.
  EXPECT_EQ(original->stars[1].get(), tops.front()->transform()->Find("Star2")->gameObject());
}

}  // namespace

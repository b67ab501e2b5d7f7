// The emote bubble over a duel card: each face is its own picture, the bubble pops up from nothing,
// and it hides 2 s after the last face shown (a second face within the 2 s starts them again).
#include <gtest/gtest.h>

#include "app/utility/ResourceManager.h"
#include "match/ShowFaceItem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/ui/Image.h"

namespace {

// The bubble as the duel screen holds it: a holder that pops up, the face inside it.
constexpr const char* kBubble = R"({"name": "SelfImageFace", "rect": {"sizeDelta": [120, 128]},
  "components": [
    {"type": "Image", "sprite": "Sprites/UI/SpeechBubble"},
    {"type": "TweenAnimation", "animationType": "Scale", "duration": 0.3, "easeType": "OutBack",
     "endValueV3": [1, 1, 1], "autoPlay": false}],
  "children": [{"name": "Image_Face", "rect": {"sizeDelta": [92, 92]}, "components": [
    {"type": "Image", "sprite": "Gaming/Face/Laugh"},
    {"type": "TweenAnimation", "animationType": "LocalRotate", "duration": 0.25, "easeType": "InOutSine",
     "loops": 4, "loopType": "Yoyo", "endValueV3": [0, 0, 12], "autoPlay": false},
    {"type": "ShowFaceItem"}]}]})";

class ShowFaceItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    holder = engine::Instantiate(engine::LoadObjectText(kBubble, "bubble", false).front());
    face = holder->transform()->GetChild(0)->gameObject()->GetComponent<ShowFaceItem>();
    ASSERT_NE(face, nullptr);
  }
  engine::testing::Harness h;
  engine::GameObject* holder = nullptr;
  ShowFaceItem* face = nullptr;
};

TEST_F(ShowFaceItemTest, EachFaceShowsItsOwnPicture) {
  const std::pair<FaceShowType, const char*> faces[] = {
      {FaceShowType::Angry, "Angry"}, {FaceShowType::Embarrass, "Embarrass"}, {FaceShowType::LadyKiller, "LadyKiller"},
      {FaceShowType::Laugh, "Laugh"}, {FaceShowType::Sad, "Sad"},             {FaceShowType::Smile, "Smile"},
  };
  for (const auto& [type, name] : faces) {
    SCOPED_TRACE(name);
    engine::Sprite* expected = ResourceManager::GetInstance().GetFaceShow(name);
    ASSERT_NE(expected, nullptr) << "no picture Gaming/Face/" << name;
    face->ShowFaceShop(type);
    EXPECT_EQ(face->_faceImg->sprite(), expected);
  }
  EXPECT_EQ(int(FaceShowType::Laugh), 4);
}

TEST_F(ShowFaceItemTest, TheBubblePopsUpAndHidesTwoSecondsAfterTheLastFace) {
  struct Case {
    const char* what;
    std::vector<double> faceAt;  // seconds from the first face
    double upUntil;              // still shown just before, hidden just after
  } cases[] = {
      {"one face", {0}, 2.0},
      {"a second face 1.5 s later", {0, 1.5}, 3.5},
      {"three faces, each within the 2 s of the last", {0, 1.9, 3.8}, 5.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    holder->SetActive(true);  // the duel screen shows the holder, then asks for a face
    double t = 0;
    for (double at : c.faceAt) {
      h.Advance(at - t);
      t = at;
      face->ShowFaceShop(FaceShowType::Smile);
      EXPECT_EQ(holder->transform()->localScale().x, 0.f) << "it pops up from nothing";
    }
    h.Advance(0.35);
    t += 0.35;
    EXPECT_NEAR(holder->transform()->localScale().x, 1.f, 1e-3f) << "popped up";
    h.Advance(c.upUntil - 0.05 - t);
    EXPECT_TRUE(holder->activeSelf()) << "still shown";
    h.Advance(0.1);
    EXPECT_FALSE(holder->activeSelf()) << "hidden";
  }
}

}  // namespace

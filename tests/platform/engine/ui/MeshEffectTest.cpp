// Meshes of graphics and texts, shadows, outlines and a vertex-colour effect.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/BaseMeshEffect.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Outline.h"
#include "platform/engine/ui/Shadow.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/VertexHelper.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

/// Colours vertices from `bottom` to `top` by height, as a gradient effect does.
class VerticalGradient : public BaseMeshEffect {
 public:
  Color top = Color::red();
  Color bottom = Color::blue();
  // The first pass finds the lowest and highest vertex of the whole mesh, the second colours by
  // the position between them, so a text gets one gradient and not one for each glyph. The colours
  // replace those already in the vertices, alpha included. On an empty mesh neither loop has
  // anything to do.
  void ModifyMesh(VertexHelper& mesh) override {
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : mesh.vertices()) {
      lo = std::min(lo, v.position.y);
      hi = std::max(hi, v.position.y);
    }
    for (auto& v : mesh.vertices()) v.color = Color::Lerp(bottom, top, (v.position.y - lo) / (hi - lo));
  }
};
ENGINE_REGISTER_COMPONENT(VerticalGradient, [](auto&) {});

namespace {

class MeshEffects : public UiTest {};

TEST_F(MeshEffects, AGraphicIsAQuadOverItsRect) {
  GameObject* go = Element("Box", canvas, {0, 0}, {100, 50});
  go->GetComponent<Graphic>()->SetColor(Color(1, 1, 1, 0.8f));
  go->AddComponent<CanvasGroup>()->alpha = 0.5f;
  VertexHelper mesh;
  go->GetComponent<Graphic>()->GenerateMesh(mesh);
  ASSERT_EQ(mesh.currentVertCount(), 4);
  // Two triangles that share the four vertices.
  EXPECT_EQ(mesh.currentIndexCount(), 6);
  EXPECT_EQ(mesh.vertices()[0].position, Vector3(-50, -25, 0));
  EXPECT_EQ(mesh.vertices()[2].position, Vector3(50, 25, 0));
  // The graphic's alpha times the group's: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(mesh.vertices()[0].color.a, 0.4f);  // the group fades it
}

TEST_F(MeshEffects, ShadowAndOutlineDrawCopiesUnderneath) {
  GameObject* go = Element("Box", canvas, {0, 0}, {100, 50});
  auto* shadow = go->AddComponent<Shadow>();
  // Positive x is right and negative y is down, so the copy's lower-left corner lands at (-50 + 2,
  // -25 - 3).
  shadow->effectDistance = {2, -3};
  shadow->effectColor = Color(0, 0, 0, 0.5f);
  VertexHelper mesh;
  go->GetComponent<Graphic>()->GenerateMesh(mesh);
  ASSERT_EQ(mesh.currentVertCount(), 8);
  EXPECT_EQ(mesh.vertices()[0].position, Vector3(-48, -28, 0));  // the copy comes first
  EXPECT_EQ(mesh.vertices()[0].color, Color(0, 0, 0, 0.5f));
  EXPECT_EQ(mesh.vertices()[4].position, Vector3(-50, -25, 0));
  // Triangles are drawn in index order. The copy's six indices come first and use vertices 0 to 3,
  // so the original, from vertex 4 on, is painted over it.
  EXPECT_EQ(mesh.indices()[0], 0u);
  EXPECT_EQ(mesh.indices()[6], 4u);
  // Left on, the shadow would double the outline's vertices and the counts below would not hold.
  shadow->SetEnabled(false);
  go->AddComponent<Outline>()->effectDistance = {1, 1};
  // The helper still holds the eight vertices from before. The expected 20 means that GenerateMesh
  // starts over and does not append.
  go->GetComponent<Graphic>()->GenerateMesh(mesh);
  EXPECT_EQ(mesh.currentVertCount(), 20);  // four copies and the original
  EXPECT_EQ(mesh.currentIndexCount(), 30);
  // The original again comes last, after 4 * 4 = 16 vertices of copies.
  EXPECT_EQ(mesh.vertices()[16].position, Vector3(-50, -25, 0));
}

TEST_F(MeshEffects, TextColourIsAppliedToTheMeshWithoutNewLayouts) {
  GameObject* go = Element("Label", canvas, {0, 0}, {300, 60});
  auto* text = go->AddComponent<Text>();
  text->SetText("a<#ff0000>b</color>");
  text->SetColor(Color(0, 0, 1, 1));
  // Kept to compare with the layout after the colour change; the same object must come back.
  auto layout = text->layout();
  VertexHelper mesh;
  text->GenerateMesh(mesh);
  EXPECT_EQ(mesh.vertices()[0].color, Color(0, 0, 1, 1));
  // Tags produce no glyphs, so "b" is the second quad and starts at vertex 4.
  EXPECT_EQ(mesh.vertices()[4].color, Color(1, 0, 0, 1));  // the tag's colour
  text->SetColor(Color(0, 0, 1, 0.25f));                   // a fade
  EXPECT_EQ(text->layout(), layout) << "a new colour is not a new layout";
  text->GenerateMesh(mesh);
  EXPECT_FLOAT_EQ(mesh.vertices()[0].color.a, 0.25f);
  // Inside a tag, red, green and blue come from the tag, while its alpha is multiplied by the
  // text's: 1 * 0.25.
  EXPECT_EQ(mesh.vertices()[4].color, Color(1, 0, 0, 0.25f));  // tags fade with the text
}

TEST_F(MeshEffects, AnEffectColoursVertices) {
  GameObject* go = Element("Title", canvas, {0, 0}, {300, 60});
  auto* text = go->AddComponent<Text>();
  text->SetFontSize(30);
  // The corners of an "H" quad lie at the baseline and at the top of the letter, so they meet the
  // two ends of the gradient exactly.
  text->SetText("HH");
  go->AddComponent<VerticalGradient>();
  VertexHelper mesh;
  // The effect is not called from here: generating the text's mesh runs the effects on its object.
  text->GenerateMesh(mesh);
  ASSERT_EQ(mesh.currentVertCount(), 8);  // two glyphs
  EXPECT_EQ(mesh.vertices()[0].color, Color::blue());  // lower-left of "H", at the baseline
  EXPECT_EQ(mesh.vertices()[1].color, Color::red());   // its top
  // Vertex 6 is the upper-right corner of the second glyph, 4 + 2, so both letters share one
  // gradient.
  EXPECT_EQ(mesh.vertices()[6].color, Color::red());
}

}  // namespace
}  // namespace uitest

// Layout groups and fitters with worked numbers, sized from real font metrics in three scripts.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

using namespace engine;
using namespace engine::ui;

// DejaVu Sans at 20 px per em (2048 units): "Hello" 5191 units; the joined "مرحبا" 4735 units
// (1097 + 1130 + 1266 + 618 + 624). Zen Hei ideographs are one em: 20 each.
constexpr float kHello = 5191.f * 20 / 2048;   // 50.693359375
constexpr float kMarhaba = 4735.f * 20 / 2048;  // 46.240234375
constexpr float kNihao = 40;
// The height of one line at size 20. Labels in the other scripts are checked against it as well,
// so their glyphs are expected not to make a line taller.
constexpr float kLine = 2384.f * 20 / 2048;  // 23.28125

class Layout : public UiTest {
 protected:
  // A bare RectTransform under the canvas with no graphic on it, so that nothing but the
  // components a test adds can report a size.
  GameObject* Panel(const std::string& name, Vector2 size) {
    GameObject* go = GameObject::Create(name, "RectTransform");
    go->transform()->SetParent(canvas->transform(), false);
    Rect(go)->SetSizeDelta(size);
    return go;
  }
  GameObject* Child(GameObject* parent, const std::string& name, Vector2 size) {
    GameObject* go = GameObject::Create(name, "RectTransform");
    go->transform()->SetParent(parent->transform(), false);
    Rect(go)->SetSizeDelta(size);
    return go;
  }
  Text* Label(GameObject* parent, const std::string& name, const std::string& text) {
    // The 10 x 10 start size matches no text used here, so a label of the right size must have
    // been sized by its layout. Overflow keeps the text on one line, since wrapping would break it
    // at those 10 units.
    auto* t = Child(parent, name, {10, 10})->AddComponent<Text>();
    t->SetFontSize(20);
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    t->SetText(text);
    return t;
  }
  // Distance of a child's upper-left corner from its parent's upper-left corner (x right, y down).
  static Vector2 TopLeft(GameObject* child) {
    // The local position is where the child's pivot lies as seen from the parent's pivot, and each
    // rect is relative to its own pivot. For a 100 x 50 child at (-95, 165) in a 300 x 400 parent,
    // x = -95 - 50 + 150 = 5 and y = 200 - (165 - 25 + 50) = 10. Scale and rotation are not
    // considered, and the parent must be a RectTransform.
    RectTransform* rt = Rect(child);
    auto* parent = static_cast<RectTransform*>(rt->parent());
    const Vector3 local = rt->localPosition();
    const engine::Rect r = rt->rect(), p = parent->rect();
    return {local.x + r.x - p.x, (p.y + p.height) - (local.y + r.y + r.height)};
  }
};

TEST_F(Layout, VerticalGroupStacksFixedChildrenWithPaddingAndSpacing) {
  GameObject* list = Panel("List", {300, 400});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  // In the order left, right, top, bottom: the first row therefore starts 5 from the left and 10
  // from the top.
  group->SetPadding({5, 0, 10, 0});
  group->SetSpacing(8);
  group->SetChildForceExpandWidth(false);
  // With expansion off the rows keep their 50 units, and the height left over in the 400 stays
  // empty below them.
  group->SetChildForceExpandHeight(false);
  std::vector<GameObject*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(Child(list, "Row" + std::to_string(i), {100, 50}));
  // Adding children just requests a layout; the positions are worked out during the step.
  h.Step();
  for (int i = 0; i < 3; ++i) {
    // Each row starts one row height and one gap after the one before, 50 + 8 = 58.
    EXPECT_EQ(TopLeft(rows[i]), Vector2(5, 10 + i * 58.f)) << i;
    EXPECT_EQ(Rect(rows[i])->rect().width, 100);
  }
  // What the content needs, 176, whatever the panel's own 400. Across the column the widest child
  // counts, so the preferred width is the left padding of 5 plus 100.
  EXPECT_FLOAT_EQ(group->preferredHeight(), 10 + 3 * 50 + 2 * 8);
  EXPECT_FLOAT_EQ(group->preferredWidth(), 105);
}

TEST_F(Layout, ReversedVerticalGroupPutsTheLastChildFirst) {
  GameObject* list = Panel("List", {300, 400});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->SetSpacing(8);
  group->SetChildForceExpandHeight(false);
  group->SetChildAlignment(TextAnchor::LowerLeft);  // a chat column: the newest line at the bottom
  group->SetReverseArrangement(true);
  std::vector<GameObject*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(Child(list, "Row" + std::to_string(i), {100, 50}));
  h.Step();
  // From the top: Row2, Row1, Row0 packed against the bottom edge.
  EXPECT_EQ(TopLeft(rows[2]), Vector2(0, 400 - 3 * 50 - 2 * 8));
  // The two offsets are 292 and 350, again 58 apart, and the last row's lower edge meets the
  // panel's at 400.
  EXPECT_EQ(TopLeft(rows[1]), Vector2(0, 400 - 2 * 50 - 8));
  EXPECT_EQ(TopLeft(rows[0]), Vector2(0, 400 - 50));
}

TEST_F(Layout, VerticalGroupExpandsAndAlignsChildren) {
  GameObject* list = Panel("List", {300, 400});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->SetChildControlWidth(true);  // rows as wide as the list
  // Without this the two rows would share the spare 300 units of height, and there would be
  // nothing left for the alignment to place.
  group->SetChildForceExpandHeight(false);
  group->SetChildAlignment(TextAnchor::LowerCenter);
  GameObject* a = Child(list, "A", {100, 50});
  GameObject* b = Child(list, "B", {100, 50});
  h.Step();
  // The group now sets the width, so the 100 the row was created with no longer counts.
  EXPECT_FLOAT_EQ(Rect(a)->rect().width, 300);
  // 100 high in all, aligned to the bottom of 400.
  EXPECT_EQ(TopLeft(a), Vector2(0, 300));
  EXPECT_EQ(TopLeft(b), Vector2(0, 350));
}

// Reversed, the first child sits at the lower end and each later one above it, so a column
// grows upwards in child order; the group's own sizes do not change.
TEST_F(Layout, ReversedVerticalGroupStacksFromTheBottom) {
  GameObject* list = Panel("List", {300, 400});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  group->SetSpacing(10);
  group->SetChildAlignment(TextAnchor::LowerCenter);
  group->SetReverseArrangement(true);
  GameObject* a = Child(list, "A", {100, 50});
  // B is taller than the others, so a mix-up in the order would show in the offsets of its
  // neighbours.
  GameObject* b = Child(list, "B", {100, 70});
  GameObject* c = Child(list, "C", {100, 50});
  h.Step();
  // From the bottom up: 400 - 50 = 350, then 350 - 10 - 70 = 270, then 270 - 10 - 50 = 210.
  // Centring gives x = (300 - 100) / 2 = 100.
  EXPECT_EQ(TopLeft(a), Vector2(100, 350));
  EXPECT_EQ(TopLeft(b), Vector2(100, 270));
  EXPECT_EQ(TopLeft(c), Vector2(100, 210));
  // 50 + 70 + 50 and two gaps of 10, the same sum as in the normal order.
  EXPECT_FLOAT_EQ(group->preferredHeight(), 190);
}

// A row of labels in Latin, Chinese and Arabic, each as wide as its text, and the row fitted.
TEST_F(Layout, HorizontalGroupOfLabelsInThreeScripts) {
  GameObject* row = Panel("Row", {10, 10});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->SetPadding({4, 6, 0, 0});
  group->SetSpacing(10);
  // The labels get their preferred sizes because the group controls both axes; otherwise they
  // would stay at 10 x 10.
  group->SetChildControlWidth(true);
  group->SetChildControlHeight(true);
  group->SetChildForceExpandWidth(false);
  group->SetChildForceExpandHeight(false);
  // The group and the fitter split the work on one object: the group adds up what the labels need,
  // the fitter gives the row that size, and the group places the labels inside it.
  auto* fitter = row->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Text* latin = Label(row, "Latin", "Hello");
  Text* chinese = Label(row, "Chinese", "你好");
  Text* arabic = Label(row, "Arabic", "مرحبا");
  h.Step();
  EXPECT_FLOAT_EQ(latin->preferredWidth(), kHello);
  EXPECT_FLOAT_EQ(chinese->preferredWidth(), kNihao);
  EXPECT_FLOAT_EQ(arabic->preferredWidth(), kMarhaba);
  EXPECT_FLOAT_EQ(Rect(latin->gameObject())->rect().width, kHello);
  EXPECT_FLOAT_EQ(Rect(arabic->gameObject())->rect().height, kLine);
  // Each start is the left padding plus the widths and gaps before it, so an error in one script's
  // metrics also shifts the labels after it.
  EXPECT_FLOAT_EQ(TopLeft(chinese->gameObject()).x, 4 + kHello + 10);
  EXPECT_FLOAT_EQ(TopLeft(arabic->gameObject()).x, 4 + kHello + 10 + kNihao + 10);
  // 4 + 50.693 + 40 + 46.240 + 20 + 6, about 166.93.
  EXPECT_FLOAT_EQ(Rect(row)->rect().width, 4 + kHello + kNihao + kMarhaba + 2 * 10 + 6);
  EXPECT_FLOAT_EQ(Rect(row)->rect().height, kLine);
}

TEST_F(Layout, FlexibleChildrenShareTheSurplus) {
  GameObject* row = Panel("Row", {300, 50});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->SetChildControlWidth(true);
  group->SetChildForceExpandWidth(false);
  GameObject* fixed = Child(row, "Fixed", {10, 10});
  // The group controls the width, so the children's own 10 units are ignored and their layout
  // elements decide. A and B name just a flexible share and start from 0.
  fixed->AddComponent<LayoutElement>()->SetPreferredWidth(100);
  GameObject* a = Child(row, "A", {10, 10});
  a->AddComponent<LayoutElement>()->SetFlexibleWidth(1);
  GameObject* b = Child(row, "B", {10, 10});
  b->AddComponent<LayoutElement>()->SetFlexibleWidth(3);
  h.Step();
  EXPECT_FLOAT_EQ(Rect(fixed)->rect().width, 100);
  // The fixed child leaves 300 - 100 = 200, split 1 to 3: 200 / 4 = 50 for A and 150 for B. B then
  // starts at 100 + 50 = 150.
  EXPECT_FLOAT_EQ(Rect(a)->rect().width, 50);
  EXPECT_FLOAT_EQ(Rect(b)->rect().width, 150);
  EXPECT_FLOAT_EQ(TopLeft(b).x, 150);
}

TEST_F(Layout, GridFlowsIntoAsManyColumnsAsFit) {
  GameObject* grid = Panel("Grid", {350, 10});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->SetCellSize({100, 100});
  g->SetSpacing({10, 10});
  g->SetPadding({20, 0, 0, 0});
  // The fitter changes the height alone. The width stays at 350, and the number of columns follows
  // from it.
  grid->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  std::vector<GameObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Child(grid, "Cell" + std::to_string(i), {1, 1}));
  h.Step();
  // floor((350 - 20 + 10) / 110) = 3 columns; 2 rows fit 210 units.
  EXPECT_EQ(TopLeft(cells[0]), Vector2(20, 0));
  EXPECT_EQ(TopLeft(cells[2]), Vector2(240, 0));
  // Cell 3 opens the second row, one cell and one gap down. In the row above, cell 2 starts at 20
  // + 2 * 110 = 240 and ends at 340, and a fourth column would not fit in 350.
  EXPECT_EQ(TopLeft(cells[3]), Vector2(20, 110));
  // The grid's cell size replaces the 1 x 1 the child was created with.
  EXPECT_EQ(Rect(cells[4])->rect().width, 100);
  EXPECT_FLOAT_EQ(Rect(grid)->rect().height, 210);
}

TEST_F(Layout, GridWithAFixedColumnCountAndStartCorner) {
  GameObject* grid = Panel("Grid", {400, 400});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->SetCellSize({50, 40});
  // Eight columns of 50 would fit into 400, so two columns show that the fixed count wins over the
  // room there is.
  g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  g->SetConstraintCount(2);
  g->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
  std::vector<GameObject*> cells;
  for (int i = 0; i < 3; ++i) cells.push_back(Child(grid, "C" + std::to_string(i), {1, 1}));
  h.Step();
  // The start corner turns the order around inside the block of cells, which is 2 * 50 = 100 wide
  // and itself stays at the grid's upper left. That is why the first cell is at 50 and not at 350.
  EXPECT_EQ(TopLeft(cells[0]), Vector2(50, 0));  // right column first
  EXPECT_EQ(TopLeft(cells[1]), Vector2(0, 0));
  EXPECT_EQ(TopLeft(cells[2]), Vector2(50, 40));
  EXPECT_FLOAT_EQ(g->preferredWidth(), 100);
  // Three cells in two columns take two rows, the last one half empty: 2 * 40.
  EXPECT_FLOAT_EQ(g->preferredHeight(), 80);
}

TEST_F(Layout, FitterSizesAWrappedChatText) {
  GameObject* bubble = Panel("Bubble", {200, 10});
  auto* text = bubble->AddComponent<Text>();
  text->SetFontSize(20);
  // The wrap width is the panel's 200, which the fitter leaves alone. Three words take about
  // 164.8, and a fourth with its space would need about 221.9, so it moves to the second line.
  text->SetText("Hello Hello Hello Hello Hello");
  bubble->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  h.Step();
  // "Hello Hello Hello" fits 200 (3 x 50.69 + 2 spaces of 6.36); five words take two lines.
  EXPECT_FLOAT_EQ(Rect(bubble)->rect().height, 2 * kLine);
}

TEST_F(Layout, OnlyWhatChangedIsRebuilt) {
  GameObject* list = Panel("List", {300, 400});
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->SetChildControlHeight(true);
  group->SetChildForceExpandHeight(false);
  Text* first = Label(list, "First", "Hello");
  Text* second = Label(list, "Second", "你好");
  h.Step();
  // Read after the first step, because building the list for the first time counts as well.
  const uint64_t built = LayoutRebuilder::rebuildCount();
  h.Step(5);
  EXPECT_EQ(LayoutRebuilder::rebuildCount(), built) << "nothing changed, nothing rebuilt";
  first->SetText("Hello\nHello");  // two lines: the second label moves down
  h.Step();
  // One rebuild covers the whole list: the taller label and the one pushed down by it are not
  // counted separately.
  EXPECT_EQ(LayoutRebuilder::rebuildCount(), built + 1);
  EXPECT_FLOAT_EQ(TopLeft(second->gameObject()).y, 2 * kLine);
  first->gameObject()->SetActive(false);  // noticed without being told
  h.Step();
  // A hidden child takes up no room, so the second label moves to the top.
  EXPECT_FLOAT_EQ(TopLeft(second->gameObject()).y, 0);
}

TEST_F(Layout, ForcedRebuildHappensAtOnce) {
  GameObject* row = Panel("Row", {10, 10});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->SetChildControlWidth(true);
  group->SetChildForceExpandWidth(false);
  row->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  Text* label = Label(row, "Label", "你好");
  // No step runs in this test: the sizes must be ready as soon as the call returns.
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(row));
  EXPECT_FLOAT_EQ(Rect(row)->rect().width, kNihao);
  label->SetText("Hello");
  // A new text alone does not resize the row before the next step, so the rebuild is forced again.
  // With one label and no padding, the row is exactly as wide as the text.
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(row));
  EXPECT_FLOAT_EQ(Rect(row)->rect().width, kHello);
}

}  // namespace
}  // namespace uitest

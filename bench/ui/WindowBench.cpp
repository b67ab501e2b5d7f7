// A window of 300 elements: the steady frame (nothing changes; layout and pointer routing) against
// its 0.3 ms budget, and a full rebuild against its 3 ms budget.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextLayoutCache.h"
#include "platform/engine/ui/TextShaper.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"

namespace {

using namespace engine;
using namespace engine::ui;

RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* Make(const std::string& name, GameObject* parent) {
  GameObject* go = GameObject::Create(name, "RectTransform");
  if (parent) go->transform()->SetParent(parent->transform(), false);
  return go;
}

// 30 rows of 9 cells (labels in three scripts and buttons) under a column: 300 elements.
struct Window {
  std::unique_ptr<testing::Harness> harness = std::make_unique<testing::Harness>();
  GameObject* canvas = nullptr;
  RectTransform* list = nullptr;

  Window() {
    Input::SetScreenSize(750, 1334);
    canvas = Make("Canvas", nullptr);
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    GameObject* column = Make("List", canvas);
    Rt(column)->SetAnchorMin({0, 0});
    Rt(column)->SetAnchorMax({1, 1});
    Rt(column)->SetSizeDelta({0, 0});
    auto* v = column->AddComponent<VerticalLayoutGroup>();
    v->SetChildControlHeight(true);
    v->SetChildControlWidth(true);
    list = Rt(column);
    const char* words[] = {"Level 12", "你好，朋友", "مرحبا بك"};
    for (int r = 0; r < 29; ++r) {
      GameObject* row = Make("Row" + std::to_string(r), column);
      auto* h = row->AddComponent<HorizontalLayoutGroup>();
      h->SetSpacing(4);
      h->SetChildControlWidth(true);
      h->SetChildControlHeight(true);
      for (int c = 0; c < 9; ++c) {
        GameObject* cell = Make("Cell" + std::to_string(r) + "_" + std::to_string(c), row);
        auto* text = cell->AddComponent<Text>();
        text->SetFontSize(18 + c % 3 * 2);
        text->SetText(std::string(words[(r + c) % 3]) + " " + std::to_string(r * 9 + c));
        if (c % 3 == 0) cell->AddComponent<Button>();
      }
    }
    Canvas::UpdateRootCanvases();
    LayoutRebuilder::RebuildDirty();
  }
};

void BM_WindowSteadyFrame(benchmark::State& state) {
  Window w;
  InputEvent move;
  move.kind = InputEvent::Kind::PointerMove;
  float x = 100;
  const uint64_t before = LayoutRebuilder::rebuildCount();
  for (auto _ : state) {
    // What the frame does for the UI when nothing changed: fit canvases, rebuild what is dirty
    // (nothing), and route one pointer move over the window.
    Canvas::UpdateRootCanvases();
    LayoutRebuilder::RebuildDirty();
    move.position = {x, 667};
    x = x > 600 ? 100 : x + 7;
    EventSystem::Handle(move);
  }
  state.counters["rebuilds"] = static_cast<double>(LayoutRebuilder::rebuildCount() - before);
  state.counters["budget_ms"] = 0.3;
}
BENCHMARK(BM_WindowSteadyFrame)->Unit(benchmark::kMillisecond);

// Every layout of the window again, with text layouts from the cache.
void BM_WindowFullRebuild(benchmark::State& state) {
  Window w;
  for (auto _ : state) LayoutRebuilder::ForceRebuildLayoutImmediate(w.list);
  state.counters["budget_ms"] = 3;
}
BENCHMARK(BM_WindowFullRebuild)->Unit(benchmark::kMillisecond);

// The same with every text new, shaped and laid out afresh (a window's first frame, or all of its
// texts changed at once).
void BM_WindowColdRebuild(benchmark::State& state) {
  Window w;
  std::vector<Text*> texts = w.canvas->GetComponentsInChildren<Text>();
  std::vector<std::string> base;
  for (Text* t : texts) base.push_back(t->text());
  int k = 0;
  for (auto _ : state) {
    TextLayoutCache::Default().Clear();
    TextShaper::Default().Clear();
    const char* suffix = (++k % 2) ? "!" : "";
    for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetText(base[i] + suffix);
    LayoutRebuilder::ForceRebuildLayoutImmediate(w.list);
  }
  state.counters["budget_ms"] = 3;
}
BENCHMARK(BM_WindowColdRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

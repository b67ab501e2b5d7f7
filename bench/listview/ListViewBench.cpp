// Budget: a list of 10,000 entries scrolls in at most 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Harness.h"
#include "platform/listview/CellView.h"
#include "platform/listview/IListViewDataSource.h"
#include "platform/listview/ListView.h"

namespace {

class Source : public listview::IListViewDataSource {
 public:
  listview::CellView* cell = nullptr;
  int GetNumberOfCells(listview::ListView&) override { return 10000; }
  float GetCellViewSize(listview::ListView&, int i) override { return 90.f + float(i % 4) * 20.f; }
  listview::CellView* GetCellView(listview::ListView& view, int, int) override { return view.GetCellView(cell); }
};

listview::ListView* MakeList(Source& source) {
  engine::GameObject* t = engine::GameObject::Create("Cell");
  source.cell = t->AddComponent<listview::CellView>();
  t->SetActive(false);
  auto* view = engine::GameObject::Create("Scroller")->AddComponent<listview::ListView>();
  view->viewportSize = 1334;
  view->spacing = 4;
  view->SetDelegate(&source);
  view->ReloadData();
  return view;
}

void Scroll(benchmark::State& state, float pixelsPerFrame) {
  engine::testing::Harness h;
  Source source;
  listview::ListView* view = MakeList(source);
  float p = 0;
  for (auto _ : state) {
    p += pixelsPerFrame;
    if (p > view->scrollSize()) p = 0;
    view->SetScrollPosition(p);
  }
  state.counters["live_cells"] = double(view->activeCellViews().size());
  state.counters["budget_ms"] = 0.2;
}
// A steady drag, and a fling that replaces most of the view every frame.
void BM_ScrollSteady(benchmark::State& state) { Scroll(state, 12.5f); }
void BM_ScrollFling(benchmark::State& state) { Scroll(state, 900.f); }
BENCHMARK(BM_ScrollSteady)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollFling)->Unit(benchmark::kMicrosecond);

// For scale: asking the data source for all 10,000 sizes again (a reload).
void BM_Reload(benchmark::State& state) {
  engine::testing::Harness h;
  Source source;
  listview::ListView* view = MakeList(source);
  for (auto _ : state) view->ReloadData();
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMicrosecond);

}  // namespace

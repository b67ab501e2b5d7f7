/*
 * Keeps the benchmarks' figures in one process-wide list and runs them: main hands control to the
 * benchmark library, whose registered functions call Report, and then prints the list, so the
 * summary has to follow the run.
 */
#include "bench/round/Budgets.h"

#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

namespace roundbench {
namespace {
struct Figure {
  std::string what;
  double measured, budget;
  std::string unit;
};
std::vector<Figure>& Figures() {
  static std::vector<Figure> figures;
  return figures;
}
}  // namespace

void Report(const std::string& what, double measured, double budget, const char* unit) {
  Figures().push_back({what, measured, budget, unit});
}

void PrintSummary() {
  if (Figures().empty()) return;
  std::printf("\nround budgets (ratio = figure / budget; above 1 is over):\n");
  int over = 0;
  for (const Figure& f : Figures()) {
    // A budget of zero or less gives ratio 0, so such a figure counts as within; 12 against 10
    // gives 1.2, OVER.
    const double ratio = f.budget > 0 ? f.measured / f.budget : 0;
    over += ratio > 1 ? 1 : 0;
    std::printf("  %-62s %10.4f %-3s budget %8.3f  ratio %6.3f %s\n", f.what.c_str(), f.measured, f.unit.c_str(), f.budget,
                ratio, ratio > 1 ? "OVER" : "within");
  }
  std::printf("  %zu figures, %d over budget\n", Figures().size(), over);
}

}  // namespace roundbench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  roundbench::PrintSummary();
  benchmark::Shutdown();
  return 0;
}

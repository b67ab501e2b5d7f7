#pragma once
// Every budget of the round in one place: each benchmark reports its figures here beside their
// budgets, and the run ends with the whole list as ratios (figure / budget, at most 1 is within).
#include <string>

namespace roundbench {

/// Records `measured` against `budget` (both in `unit`) under `what`.
void Report(const std::string& what, double measured, double budget, const char* unit);
/// Prints every recorded figure with its budget and ratio, in the order reported.
void PrintSummary();

}  // namespace roundbench

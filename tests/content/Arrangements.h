#pragma once
// The target arrangements the level tables name, with what each can give.
#include <map>
#include <string>

namespace content {

// What each target arrangement can give, so that medal scores stay reachable. `total` 0 means the
// targets are never used up (rings and silhouettes); `stands` is how many distances the targets
// stand at (the level's distance list has one entry per stand); `human` marks arrangements with a
// human silhouette, which the computer opponent of a duel aims at.
struct Arrangement {
  int bestShot;
  int total;
  int stands;
  bool human;
};

inline const std::map<std::string, Arrangement>& Arrangements() {
  static const std::map<std::string, Arrangement> arrangements = {
      {"stand01_circle", {10, 0, 1, false}}, {"stand02_circle", {10, 0, 3, false}},
      {"move01_circle", {10, 0, 1, false}},  {"stand01_figure", {12, 0, 1, true}},
      {"move01_figure", {12, 0, 1, true}},   {"hostage01", {12, 0, 1, true}},
      {"Match5", {12, 0, 1, true}},          {"balloon01", {5, 40, 1, false}},
      {"balloon02", {15, 120, 1, false}},    {"bottle01", {5, 60, 1, false}},
      {"fruit01", {8, 80, 1, false}},        {"barrel01", {15, 100, 1, false}},
      {"saucer01", {15, 120, 1, false}},     {"animal01", {15, 120, 1, false}},
  };
  return arrangements;
}

}  // namespace content

#pragma once
// One chat message as stored (raw JSON) under UserMessages/<pair key> or GroupMessages/<group id>.
#include <string>

/// A message's role in the chat list, set on display.
enum class CellType { Spacer = 0, MyText = 1, OtherText = 2 };

struct Message {
  std::string Content;
  std::string DateCreated;
  /// The sender's device id.
  std::string Sender;
  CellType cellType = CellType::Spacer;
  float cellSize = 0;
};

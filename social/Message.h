#pragma once
// One chat message as stored (raw JSON) under UserMessages/<pair key> or GroupMessages/<group id>.
#include <optional>
#include <string>
#include <string_view>

namespace cloud {
class DataSnapshot;
}

/// A message's role in the chat list, set on display.
enum class CellType { Spacer = 0, MyText = 1, OtherText = 2 };

struct Message {
  std::string Content;
  std::string DateCreated;
  /// The sender's device id.
  std::string Sender;
  CellType cellType = CellType::Spacer;
  float cellSize = 0;

  /// {"Content", "DateCreated", "Sender", "cellType", "cellSize"}.
  std::string ToJson() const;
  /// The stored record; none unless it is an object with text Content, DateCreated and Sender.
  /// Content longer than BuddyLoom::MaxMessageLength is cut.
  static std::optional<Message> FromJson(std::string_view json);
  /// The same from a stored record's fields.
  static std::optional<Message> FromSnapshot(const cloud::DataSnapshot& record);
};

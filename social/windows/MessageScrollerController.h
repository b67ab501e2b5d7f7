#pragma once
// The chat list: entry 0 is always an empty spacer, then the messages oldest first. Cells are
// measured in a first pass (every entry gets a live cell and records its bubble's height), then
// the list is laid out with those heights and jumps to the newest message.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/listview/CellView.h"
#include "platform/listview/IListViewDataSource.h"
#include "social/Message.h"

namespace listview {
class ListView;
}

/// A cell of the chat list; its bubble (MessageViewController) sets cellSize.
class MessageCellView : public listview::CellView {
 public:
  float cellSize = 0;
  /// Shows the message; when measuring, also stores the measured height in `entry`.
  void SetData(Message& entry, bool calculateLayout);
};

class MessageScrollerController : public engine::Behaviour, public listview::IListViewDataSource {
 public:
  std::vector<Message> data;
  engine::Ref<listview::ListView> myScroller;
  engine::Ref<MessageCellView> spacerCellViewPrefab;
  engine::Ref<MessageCellView> myTextCellViewPrefab;
  engine::Ref<MessageCellView> otherTextCellViewPrefab;
  bool calculateLayout = false;
  float oldScrollPosition = 0;
  float totalCellSize = 0;

  /// Appends one message and jumps to it.
  void SetData(const Message& message);
  /// Replaces the messages and jumps to the last.
  void SetData(const std::vector<Message>& messages);
  void ClearData();

  int GetNumberOfCells(listview::ListView& view) override;
  float GetCellViewSize(listview::ListView& view, int dataIndex) override;
  listview::CellView* GetCellView(listview::ListView& view, int dataIndex, int cellIndex) override;

  void Awake() override;
  void OnDisable() override;

 private:
  void Reset();
  void BeginChange();
  void ResizeScroller();
  void JumpToLast();
  static void SetCellType(Message& m);
  /// The parked, hidden copy of a template that measures entries of its kind.
  MessageCellView* Measurer(CellType type);
  engine::Ref<MessageCellView> measureMine_, measureOther_;
};

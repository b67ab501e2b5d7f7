/*
 * Feeds a chat to a list view whose rows differ in height. Both SetData overloads clear the view,
 * mark each new message as the player's or another's, measure the entries, reload and jump to the
 * end. During the reload the view calls back for count, heights and cells, which are answered from
 * data. Index 0 is the spacer, so the measuring loops start at 1 and a first message sits at index
 * 1.
 */
#include "social/windows/MessageScrollerController.h"


#include "platform/engine/GameObject.h"
#include "platform/engine/Objects.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/ui/LayoutRebuilder.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/listview/ListView.h"
#include "social/ProfileController.h"
#include "social/windows/MessageViewController.h"

// Serves both passes: a measuring call skips the avatar, which does not affect the height, while a
// display call loads it and returns early.
void MessageCellView::SetData(Message& entry, bool calculateLayout) {
  if (auto* bubble = gameObject()->GetComponent<MessageViewController>()) bubble->LoadMedia(entry, !calculateLayout);
  if (!calculateLayout) return;
  if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(transform()))
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  // The bubble wrote cellSize during LoadMedia; entry refers into data, so the height is kept
  // after the cell is reused.
  entry.cellSize = cellSize;
}

void MessageScrollerController::Awake() {
  // At creation, not on the first frame: the window loads a conversation into it at once.
  if (!myScroller) myScroller = gameObject()->GetComponent<listview::ListView>();
  // The delegate comes before Reset, whose reload makes the view ask for its data.
  if (myScroller) myScroller->SetDelegate(this);
  Reset();
}

// Drops the messages on closing, so the next chat does not open on the old ones.
void MessageScrollerController::OnDisable() { Reset(); }

void MessageScrollerController::Reset() {
  data.clear();
  data.push_back(Message{});
  ResizeScroller();
}

// The type chooses the template for both measuring and display, so it must be set before
// ResizeScroller runs.
void MessageScrollerController::SetCellType(Message& m) {
  m.cellType = ::ProfileController::IsMine(m.Sender) ? CellType::MyText : CellType::OtherText;
}

// The old position is saved before it is zeroed, because ResizeScroller needs it. Heights go back
// to 0, so an entry that cannot be measured does not keep an old one.
void MessageScrollerController::BeginChange() {
  if (!myScroller) return;
  myScroller->ClearAll();
  oldScrollPosition = myScroller->scrollPosition();
  myScroller->SetScrollPosition(0);
  for (Message& m : data) m.cellSize = 0;
}

void MessageScrollerController::SetData(const Message& message) {
  BeginChange();
  Message m = message;
  SetCellType(m);
  data.push_back(std::move(m));
  ResizeScroller();
  JumpToLast();
}

void MessageScrollerController::SetData(const std::vector<Message>& messages) {
  BeginChange();
  data.clear();
  // The spacer goes in first; without it the first message would take index 0 and be shown as the
  // spacer.
  data.push_back(Message{});
  for (Message m : messages) {
    SetCellType(m);
    data.push_back(std::move(m));
  }
  ResizeScroller();
  JumpToLast();
}

// Removes the spacer too and does not reload the view; Reset or the vector form of SetData puts
// the spacer back.
void MessageScrollerController::ClearData() { data.clear(); }

// Makes the copy on first need and reuses it for later entries of that kind. With no template set
// it returns null, and those entries keep height 0.
MessageCellView* MessageScrollerController::Measurer(CellType type) {
  engine::Ref<MessageCellView>& slot = type == CellType::MyText ? measureMine_ : measureOther_;
  MessageCellView* prefab = type == CellType::MyText ? myTextCellViewPrefab.get() : otherTextCellViewPrefab.get();
  if (!slot && prefab) {
    slot = engine::Instantiate(prefab, transform(), false);
    slot->gameObject()->SetName("Measure");
    slot->gameObject()->SetActive(false);
  }
  return slot.get();
}

void MessageScrollerController::ResizeScroller() {
  if (!myScroller) return;
  listview::ListView& view = *myScroller;
  // Read before the reload, which changes it.
  float oldScrollSize = view.scrollSize();
  // First pass: every entry laid out and measured, each by a hidden copy of its own template (the
  // same layout as a live cell of it, without making and showing a cell per entry).
  calculateLayout = true;
  for (std::size_t i = 1; i < data.size(); ++i)
    if (MessageCellView* m = Measurer(data[i].cellType)) m->SetData(data[i], true);
  calculateLayout = false;
  totalCellSize = view.paddingTop + view.paddingBottom;
  // Spacing is added between messages, not after the last. Example: padding 5 + 5, spacing 10 and
  // heights 40, 60 and 50 give 10 + 50 + 70 + 50 = 180.
  for (std::size_t i = 1; i < data.size(); ++i) totalCellSize += data[i].cellSize + (i + 1 < data.size() ? view.spacing : 0.f);
  if (!data.empty()) data[0].cellSize = 0;
  // Second pass: the list laid out with the measured sizes.
  view.ReloadData();
  float last = data.empty() ? 0.f : data.back().cellSize;
  // Keeps the old offset from the end, then moves to where the last message begins. With old
  // position and old size both 90, total 180 and last height 50, this gives 0 + 130 = 130.
  view.SetScrollPosition((oldScrollPosition - oldScrollSize) + (totalCellSize - last));
}

void MessageScrollerController::JumpToLast() {
  // The index counts the spacer: with three messages it is 3.
  if (myScroller && !data.empty()) myScroller->JumpToDataIndex(int(data.size()) - 1, 0, 0, true);
}

int MessageScrollerController::GetNumberOfCells(listview::ListView&) { return int(data.size()); }

// Gives the heights recorded by the measuring pass, so that pass must come before a reload; an
// index out of range gives 0.
float MessageScrollerController::GetCellViewSize(listview::ListView&, int dataIndex) {
  return dataIndex >= 0 && dataIndex < int(data.size()) ? data[std::size_t(dataIndex)].cellSize : 0.f;
}

listview::CellView* MessageScrollerController::GetCellView(listview::ListView& view, int dataIndex, int) {
  if (dataIndex <= 0) {
    listview::CellView* spacer = view.GetCellView(spacerCellViewPrefab.get());
    if (spacer) spacer->gameObject()->SetName("Spacer");
    return spacer;
  }
  Message& entry = data[std::size_t(dataIndex)];
  auto* cell = static_cast<MessageCellView*>(
      view.GetCellView(entry.cellType == CellType::MyText ? myTextCellViewPrefab.get() : otherTextCellViewPrefab.get()));
  if (!cell) return nullptr;
  cell->gameObject()->SetName("MessageCell " + std::to_string(dataIndex));
  // The flag is false again by the time ResizeScroller reloads, so cells made then load avatars
  // and leave the recorded heights alone.
  cell->SetData(entry, calculateLayout);
  return cell;
}

ENGINE_REGISTER_COMPONENT(MessageCellView, [](auto& t) { t.template Base<listview::CellView>(); });
// myScroller may be left unset in the resource, as Awake then takes the ListView on the same
// object.
ENGINE_REGISTER_COMPONENT(MessageScrollerController, [](auto& t) {
  t.template Base<engine::Component>()
      .Field("myScroller", &MessageScrollerController::myScroller)
      .Field("spacerCellViewPrefab", &MessageScrollerController::spacerCellViewPrefab)
      .Field("myTextCellViewPrefab", &MessageScrollerController::myTextCellViewPrefab)
      .Field("otherTextCellViewPrefab", &MessageScrollerController::otherTextCellViewPrefab);
});

/*
 * Builds queries step by step and hands them to the database to be read once or listened to. Each
 * order, bound or limit step returns a changed copy, so the query it was called on can be reused.
 * A refused argument throws nothing here; its error text travels along the chain in the copies.
 */
#include "platform/cloud/Query.h"

#include "platform/cloud/Database.h"
#include "platform/cloud/DatabaseReference.h"
#include "platform/cloud/Variant.h"

namespace cloud {

Query::Query(std::shared_ptr<Database> database, QueryParams params, std::string error)
    : database_(std::move(database)), params_(std::move(params)), error_(std::move(error)) {}

Query Query::WithError(std::string error) const {
  Query q = *this;
  // The first error is kept, so a later refusal cannot hide the original cause.
  if (q.error_.empty()) q.error_ = std::move(error);
  return q;
}

Query Query::OrderByChild(std::string_view path) const {
  Path child = Path::Parse(path);
  if (!child.valid()) return WithError(child.error());
  // An empty text parses as the valid root, so it needs its own check.
  if (child.isRoot()) return WithError("OrderByChild needs a child path");
  Query q = *this;
  q.params_.order = QueryParams::Order::Child;
  q.params_.childPath = child;
  return q;
}

Query Query::OrderByValue() const {
  Query q = *this;
  q.params_.order = QueryParams::Order::Value;
  return q;
}

Query Query::OrderByKey() const {
  Query q = *this;
  q.params_.order = QueryParams::Order::Key;
  return q;
}

Query Query::StartAt(const Variant& value) const {
  if (value.isMap()) return WithError("StartAt takes a text, number, boolean or null");
  Query q = *this;
  // A null bound is stored as a null node, so this flag is what separates StartAt(null) from no
  // bound.
  q.params_.hasStart = true;
  q.params_.startValue = Node::FromVariant(value, nullptr);
  // The bound is kept both as a value and as key text, because the order may still change later in
  // the chain.
  q.params_.startKey = value.ToString();
  return q;
}

Query Query::EndAt(const Variant& value) const {
  if (value.isMap()) return WithError("EndAt takes a text, number, boolean or null");
  Query q = *this;
  q.params_.hasEnd = true;
  q.params_.endValue = Node::FromVariant(value, nullptr);
  q.params_.endKey = value.ToString();
  return q;
}

Query Query::LimitToFirst(std::size_t count) const {
  if (count == 0) return WithError("LimitToFirst needs a count above 0");
  Query q = *this;
  // First and last share one slot, so the later call wins: LimitToFirst(5).LimitToLast(2) keeps
  // only the last-2 limit.
  q.params_.limit = QueryParams::Limit::First;
  q.params_.limitCount = count;
  return q;
}

Query Query::LimitToLast(std::size_t count) const {
  if (count == 0) return WithError("LimitToLast needs a count above 0");
  Query q = *this;
  q.params_.limit = QueryParams::Limit::Last;
  q.params_.limitCount = count;
  return q;
}

std::shared_ptr<DataTask> Query::GetValueAsync() const { return Database::Get(*this); }

void Query::AddValueListener(const ValueHandler& handler) const {
  Database::AddListener(*this, ListenKind::Value, handler);
}
// Passes the same query, kind and handler as the matching add.
void Query::RemoveValueListener(const ValueHandler& handler) const {
  Database::RemoveListener(*this, ListenKind::Value, handler);
}
void Query::AddChildAddedListener(const ChildHandler& handler) const {
  Database::AddListener(*this, ListenKind::ChildAdded, handler);
}
void Query::RemoveChildAddedListener(const ChildHandler& handler) const {
  Database::RemoveListener(*this, ListenKind::ChildAdded, handler);
}
void Query::AddChildChangedListener(const ChildHandler& handler) const {
  Database::AddListener(*this, ListenKind::ChildChanged, handler);
}
void Query::RemoveChildChangedListener(const ChildHandler& handler) const {
  Database::RemoveListener(*this, ListenKind::ChildChanged, handler);
}
void Query::AddChildRemovedListener(const ChildHandler& handler) const {
  Database::AddListener(*this, ListenKind::ChildRemoved, handler);
}
void Query::RemoveChildRemovedListener(const ChildHandler& handler) const {
  Database::RemoveListener(*this, ListenKind::ChildRemoved, handler);
}

// Carries over only the path, with any error of its own; order, bounds, limit and argument errors
// are dropped.
DatabaseReference Query::reference() const { return DatabaseReference(database_, params_.path); }

}  // namespace cloud

/*
 * Derives new locations from a database handle and a path, and turns write calls into pairs of
 * relative path and node for Database::Write. Navigation returns a new reference and leaves the
 * old one as it was. A value or key that cannot be converted does not stop the call here: the
 * reason travels with the write as a DatabaseError.
 */
#include "platform/cloud/DatabaseReference.h"

#include "platform/cloud/Database.h"
#include "platform/cloud/OnDisconnect.h"

namespace cloud {
namespace {
DatabaseError InvalidValue(const std::string& why) {
  return why.empty() ? DatabaseError{} : DatabaseError::Make(DatabaseErrorCode::InvalidValue, why);
}
}  // namespace

DatabaseReference::DatabaseReference(std::shared_ptr<Database> database, Path path) {
  // Assigned in the body because both members are inherited and cannot stand in this constructor's
  // initializer list. Of the query parameters just the path is set; the others keep their
  // defaults.
  database_ = std::move(database);
  params_.path = std::move(path);
}

DatabaseReference DatabaseReference::Child(std::string_view path) const {
  return DatabaseReference(database_, params_.path.Child(path));
}

DatabaseReference DatabaseReference::ChildKey(std::string_view key) const {
  return DatabaseReference(database_, params_.path.ChildKey(key));
}

DatabaseReference DatabaseReference::Parent() const { return DatabaseReference(database_, params_.path.Parent()); }

DatabaseReference DatabaseReference::Root() const { return DatabaseReference(database_, Path()); }

DatabaseReference DatabaseReference::Push() const {
  if (!database_ || !valid()) return *this;  // stays invalid; its calls fail with the reason
  return ChildKey(database_->NextPushKey());
}

std::shared_ptr<Task> DatabaseReference::SetValueAsync(const Variant& value) const {
  std::string why;
  NodePtr node = Node::FromVariant(value, &why);
  // A null value is labelled Remove instead of Set. The empty path in the pair means this location
  // itself.
  return Database::Write(*this, value.isNull() ? DatabaseOperation::Remove : DatabaseOperation::Set, {{Path(), node}},
                         InvalidValue(why));
}

std::shared_ptr<Task> DatabaseReference::SetRawJsonValueAsync(std::string_view json) const {
  std::string why;
  NodePtr node = Node::FromJson(json, &why);
  // Labelled Set whatever the text holds, JSON null included.
  return Database::Write(*this, DatabaseOperation::Set, {{Path(), node}}, InvalidValue(why));
}

std::shared_ptr<Task> DatabaseReference::UpdateChildrenAsync(const Variant::Map& values) const {
  std::vector<std::pair<Path, NodePtr>> writes;
  DatabaseError error;
  for (auto& [key, value] : values) {
    Path rel = Path::Parse(key);
    if (!rel.valid() || rel.isRoot()) {
      error = DatabaseError::Make(DatabaseErrorCode::InvalidPath,
                                  rel.valid() ? "Update keys must name a child" : rel.error());
      break;
    }
    // A key that parses alone is checked again joined to this location. The joined path serves for
    // this check; the pair keeps the relative one.
    if (Path full = params_.path.Child(key); !full.valid()) {
      error = DatabaseError::Make(DatabaseErrorCode::InvalidPath, full.error());
      break;
    }
    std::string why;
    NodePtr node = Node::FromVariant(value, &why);
    if (!why.empty()) {
      error = DatabaseError::Make(DatabaseErrorCode::InvalidValue, why);
      break;
    }
    writes.emplace_back(std::move(rel), std::move(node));
  }
  // After a refused entry the list holds the pairs gathered before it, so it counts as complete
  // only when `error` is empty.
  return Database::Write(*this, DatabaseOperation::Update, std::move(writes), error);
}

std::shared_ptr<Task> DatabaseReference::RemoveValueAsync() const {
  return Database::Write(*this, DatabaseOperation::Remove, {{Path(), nullptr}}, {});
}

std::shared_ptr<TransactionTask> DatabaseReference::RunTransaction(
    std::function<TransactionResult(MutableData&)> handler) const {
  return Database::Transaction(*this, std::move(handler));
}

OnDisconnect DatabaseReference::OnDisconnect() const { return cloud::OnDisconnect(*this); }

}  // namespace cloud

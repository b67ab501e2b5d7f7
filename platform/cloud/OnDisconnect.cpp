/*
 * Turns a write, removal or cancel at disconnect into one database call; the flag is true only for
 * a cancel.
 */
#include "platform/cloud/OnDisconnect.h"

#include "platform/cloud/Database.h"

namespace cloud {

std::shared_ptr<Task> OnDisconnect::SetValue(const Variant& value) const {
  std::string why;
  NodePtr node = Node::FromVariant(value, &why);
  DatabaseError error;
  // The null node of a refused value looks just like a removal, so only `error` tells them apart.
  if (!why.empty()) error = DatabaseError::Make(DatabaseErrorCode::InvalidValue, why);
  return Database::OnDisconnectWrite(reference_, false, node, error);
}

std::shared_ptr<Task> OnDisconnect::RemoveValue() const {
  return Database::OnDisconnectWrite(reference_, false, nullptr, {});
}

std::shared_ptr<Task> OnDisconnect::Cancel() const {
  return Database::OnDisconnectWrite(reference_, true, nullptr, {});
}

}  // namespace cloud

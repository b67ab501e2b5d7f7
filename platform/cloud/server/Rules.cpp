#include "platform/cloud/server/Rules.h"

namespace cloud::server {

struct Rules::Impl {};

Rules::Rules(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Rules::~Rules() = default;

std::unique_ptr<Rules> Rules::Parse(const std::string&, std::string* error) {
  if (error) *error = "rules are not read yet";
  return nullptr;
}

bool Rules::CanRead(const NodePtr&, const Path&, const Caller&, int64_t) const { return true; }
std::string Rules::CheckWrite(const NodePtr&, const NodePtr&, const std::vector<Path>&, const Caller&, int64_t) const {
  return {};
}
bool Rules::Indexed(const QueryParams&) const { return true; }

}  // namespace cloud::server

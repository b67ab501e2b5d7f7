// The cloud store file as the game finds it at start: read whole or refused (then kept aside), and
// what is read survives being written and read again.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cloud/EmbeddedStore.h"
#include "platform/cloud/Node.h"
#include "platform/cloud/Variant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  cloud::NodePtr root;
  std::vector<std::pair<cloud::Path, cloud::NodePtr>> onDisconnect;
  std::string error = cloud::EmbeddedStore::ReadStoreFile(text, root, onDisconnect);
  if (!error.empty()) return 0;
  std::string again;
  cloud::NodePtr back = cloud::Node::FromJson(cloud::Node::ToJson(root), &again, 2 * cloud::kMaxDepth);
  if (!again.empty() || !cloud::Node::Equal(root, back)) std::abort();
  for (auto& [path, value] : onDisconnect) {
    if (!path.valid()) std::abort();
    back = cloud::Node::FromJson(cloud::Node::ToJson(value), &again);
    if (!again.empty() || !cloud::Node::Equal(value, back)) std::abort();
  }
  // What callers do with values: walk them as variants and text.
  cloud::Variant v = cloud::Node::ToVariant(root);
  (void)v.ToString();
  (void)v.int64Value();
  return 0;
}

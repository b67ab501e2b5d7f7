/*
 * Holds the JSON tree in memory, applies batches of writes to it and saves it from a background
 * thread. A write changes the tree under `mutex_`, updates the indexes, marks the store dirty and
 * then calls the attached clients. The writer thread waits for the dirty mark, lets a short delay
 * pass and calls Flush, which saves a snapshot. On-disconnect writes are saved beside the tree and
 * applied when their client disconnects or, after a restart, on loading.
 */
#include "platform/cloud/EmbeddedStore.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/cloud/EmbeddedClient.h"
#include "platform/cloud/Tree.h"
#include "platform/cloud/Variant.h"
#include "platform/engine/DateTime.h"
#include "platform/engine/Files.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

namespace cloud {
namespace {
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::weak_ptr<EmbeddedStore>>& Registry() {
  static std::map<std::string, std::weak_ptr<EmbeddedStore>> r;
  return r;
}

}  // namespace

int64_t EmbeddedStore::NowMilliseconds() {
  auto now = engine::Clock::UtcNow();
  return int64_t((now.Ticks() - engine::DateTime(1970, 1, 1).Ticks()) / engine::TimeSpan::TicksPerMillisecond);
}

std::shared_ptr<EmbeddedStore> EmbeddedStore::Open(const std::string& folder) {
  engine::MainThread::Pending();  // the queue must outlive every store (stores post while closing)
  // Not registered, so each call with "" makes a separate store.
  if (folder.empty()) return std::shared_ptr<EmbeddedStore>(new EmbeddedStore(""));
  std::error_code ec;
  // Different spellings of one folder must lead to the same registry key, or two stores would
  // write one file.
  std::string canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec).string();
  if (ec || canonical.empty()) canonical = folder;
  // Held until the new store is registered, loading included, so two threads opening one folder
  // cannot both create it. The registry holds weak pointers and keeps no store alive.
  std::lock_guard lock(RegistryMutex());
  auto& slot = Registry()[canonical];
  if (auto s = slot.lock()) return s;
  auto s = std::shared_ptr<EmbeddedStore>(new EmbeddedStore(canonical));
  slot = s;
  return s;
}

EmbeddedStore::EmbeddedStore(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  file_ = engine::files::Join(folder_, "database.json");
  // Runs before the writer thread exists. If loading applies leftover writes, the store is already
  // dirty when the thread starts, and the thread saves it.
  Load();
  writer_ = std::thread([this] { WriterLoop(); });
}

EmbeddedStore::~EmbeddedStore() {
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex so that the writer cannot miss the wake-up between testing its
      // condition and going to sleep. Changes still waiting out the delay are saved by the Flush
      // below, after the join.
      stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
  }
  Flush();  // its registry entry has expired; Open replaces it
}

void EmbeddedStore::Load() {
  auto text = engine::files::ReadFile(file_);
  if (!text) return;
  // Filled apart from root_, because reading can fail in the on-disconnect list after the tree has
  // been read.
  NodePtr root;
  std::vector<std::pair<Path, NodePtr>> left;
  std::string error = ReadStoreFile(*text, root, left);
  if (!error.empty()) {
    // Keep the unreadable file for inspection rather than overwrite it with an empty store; a
    // file read only in part would lose the rest at the next save.
    std::string aside = file_ + ".unreadable";
    std::rename(file_.c_str(), aside.c_str());
    engine::Log::Error("Cloud store " + file_ + " is not readable (" + error + "); moved to " + aside +
                       ", starting empty");
    return;
  }
  root_ = std::move(root);
  // Clients of an earlier run are gone: the service applies what they left to do on disconnect.
  if (!left.empty()) Write(std::move(left));
}

// For example, data {"a":1} with one entry of path "b" and value 2 gives a root holding a = 1 and
// the pair (b, 2). Without "data" the root stays null, and an entry without "value" becomes a
// removal.
std::string EmbeddedStore::ReadStoreFile(std::string_view text, NodePtr& root,
                                         std::vector<std::pair<Path, NodePtr>>& onDisconnect) {
  // {"data": tree, "onDisconnect": [{"path": text, "value": value}, ...]}: a tree is at most a
  // full-depth path plus a full-depth value, three more levels hold an on-disconnect value.
  std::string error;
  auto j = engine::ParseJson(text, int(2 * kMaxDepth) + 3, false, &error);
  if (j.is_discarded()) return error;
  if (!j.is_object()) return "not a JSON object";
  if (auto it = j.find("data"); it != j.end()) {
    root = Node::FromJson(it->dump(), &error, 2 * kMaxDepth);
    if (!error.empty()) return "data: " + error;
  }
  auto od = j.find("onDisconnect");
  if (od == j.end()) return {};
  if (!od->is_array()) return "onDisconnect is not a list";
  for (std::size_t i = 0; i < od->size(); ++i) {
    const auto& e = (*od)[i];
    std::string where = "onDisconnect[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("path") || !e["path"].is_string()) return where + " has no path text";
    Path p = Path::Parse(e["path"].get<std::string>());
    if (!p.valid()) return where + ": " + p.error();
    NodePtr v;
    if (e.contains("value")) {
      v = Node::FromJson(e["value"].dump(), &error);
      if (!error.empty()) return where + ": " + error;
    }
    onDisconnect.emplace_back(std::move(p), std::move(v));
  }
  return {};
}

std::vector<Path> EmbeddedStore::Write(std::vector<std::pair<Path, NodePtr>> writes) {
  std::vector<Path> changed;
  // Read once, so all server timestamps in a batch get the same time.
  int64_t now = NowMilliseconds();
  {
    std::lock_guard lock(mutex_);
    ++version_;
    for (auto& [path, value] : writes) {
      // Looked up after the earlier writes of the batch were applied, so a later write to the same
      // path builds on the earlier one.
      const NodePtr* cur = Node::Find(root_, path);
      Node::Prepare(value, version_, now, cur ? cur->get() : nullptr);
      if (WriteAt(root_, path, std::move(value), version_)) changed.push_back(path);
    }
  }
  // A batch that changes nothing causes no save and no events, though it has used up a version
  // number.
  if (changed.empty()) return changed;
  indexes_.Update(root_, changed);
  // `mutex_` is released by now, as it must be: MarkDirty locks it again, and it is not recursive.
  MarkDirty();
  // The loop runs over a copy, since attaching or detaching during a call would invalidate
  // iterators into clients_.
  auto clients = clients_;
  for (auto* c : clients) c->OnStoreChanged(changed);
  return changed;
}

void EmbeddedStore::AddOnDisconnect(uint64_t client, const Path& path, NodePtr value) {
  {
    std::lock_guard lock(mutex_);
    // Appended even if the path is already listed; the entries are later applied in this order, so
    // the last one for a path wins.
    onDisconnect_[client].emplace_back(path, std::move(value));
  }
  MarkDirty();
}

void EmbeddedStore::CancelOnDisconnect(uint64_t client, const Path& path) {
  {
    std::lock_guard lock(mutex_);
    auto it = onDisconnect_.find(client);
    if (it == onDisconnect_.end()) return;
    // Cancelling "a/b" drops entries for "a/b" and "a/b/c" but keeps one for "a".
    std::erase_if(it->second, [&](auto& e) { return path.Contains(e.first); });
  }
  MarkDirty();
}

void EmbeddedStore::ApplyOnDisconnect(uint64_t client) {
  std::vector<std::pair<Path, NodePtr>> writes;
  {
    std::lock_guard lock(mutex_);
    auto it = onDisconnect_.find(client);
    if (it == onDisconnect_.end()) return;
    // Taken out of the map under the lock, then written without it because Write locks the same
    // mutex. A second call for this client finds nothing to apply.
    writes = std::move(it->second);
    onDisconnect_.erase(it);
  }
  // Needed even if the writes change no data, so that the next save drops the entries from the
  // file.
  MarkDirty();
  if (!writes.empty()) Write(std::move(writes));
}

void EmbeddedStore::Attach(EmbeddedClient* client) { clients_.push_back(client); }

void EmbeddedStore::Detach(EmbeddedClient* client) { std::erase(clients_, client); }

void EmbeddedStore::MarkDirty() {
  if (file_.empty()) return;
  {
    std::lock_guard lock(mutex_);
    ++dirtyGeneration_;
  }
  wake_.notify_all();
}

void EmbeddedStore::SetFlushDelay(double seconds) {
  std::lock_guard lock(mutex_);
  flushDelay_ = seconds;
}

// Client ids are left out: whoever loads the file treats every entry as left by a client that is
// gone.
std::string EmbeddedStore::Serialize(const NodePtr& root,
                                     const std::map<uint64_t, std::vector<std::pair<Path, NodePtr>>>& od) {
  std::string out = "{\"data\":";
  out += Node::ToJson(root);
  out += ",\"onDisconnect\":[";
  bool first = true;
  for (auto& [client, list] : od) {
    for (auto& [path, value] : list) {
      if (!first) out += ',';
      first = false;
      out += "{\"path\":" + nlohmann::json(path.ToString()).dump() + ",\"value\":" + Node::ToJson(value) + "}";
    }
  }
  out += "]}";
  return out;
}

void EmbeddedStore::Flush() {
  if (file_.empty()) return;
  // Keeps the writer thread and a direct Flush from saving at the same time. It is taken before
  // `mutex_`, which is held just for the snapshot so that writes need not wait for the disk.
  std::lock_guard fileLock(fileMutex_);
  NodePtr root;
  std::map<uint64_t, std::vector<std::pair<Path, NodePtr>>> od;
  uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    if (dirtyGeneration_ == writtenGeneration_) return;
    // Shares the nodes, and Serialize reads them without the lock, so a write must replace nodes
    // reachable from here, not alter them in place.
    root = root_;
    od = onDisconnect_;
    generation = dirtyGeneration_;
  }
  std::string error;
  if (!engine::files::CreateDirectories(folder_) ||
      !engine::files::WriteFileAtomic(file_, Serialize(root, od), &error)) {
    engine::Log::Error("Cloud store not saved: " + (error.empty() ? file_ : error));
    // The written generation stays behind, so the writer thread tries again after another delay.
    return;
  }
  std::lock_guard lock(mutex_);
  // Records the generation of the snapshot, not the latest one. If 5 was saved while a write
  // raised the dirty count to 6, 5 and 6 differ and another save follows.
  if (generation > writtenGeneration_) writtenGeneration_ = generation;
}

void EmbeddedStore::WriterLoop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    wake_.wait(lock, [this] { return stop_ || dirtyGeneration_ != writtenGeneration_; });
    if (stop_) break;
    auto delay = std::chrono::duration<double>(flushDelay_);
    // The delay runs from the first change noticed and later ones do not extend it: at 0.25 s,
    // changes at 0, 0.1 and 0.2 s go into one save. Stopping cuts it short.
    wake_.wait_for(lock, delay, [this] { return stop_; });
    if (stop_) break;
    // Flush locks `mutex_` itself, so it must be free here.
    lock.unlock();
    Flush();
    lock.lock();
  }
}

}  // namespace cloud

#pragma once
// The database kept on this machine: one JSON tree in memory, written atomically to
// <folder>/database.json a short while after changes (and at once when the store closes), so a
// crash leaves the old file or the new one and a clean exit loses nothing acknowledged.
// Several clients in one process share a store by opening the same folder.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cloud/Node.h"
#include "platform/cloud/Path.h"
#include "platform/cloud/QueryIndex.h"

namespace cloud {

class EmbeddedClient;

class EmbeddedStore {
 public:
  /// The store of `folder`, shared while anyone holds it; "" gives a private store in memory.
  static std::shared_ptr<EmbeddedStore> Open(const std::string& folder);
  ~EmbeddedStore();
  EmbeddedStore(const EmbeddedStore&) = delete;
  EmbeddedStore& operator=(const EmbeddedStore&) = delete;

  /// The tree's root (main thread).
  const NodePtr& root() const { return root_; }
  /// Applies `writes` (absolute paths, null removes) as one change with one version, resolving
  /// server timestamps, then tells every client which paths changed. Returns those paths.
  std::vector<Path> Write(std::vector<std::pair<Path, NodePtr>> writes);
  /// The tree's query indexes, placed again by every write before any client hears of it (main thread).
  QueryIndexes& indexes() { return indexes_; }

  /// On-disconnect writes, kept with the data so that a client lost in a crash still has them
  /// applied when the store is next opened.
  void AddOnDisconnect(uint64_t client, const Path& path, NodePtr value);
  void CancelOnDisconnect(uint64_t client, const Path& path);
  void ApplyOnDisconnect(uint64_t client);

  void Attach(EmbeddedClient* client);
  void Detach(EmbeddedClient* client);
  uint64_t NewClientId() { return ++lastClientId_; }

  /// Writes the file now if anything changed (blocking).
  void Flush();
  /// How long changes may wait before they are written (0.25 s by default).
  void SetFlushDelay(double seconds);
  /// "" for a store in memory.
  const std::string& file() const { return file_; }
  /// Milliseconds since 1970 UTC on the engine clock (the store's "server time").
  static int64_t NowMilliseconds();
  /// Reads a store file's text into its tree and the on-disconnect writes left in it. Returns why
  /// the text cannot be read whole ("" when it can); every field is checked.
  static std::string ReadStoreFile(std::string_view text, NodePtr& root,
                                   std::vector<std::pair<Path, NodePtr>>& onDisconnect);

 private:
  explicit EmbeddedStore(std::string folder);
  void Load();
  void MarkDirty();
  void WriterLoop();
  std::string Serialize(const NodePtr& root, const std::map<uint64_t, std::vector<std::pair<Path, NodePtr>>>& od);

  std::string folder_, file_;
  NodePtr root_;
  QueryIndexes indexes_;
  uint64_t version_ = 0;
  uint64_t lastClientId_ = 0;
  std::vector<EmbeddedClient*> clients_;
  std::map<uint64_t, std::vector<std::pair<Path, NodePtr>>> onDisconnect_;

  // Persistence: the writer thread takes the root under `mutex_` (sharing it, copying nothing).
  std::mutex mutex_;
  std::mutex fileMutex_;
  std::condition_variable wake_;
  std::thread writer_;
  bool stop_ = false;
  uint64_t dirtyGeneration_ = 0, writtenGeneration_ = 0;
  double flushDelay_ = 0.25;
};

}  // namespace cloud

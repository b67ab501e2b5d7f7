#pragma once
// One open event stream of the server: the event text waiting to go out, a descriptor that wakes
// whoever sends it, and its end. The service queues; the HTTP front sends.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

namespace cloud::server {

class EventStream {
 public:
  explicit EventStream(std::size_t maxQueuedBytes);
  ~EventStream();
  EventStream(const EventStream&) = delete;
  EventStream& operator=(const EventStream&) = delete;

  /// Queues event text (thread-safe). A stream whose reader has fallen this far behind is closed
  /// instead: its client reconnects and reads the location afresh.
  void Queue(std::string_view text);
  /// Queues as Queue does without waking the sender; true when it must be woken (Wake()) for it.
  bool QueueQuietly(std::string_view text);
  /// Wakes whoever sends the stream.
  void Wake();
  /// Queues `text` and then ends the stream.
  void Finish(std::string_view text);
  /// Ends the stream; what is queued is still sent.
  void Close();
  /// Takes what is queued; `closed` tells whether nothing more will come.
  std::string Take(bool& closed);
  /// Readable while something is queued or the stream has ended (poll it with the socket).
  int wakeDescriptor() const { return wake_; }
  bool closed() const;

  /// Called once by the front when the stream's connection is over (the client left or it ended).
  std::function<void()> onEnd;

 private:
  mutable std::mutex mutex_;
  std::string queued_;
  bool closed_ = false;
  std::size_t maxQueued_;
  int wake_ = -1;
};

}  // namespace cloud::server

#pragma once
// HTTP for the network client: one worker thread drives every request and event stream through
// libcurl's multi interface. Requests go out one after another in the order given (so a read sees
// the writes sent before it, as over the hosted service's single connection); each event stream
// has a connection of its own. Callbacks run on the worker thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace net::curl {
struct Api;
}

namespace cloud {

class RestTransport {
 public:
  struct Request {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
    long timeoutMs = 30000;
  };
  struct Response {
    long status = 0;    // 0: no answer came (see error)
    std::string error;  // why no answer came
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case

    const std::string& Header(const std::string& name) const;
  };
  using Done = std::function<void(Response)>;
  /// Bytes of an event stream as they arrive; false stops the stream.
  using Data = std::function<bool(std::string_view)>;

  RestTransport();
  /// Stops every transfer; no callback runs once it returns.
  ~RestTransport();
  RestTransport(const RestTransport&) = delete;
  RestTransport& operator=(const RestTransport&) = delete;

  /// Queues a request behind those sent before it; `done` gets its answer.
  uint64_t Send(Request request, Done done);
  /// Opens an event stream at once: `data` as bytes arrive (only while the answer is 200), `done`
  /// once when it ends, with the answer's status and, for a refusal, its body.
  uint64_t Stream(Request request, Data data, Done done);
  /// Drops a transfer; its `done` is not called.
  void Cancel(uint64_t id);
  /// Runs `fn` on the worker thread after `ms` milliseconds.
  void After(long ms, std::function<void()> fn);
  /// One request on the calling thread, blocking.
  static Response Perform(const Request& request);

  struct Transfer;

 private:
  uint64_t Add(Request request, Data data, Done done, bool ordered);
  void Wake();
  void Run();
  void Start(std::unique_ptr<Transfer> t);
  void StartNextOrdered();

  const net::curl::Api* curl_ = nullptr;  // none when libcurl cannot be loaded
  std::string curlError_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  std::vector<uint64_t> cancels_;
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::function<void()>>> timers_;
  bool stop_ = false;
  uint64_t lastId_ = 0;
  void* multi_ = nullptr;
  // Worker thread only:
  std::map<uint64_t, std::unique_ptr<Transfer>> active_;
  std::deque<std::unique_ptr<Transfer>> ordered_;  // requests waiting their turn
  bool orderedBusy_ = false;
  std::thread worker_;
};

}  // namespace cloud

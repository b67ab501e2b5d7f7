#pragma once
// The local server's HTTP side (cpp-httplib): requests go to the service, event streams are kept
// open on their connection's thread. It protects the service: a cap on open connections (over it,
// a new one gets 503 at once), deadlines for a request's header and body and for idle keep-alive
// connections (a slow or silent client is cut off), a cap on body size, and a stream whose client
// reads too slowly is dropped.
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>

namespace cloud::server {

class Service;

class HttpFront {
 public:
  struct Limits {
    std::size_t maxConnections = 256;
    std::size_t maxBodyBytes = 16u << 20;
    std::chrono::milliseconds headerDeadline{10000};  // from connecting (or the last answer) to a header
    std::chrono::milliseconds bodyDeadline{30000};    // from the header to the whole body
    std::chrono::milliseconds keepAlive{15000};       // between keep-alive events of a stream
  };

  HttpFront(Service& service, Limits limits);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  /// Listens on 127.0.0.1 at `port` (0: a free port). The port, or -1.
  int Bind(int port);
  /// Serves until Stop() (blocking).
  void Run();
  /// Thread-safe; ends every stream and connection.
  void Stop();
  /// Connections open now.
  std::size_t connections() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  std::mutex stopMutex_;
};

}  // namespace cloud::server

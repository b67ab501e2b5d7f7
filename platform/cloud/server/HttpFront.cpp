#include "platform/cloud/server/HttpFront.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "platform/cloud/server/Service.h"

namespace cloud::server {
namespace {
using Clock = std::chrono::steady_clock;

// One open connection: the socket as httplib reads and writes it, with a deadline for what the
// client must send next (a request header, then its body), so a slow or silent client is cut off.
class Connection : public httplib::Stream {
 public:
  Connection(int fd, std::chrono::seconds ioTimeout) : fd_(fd), ioTimeout_(ioTimeout) {}
  int fd() const { return fd_; }
  void SetDeadline(Clock::duration after) {
    deadline_ = after == Clock::duration::max() ? Clock::time_point::max() : Clock::now() + after;
  }
  /// Waits until the client sends (true) or the deadline or `limit` passes (false).
  bool WaitReadable(std::chrono::milliseconds limit) const {
    if (head_ < buffer_.size()) return true;
    auto until = std::min(deadline_, Clock::now() + limit);
    while (true) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left < 0) return false;
      pollfd p{fd_, POLLIN, 0};
      int n = ::poll(&p, 1, int(std::min<long long>(left, 60000)));
      if (n > 0) return true;
      if (n < 0 && errno != EINTR) return false;
    }
  }

  bool is_readable() const override { return head_ < buffer_.size() || WaitReadable(ioTimeout_); }
  bool is_writable() const override {
    pollfd p{fd_, POLLOUT, 0};
    int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(ioTimeout_).count());
    return ::poll(&p, 1, ms) > 0 && !(p.revents & (POLLERR | POLLHUP));
  }
  // Buffered: httplib reads a request's header a byte at a time.
  ssize_t read(char* ptr, std::size_t size) override {
    if (head_ == buffer_.size()) {
      if (!WaitReadable(ioTimeout_)) return -1;
      buffer_.resize(16384);
      ssize_t n;
      do n = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
      while (n < 0 && errno == EINTR);
      head_ = 0;
      buffer_.resize(n > 0 ? std::size_t(n) : 0);
      if (n <= 0) return n;
    }
    std::size_t take = std::min(size, buffer_.size() - head_);
    std::memcpy(ptr, buffer_.data() + head_, take);
    head_ += take;
    return ssize_t(take);
  }
  ssize_t write(const char* ptr, std::size_t size) override {
    std::size_t sent = 0;
    while (sent < size) {
      if (!is_writable()) return -1;
      ssize_t n = ::send(fd_, ptr + sent, size - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return -1;
      sent += std::size_t(n);
    }
    return ssize_t(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
  socket_t socket() const override { return fd_; }

 private:
  void Address(bool remote, std::string& ip, int& port) const {
    sockaddr_storage a{};
    socklen_t len = sizeof a;
    int rc = remote ? ::getpeername(fd_, reinterpret_cast<sockaddr*>(&a), &len)
                    : ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    if (rc != 0 || a.ss_family != AF_INET) return;
    auto* in = reinterpret_cast<sockaddr_in*>(&a);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    ip = text;
    port = ntohs(in->sin_port);
  }
  int fd_;
  std::chrono::seconds ioTimeout_;
  std::vector<char> buffer_;
  std::size_t head_ = 0;
  Clock::time_point deadline_ = Clock::time_point::max();
};

thread_local Connection* t_connection = nullptr;

// Every connection on a thread of its own: event streams hold theirs for as long as they are open.
class ThreadPerConnection : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard lock(mutex_);
      ++running_;
    }
    std::thread([this, fn = std::move(fn)] {
      fn();
      std::lock_guard lock(mutex_);
      --running_;
      done_.notify_all();
    }).detach();
  }
  void shutdown() override {
    std::unique_lock lock(mutex_);
    done_.wait_for(lock, std::chrono::seconds(10), [this] { return running_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  std::size_t running_ = 0;
};

std::string StatusError(int status) {
  const char* text = "The request failed";
  switch (status) {
    case 400:
      text = "The request is malformed";
      break;
    case 404:
      text = "No such location";
      break;
    case 405:
      text = "Method not allowed";
      break;
    case 408:
      text = "The request took too long";
      break;
    case 413:
      text = "The request body is too large";
      break;
    case 414:
      text = "The request line is too long";
      break;
    case 503:
      text = "The server is busy";
      break;
  }
  return HttpResponse::Error(status, text).body;
}

HttpRequest Convert(const httplib::Request& req) {
  HttpRequest r = HttpRequest::ForTarget(req.method, req.target);
  for (auto& [k, v] : req.headers) {
    std::string name = k;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    r.headers.emplace(std::move(name), v);
  }
  r.body = req.body;
  return r;
}

void Answer(const HttpResponse& from, httplib::Response& res) {
  res.status = from.status;
  for (auto& [k, v] : from.headers) res.set_header(k, v);
  if (from.status != 204) res.set_content(from.body, "application/json; charset=utf-8");
}

// Sends what the stream has, waiting for more, for the client to leave, or for the keep-alive.
bool Pump(EventStream& stream, httplib::DataSink& sink, std::chrono::milliseconds keepAlive) {
  const int socket = t_connection ? t_connection->fd() : -1;
  auto due = Clock::now() + keepAlive;
  while (true) {
    bool closed = false;
    std::string text = stream.Take(closed);
    if (!text.empty() && !sink.write(text.data(), text.size())) return false;
    if (closed) {
      sink.done();
      return true;
    }
    if (!text.empty()) return true;
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count();
    if (wait <= 0) {
      std::string ping = Service::KeepAlive();
      if (!sink.write(ping.data(), ping.size())) return false;
      due = Clock::now() + keepAlive;
      continue;
    }
    pollfd fds[2] = {{stream.wakeDescriptor(), POLLIN, 0}, {socket, POLLIN | POLLRDHUP, 0}};
    int n = ::poll(fds, socket >= 0 ? 2 : 1, int(std::min<long long>(wait, 60000)));
    if (n < 0 && errno != EINTR) return false;
    // A stream's client sends nothing more: anything readable is its leaving (or a broken client).
    if (socket >= 0 && fds[1].revents) return false;
  }
}
}  // namespace

struct HttpFront::Impl : httplib::Server {
  Impl(Service& s, Limits l) : service(s), limits(l) {}

  Service& service;
  Limits limits;
  std::atomic<std::size_t> active{0};
  std::mutex connectionsMutex;
  std::list<int> open;  // sockets of the open connections (shut down when the server stops)
  std::atomic<bool> stopping{false};

  static void SetDeadline(Clock::duration after) {
    if (t_connection) t_connection->SetDeadline(after);
  }
  int ListenSocket() const { return svr_sock_; }

  // Our own connection loop (keep-alive included), so that every read honours the connection's
  // deadline and a connection over the cap is refused before it takes any time.
  bool process_and_close_socket(socket_t sock) override {
    if (active.fetch_add(1) >= limits.maxConnections || stopping) {
      std::string body = StatusError(503);
      std::string reply = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      [[maybe_unused]] auto n = ::send(sock, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::shutdown(sock, SHUT_RDWR);
      ::close(sock);
      --active;
      return true;
    }
    // An answer goes out in several writes (header, body, events): without this, each small write
    // after the first waits for the client's delayed acknowledgement (tens of milliseconds).
    int one = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Connection c(sock, std::chrono::seconds(5));
    std::list<int>::iterator self;
    {
      std::lock_guard lock(connectionsMutex);
      self = open.insert(open.end(), sock);
    }
    t_connection = &c;
    bool ok = true;
    bool closed = false;
    for (int left = 1000; left > 0 && !closed && !stopping; --left) {
      c.SetDeadline(limits.headerDeadline);
      if (!c.WaitReadable(limits.headerDeadline)) break;
      ok = process_request(c, left == 1 || stopping, closed, nullptr);
      if (!ok) break;
    }
    t_connection = nullptr;
    {
      std::lock_guard lock(connectionsMutex);
      open.erase(self);
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    --active;
    return ok;
  }

  void Route(const httplib::Request& req, httplib::Response& res) {
    SetDeadline(Clock::duration::max());
    HttpRequest r = Convert(req);
    if (!Service::WantsStream(r)) {
      Answer(service.Handle(r), res);
      return;
    }
    HttpResponse refusal;
    std::shared_ptr<EventStream> stream = service.OpenStream(r, refusal);
    if (!stream) {
      Answer(refusal, res);
      return;
    }
    res.set_header("Cache-Control", "no-cache");
    auto keepAlive = limits.keepAlive;
    res.set_chunked_content_provider(
        "text/event-stream",
        [stream, keepAlive](std::size_t, httplib::DataSink& sink) { return Pump(*stream, sink, keepAlive); },
        [stream](bool) {
          stream->Close();
          if (auto end = std::exchange(stream->onEnd, nullptr)) end();
        });
  }
};

HttpFront::HttpFront(Service& service, Limits limits) : impl_(std::make_unique<Impl>(service, limits)) {
  Impl& s = *impl_;
  s.new_task_queue = [] { return new ThreadPerConnection(); };
  s.set_payload_max_length(limits.maxBodyBytes);
  auto route = [&s](const httplib::Request& req, httplib::Response& res) { s.Route(req, res); };
  s.Get(".*", route);
  s.Put(".*", route);
  s.Post(".*", route);
  s.Patch(".*", route);
  s.Delete(".*", route);
  s.set_pre_routing_handler([&s](const httplib::Request&, httplib::Response&) {
    Impl::SetDeadline(s.limits.bodyDeadline);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) res.set_content(StatusError(res.status), "application/json; charset=utf-8");
  });
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.status = 500;
    res.set_content(HttpResponse::Error(500, "The server failed to answer").body, "application/json; charset=utf-8");
  });
}

HttpFront::~HttpFront() { Stop(); }

int HttpFront::Bind(int port) {
  int bound = port == 0 ? impl_->bind_to_any_port("127.0.0.1") : (impl_->bind_to_port("127.0.0.1", port) ? port : -1);
  // httplib listens with a backlog of 5: a burst of connections (many clients starting at once)
  // would then lose SYNs and wait a second for each retry. Listening again widens the queue.
  if (bound > 0) ::listen(impl_->ListenSocket(), 512);
  return bound;
}

void HttpFront::Run() { impl_->listen_after_bind(); }

void HttpFront::Stop() {
  // Held throughout: the server's owner may go on to destroy it as soon as Run() returns, which the
  // stop below lets it do, while a signal's thread is still in here.
  std::lock_guard stopping(stopMutex_);
  if (impl_->stopping.exchange(true)) return;
  impl_->service.Shutdown();
  {
    std::lock_guard lock(impl_->connectionsMutex);
    for (int fd : impl_->open) ::shutdown(fd, SHUT_RDWR);
  }
  impl_->stop();
}

std::size_t HttpFront::connections() const { return impl_->active.load(); }

}  // namespace cloud::server

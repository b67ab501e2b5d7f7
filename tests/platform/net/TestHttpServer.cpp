/*
 * Answers HTTP requests on the loopback address with canned responses. The constructor binds a
 * socket and starts the accepting thread, which gives each connection a thread of its own to read
 * the request head, look up the path, wait if asked and send. Routes and hit counts are shared
 * under one mutex, and the stop flag ends the loops and delays on destruction.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

TestHttpServer::TestHttpServer() {
  listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, and getsockname below reads back which one it was.
  addr.sin_port = 0;
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 16) != 0)
    throw std::runtime_error("test server cannot listen");
  socklen_t len = sizeof addr;
  getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

TestHttpServer::~TestHttpServer() {
  // The order matters: the acceptor is joined first, so connections_ can no longer grow while it
  // is walked without the lock. Holding the lock during the joins could block threads that still
  // need it.
  stop_ = true;
  wake_.notify_all();
  acceptor_.join();
  ::close(listen_);
  for (auto& t : connections_) t.join();
}

void TestHttpServer::Route(const std::string& path, TestResponse response) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(response);
}

int TestHttpServer::hits(const std::string& path) {
  std::lock_guard lock(mutex_);
  // A path that was never requested gets a new entry here and so reads as 0.
  return hits_[path];
}

void TestHttpServer::Accept() {
  while (!stop_) {
    pollfd p{listen_, POLLIN, 0};
    // The 50 ms limit lets the loop look at stop_ again even when no client connects.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept(listen_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void TestHttpServer::Serve(int fd) {
  std::string request;
  char buf[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.append(buf, size_t(n));
  }
  std::string path = "/";
  // For "GET /ok HTTP/1.1" the spaces are at 3 and 7, so three characters from index 4 give "/ok".
  if (auto sp = request.find(' '); sp != std::string::npos) path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
  TestResponse r{404, "Not Found", "no route", {}, true, 0};
  {
    std::unique_lock lock(mutex_);
    ++hits_[path];
    // Copied, so a later Route call cannot change an answer in progress. The delay below releases
    // the mutex while it waits, so other connections carry on.
    if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
    if (r.delaySeconds > 0)
      wake_.wait_for(lock, std::chrono::duration<double>(r.delaySeconds), [this] { return stop_.load(); });
  }
  std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason + "\r\n";
  for (auto& h : r.headers) head += h + "\r\n";
  if (r.sendLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  head += "Connection: close\r\n\r\n";
  std::string all = head + r.body;
  for (size_t sent = 0; sent < all.size() && !stop_;) {
    // MSG_NOSIGNAL turns a client that has gone away into an error result instead of a SIGPIPE
    // that would end the test process. A send may take only part of the data, hence the loop.
    ssize_t n = ::send(fd, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += size_t(n);
  }
  ::close(fd);
}

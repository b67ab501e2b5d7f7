/*
 * Runs HTTP requests and long-lived streams through libcurl on one worker thread, which also makes
 * their callbacks. Send, Stream, Cancel and After only queue work under mutex_ and wake the
 * worker; Run empties those queues and keeps a started transfer in active_ until curl reports its
 * end. Requests from Send go one at a time in order, while streams run beside them. Callbacks run
 * without the mutex held, so they may queue more work. Perform bypasses all this and blocks its
 * caller for a single request.
 */
#include "platform/cloud/RestTransport.h"

#include "platform/net/Curl.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace cloud {
namespace {
constexpr std::size_t kMaxBody = 256u << 20;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}
}  // namespace

// OnHeader stores names in lower case. A missing header gives a reference to a static empty
// string, so the result never refers to a temporary.
const std::string& RestTransport::Response::Header(const std::string& name) const {
  static const std::string kNone;
  auto it = headers.find(name);
  return it == headers.end() ? kNone : it->second;
}

// Curl is given pointers to this object, its error buffer and its request body, so it must stay at
// one address until its handle is cleaned up.
struct RestTransport::Transfer {
  const net::curl::Api* curl = nullptr;
  uint64_t id = 0;
  Request request;
  Done done;
  Data data;  // set for streams
  bool ordered = false;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Response response;
  bool stopped = false;  // the data callback asked to stop
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl->easy_cleanup(easy);
    if (headers) curl->slist_free_all(headers);
  }

  static size_t OnBody(char* p, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t len = size * n;
    if (t->data) {
      long status = 0;
      t->curl->easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      // Only a 200 answer feeds the stream's consumer. The body of any other status is gathered
      // below, so that `done` can read the server's reason.
      if (status == 200) {
        if (!t->data(std::string_view(p, len))) {
          // Returning fewer bytes than were offered makes curl abort with a write error; the flag
          // lets Finish tell this wanted stop from a network failure.
          t->stopped = true;
          return 0;
        }
        return len;
      }
    }
    if (t->response.body.size() + len > kMaxBody) return 0;
    t->response.body.append(p, len);
    return len;
  }

  static size_t OnHeader(char* p, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(p, size * n);
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
      std::string name = Lower(std::string(line.substr(0, colon)));
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.remove_suffix(1);
      // The split is at the first colon, so values may hold more of them. A repeated header
      // replaces the earlier value.
      t->response.headers[name] = std::string(value);
    } else if (line.rfind("HTTP/", 0) == 0) {
      t->response.headers.clear();  // a new answer (after a redirect or a 100)
    }
    return size * n;
  }

  void Setup() {
    easy = curl->easy_init();
    curl->easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for timeouts, which is unsuitable in a process with several
    // threads.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl->easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl->easy_setopt(easy, CURLOPT_PRIVATE, this);
    // A stream has no overall time limit, since it is meant to stay open; a plain request must
    // finish within timeoutMs.
    if (data) {
      // A stream that hears nothing (not even a keep-alive) for this long is given up.
      curl->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 45L);
    } else {
      curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    }
    headers = curl->slist_append(headers, "Expect:");  // no 100-continue round trip
    if (!request.body.empty() || request.method != "GET")
      headers = curl->slist_append(headers, "Content-Type: application/json");
    for (auto& h : request.headers) headers = curl->slist_append(headers, h.c_str());
    curl->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (request.method == "GET") {
      curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
      // POSTFIELDS makes curl send a POST; for PUT, PATCH and the like this replaces only the
      // method's name and keeps the body handling.
      if (request.method != "POST") curl->easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
      curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
      // Curl does not copy this body, so request.body must stay unchanged until the transfer ends.
      // The size set above spares curl from measuring it up to the first zero byte.
      curl->easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    }
  }

  void Finish(CURLcode code) {
    long status = 0;
    curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // An HTTP error such as 404 still counts as CURLE_OK and keeps its status. Status 0 is left
    // for transfers that failed, with curl's detailed message preferred over the general one.
    if (code == CURLE_OK || (stopped && status)) {
      response.status = status;
    } else {
      response.status = 0;
      response.error = *error ? error : curl->easy_strerror(code);
    }
  }
};

RestTransport::RestTransport() {
  curl_ = net::curl::Load(&curlError_);
  if (curl_) multi_ = curl_->multi_init();
  net::curl::Prepare();
  // Started last, so the worker finds curl_ and multi_ already set. It runs even without libcurl,
  // to answer requests with the load error.
  worker_ = std::thread([this] { Run(); });
}

// The worker sleeps in multi_poll when libcurl is loaded and on the condition variable otherwise,
// so both are signalled. A multi_wakeup sent before the poll begins makes that poll return at
// once.
void RestTransport::Wake() {
  if (multi_) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
  wake_.notify_all();
}

// The join comes first because the worker uses the same curl handles. It also means this must not
// run inside a callback, as a thread cannot join itself. Transfers still pending are dropped
// without calling `done`.
RestTransport::~RestTransport() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  Wake();
  worker_.join();
  if (!multi_) return;
  for (auto& [id, t] : active_) curl_->multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  active_.clear();
  curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

uint64_t RestTransport::Add(Request request, Data data, Done done, bool ordered) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->data = std::move(data);
  t->done = std::move(done);
  t->ordered = ordered;
  std::lock_guard lock(mutex_);
  // Numbered under the same lock as the push, so ids rise in queue order.
  t->id = ++lastId_;
  uint64_t id = t->id;
  incoming_.push_back(std::move(t));
  Wake();
  return id;
}

uint64_t RestTransport::Send(Request request, Done done) { return Add(std::move(request), {}, std::move(done), true); }

uint64_t RestTransport::Stream(Request request, Data data, Done done) {
  return Add(std::move(request), std::move(data), std::move(done), false);
}

// Takes effect when the worker next reads its queues, so callbacks may still come until then. A
// transfer cancelled in time never calls `done`, and an id already finished is ignored.
void RestTransport::Cancel(uint64_t id) {
  std::lock_guard lock(mutex_);
  cancels_.push_back(id);
  Wake();
}

void RestTransport::After(long ms, std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  timers_.emplace_back(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), std::move(fn));
  Wake();
}

void RestTransport::Start(std::unique_ptr<Transfer> t) {
  if (!curl_) {
    // Without libcurl nothing can be sent: say why, as a network failure.
    t->response.error = curlError_;
    if (t->done) t->done(std::move(t->response));
    return;
  }
  t->curl = curl_;
  t->Setup();
  curl_->multi_add_handle(static_cast<CURLM*>(multi_), t->easy);
  active_[t->id] = std::move(t);
}

void RestTransport::StartNextOrdered() {
  while (!orderedBusy_ && !ordered_.empty()) {
    // With libcurl the flag ends this loop after one start. Without it Start answers at once and
    // the flag stays false, so the loop drains the whole queue.
    orderedBusy_ = curl_ != nullptr;
    auto t = std::move(ordered_.front());
    ordered_.pop_front();
    Start(std::move(t));
  }
}

void RestTransport::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  while (true) {
    if (!curl_) {
      // Nothing to drive: wait for work, answer it with the reason.
      std::unique_lock lock(mutex_);
      // The 100 ms limit lets the loop go round without new requests, so that timers still run
      // when libcurl is absent.
      wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_ || !incoming_.empty(); });
      if (stop_) return;
    }
    std::deque<std::unique_ptr<Transfer>> incoming;
    std::vector<uint64_t> cancels;
    std::vector<std::function<void()>> due;
    long wait = 1000;
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      incoming.swap(incoming_);
      cancels.swap(cancels_);
      auto now = std::chrono::steady_clock::now();
      for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->first <= now) {
          due.push_back(std::move(it->second));
          it = timers_.erase(it);
        } else {
          // Adding 1 makes up for the truncation: 2.7 ms left becomes 3, so the poll does not wake
          // early and spin until the timer is due.
          wait = std::min<long>(
              wait, long(std::chrono::duration_cast<std::chrono::milliseconds>(it->first - now).count()) + 1);
          ++it;
        }
      }
    }
    // New transfers are placed before cancels are handled, so a Cancel made right after its Send
    // finds its target.
    for (auto& t : incoming) {
      if (t->ordered)
        ordered_.push_back(std::move(t));
      else
        Start(std::move(t));
    }
    for (uint64_t id : cancels) {
      auto it = active_.find(id);
      if (it != active_.end()) {
        curl_->multi_remove_handle(multi, it->second->easy);
        // A cancelled request never reaches the completion loop below, so it must free the ordered
        // slot here or later requests would wait forever.
        if (it->second->ordered) orderedBusy_ = false;
        active_.erase(it);
        continue;
      }
      std::erase_if(ordered_, [id](const std::unique_ptr<Transfer>& t) { return t->id == id; });
    }
    StartNextOrdered();
    for (auto& fn : due) fn();

    if (!curl_) continue;
    int running = 0;
    curl_->multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_->multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_->easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &raw);
      // Copied before the handle is removed, because the message does not outlive that call.
      CURLcode code = m->data.result;
      curl_->multi_remove_handle(multi, m->easy_handle);
      auto it = active_.find(raw->id);
      if (it == active_.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      // Out of active_ and with its slot freed before `done` runs; the transfer itself is
      // destroyed at the end of this pass, after its handle has left the multi handle.
      active_.erase(it);
      if (t->ordered) orderedBusy_ = false;
      t->Finish(code);
      if (t->done) t->done(std::move(t->response));
      StartNextOrdered();
    }
    if (!orderedBusy_ && !ordered_.empty()) continue;
    curl_->multi_poll(multi, nullptr, 0, int(std::max<long>(wait, 0)), nullptr);
  }
}

RestTransport::Response RestTransport::Perform(const Request& request) {
  Response failed;
  const net::curl::Api* curl = net::curl::Load(&failed.error);
  if (!curl) return failed;
  // The local transfer outlives easy_perform, which returns only when finished. With no data
  // callback set, the body is gathered in the response and timeoutMs applies.
  Transfer t;
  t.curl = curl;
  t.request = request;
  t.Setup();
  CURLcode code = curl->easy_perform(t.easy);
  t.Finish(code);
  return std::move(t.response);
}

}  // namespace cloud

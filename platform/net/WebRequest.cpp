/*
 * Fetches a URL on a small pool of worker threads and hands the answer back on the main thread.
 * Get queues a job that reads a shipped file or runs a blocking curl transfer, then posts Finish
 * to the main-thread queue, where the response is stored and the operation completes. The jobs
 * share one stopping flag, owned by the pool: it aborts running transfers at exit and keeps their
 * answers from being posted.
 */
#include "platform/net/WebRequest.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/MainThread.h"
#include "platform/net/Curl.h"

namespace net {
namespace {

using Job = std::function<void(const std::atomic<bool>& stopping)>;

// A few worker threads shared by every request; joined when the program ends.
class Workers {
 public:
  Workers() {
    // The main-thread queue must outlive us: touch it so that it is built first (and so torn down last).
    engine::MainThread::Pending();
    curl::Prepare();
  }
  // Jobs in progress are waited for: a running transfer sees the flag through OnProgress and gives
  // up. The flag is set under the mutex so that a worker about to wait cannot miss the wake-up.
  ~Workers() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  // A thread starts only when a job would otherwise wait for one (up to kThreads): the start of the
  // game reads one file through here and needs one thread, not four.
  void Add(Job job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      // A woken worker counts as idle until it has the mutex again, so the queue is compared with
      // idle_ instead of testing idle_ for zero: with one idle thread, a second job queued before
      // it wakes gives 2 > 1 and starts another thread.
      if (jobs_.size() > idle_ && threads_.size() < kThreads) threads_.emplace_back([this] { Run(); });
    }
    wake_.notify_one();
  }
  static Workers& Get() {
    static Workers w;
    return w;
  }

 private:
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        // Tested before the queue is touched, so jobs still waiting at shutdown are dropped.
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Runs without the mutex; otherwise a slow request would block Add and the other workers.
      job(stopping_);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::atomic<bool> stopping_ = false;
  static constexpr std::size_t kThreads = 4;
  std::size_t idle_ = 0;  // threads waiting for a job
  std::vector<std::thread> threads_;
};

// What one transfer shares with its curl callbacks. It lives on FetchHttp's stack, which lasts
// long enough because easy_perform blocks until the transfer ends.
struct Transfer {
  std::string body;
  std::size_t cap = 0;
  bool oversized = false;
  std::string statusLine;
  const std::atomic<bool>* stopping = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // A chunk is taken whole or not at all: with a cap of 100 and 90 bytes held, 10 more fit, while
  // 20 end the transfer.
  if (t->body.size() + n > t->cap) {
    t->oversized = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

// curl passes one header line per call, without a terminating null, for each response in a
// redirect chain. Returning less than the full size would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    t->statusLine = line;  // the last one wins after redirects
  }
  return size * count;
}

// A value other than 0 makes curl abort the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

std::string BodyCapText(std::size_t cap) { return "Response body exceeds " + std::to_string(cap) + " bytes"; }

// Runs one blocking GET on a worker. Only a transfer that curl completes gets a response code; any
// other outcome becomes ConnectionError with an empty body.
WebRequest::Response FetchHttp(const std::string& url, const RequestOptions& options,
                               const std::atomic<bool>& stopping) {
  WebRequest::Response r;
  Transfer t;
  t.cap = options.maxBodyBytes;
  t.stopping = &stopping;
  std::string loadError;
  const curl::Api* api = curl::Load(&loadError);
  if (!api) {
    r.result = RequestResult::ConnectionError;
    r.error = loadError;
    return r;
  }
  CURL* curl = api->easy_init();
  if (!curl) {
    r.result = RequestResult::ConnectionError;
    r.error = "Cannot start the request";
    return r;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  std::string agent = "Longshot/" + engine::Application::version();
  api->easy_setopt(curl, CURLOPT_URL, url.c_str());
  api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  api->easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Keeps curl from using signals for time-outs, which does not work with transfers on several
  // threads.
  api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // curl wants whole milliseconds: 30 seconds become 30000, and 0 would mean no limit.
  api->easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(options.timeoutSeconds * 1000));
  // Refuses a body whose announced length is over the cap before it is downloaded; OnBody catches
  // those whose length is not known in advance.
  api->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBodyBytes));
  api->easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
  api->easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  api->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  api->easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  api->easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  api->easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  // Progress calls are off by default in curl, and without them OnProgress could not stop a
  // transfer at exit.
  api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  api->easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  CURLcode code = api->easy_perform(curl);
  long status = 0;
  // The status belongs to the handle, so it must be read before the cleanup.
  api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  api->easy_cleanup(curl);

  r.body = std::move(t.body);
  if (code == CURLE_OK) {
    r.responseCode = status;
    // curl reports CURLE_OK for a 404 too, so HTTP errors are told apart here and keep their body.
    if (status >= 400) {
      r.result = RequestResult::ProtocolError;
      r.error = t.statusLine.empty() ? "HTTP/1.1 " + std::to_string(status) : t.statusLine;
    } else {
      r.result = RequestResult::Success;
    }
    return r;
  }
  r.result = RequestResult::ConnectionError;
  r.body.clear();
  if (t.oversized || code == CURLE_FILESIZE_EXCEEDED)
    r.error = BodyCapText(options.maxBodyBytes);
  else if (code == CURLE_OPERATION_TIMEDOUT)
    r.error = "Request timeout";
  else
    r.error = *errorText ? errorText : api->easy_strerror(code);
  return r;
}

// Compares whole path components: from /game/assets, /game/assets/a.txt gives "a.txt" and is
// inside, while /game/assets2/a.txt gives "../assets2/a.txt" and is not. `file` must already be
// canonical, as the folder is made here.
bool Inside(const std::filesystem::path& file, const std::string& folder) {
  std::error_code ec;
  auto root = std::filesystem::weakly_canonical(folder, ec);
  if (ec || root.empty()) return false;
  auto rel = file.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

// file:// serves only what ships with the game, whatever the URL came from.
WebRequest::Response ReadFileUrl(const std::string& url, const RequestOptions& options) {
  WebRequest::Response r;
  // Stands for each early return below; Success is set only once the whole file has been read.
  r.result = RequestResult::ConnectionError;
  std::string path = url.substr(7);
  // Erases 9 of the 10 matched characters to keep the slash: "localhost/a/b" becomes "/a/b".
  if (path.rfind("localhost/", 0) == 0) path.erase(0, 9);
  std::error_code ec;
  // Resolves ".." and symbolic links first, so that the folder check sees where the path really
  // leads.
  auto file = std::filesystem::weakly_canonical(path, ec);
  if (ec || (!Inside(file, engine::Application::streamingAssetsFolder()) &&
             !Inside(file, engine::Application::assetsPath()))) {
    r.error = "File URL outside the shipped assets: " + path;
    return r;
  }
  auto size = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    r.error = "Cannot read file: " + path;
    return r;
  }
  if (size > options.maxBodyBytes) {
    r.error = BodyCapText(options.maxBodyBytes);
    return r;
  }
  r.body.resize(size);
  in.read(r.body.data(), std::streamsize(size));
  // A file that shrank after its size was taken gives a short read, which fails instead of
  // returning a partial body.
  if (std::size_t(in.gcount()) != size) {
    r.body.clear();
    r.error = "Cannot read file: " + path;
    return r;
  }
  r.result = RequestResult::Success;
  r.responseCode = 200;
  return r;
}

}  // namespace

WebRequest::WebRequest(std::string url, RequestOptions options) : url_(std::move(url)), options_(options) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, RequestOptions options) {
  auto request = std::make_shared<WebRequest>(std::move(url), options);
  // The job, and later the posted call, hold the request, so it lives until Finish even if the
  // caller drops it.
  Workers::Get().Add([request](const std::atomic<bool>& stopping) {
    const std::string& u = request->url();
    Response r = u.rfind("file://", 0) == 0 ? ReadFileUrl(u, request->options())
                                            : FetchHttp(u, request->options(), stopping);
    if (stopping) return;
    engine::MainThread::Post([request, r = std::move(r)]() mutable { request->Finish(std::move(r)); });
  });
  return request;
}

void WebRequest::Finish(Response response) {
  // The first answer stands; a later one is ignored. The response is stored before Complete() so
  // that whoever awaits the request finds it.
  if (isDone()) return;
  response_ = std::move(response);
  Complete();
}

}  // namespace net

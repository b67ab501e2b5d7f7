#include "platform/net/Curl.h"

#include <dlfcn.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <mutex>

namespace net::curl {
namespace {
// The soname of libcurl's stable ABI; looked up as the system looks up libraries.
constexpr const char* kLibrary = "libcurl.so.4";

struct Loader {
  std::once_flag once;
  Api api{};
  std::atomic<bool> ok = false;
  std::string error;
};
// Made on first use, so it costs nothing at start (clang cannot constant-initialise a std::string
// member). libcurl is never cleaned up: threads of any library may still be in a transfer while
// the program exits, and its memory goes with the process.
Loader& State() {
  static Loader loader;
  return loader;
}

template <typename Fn>
bool Resolve(void* lib, const char* name, Fn& out, std::string& error) {
  out = reinterpret_cast<Fn>(dlsym(lib, name));
  if (!out && error.empty()) error = std::string(kLibrary) + " has no " + name;
  return out != nullptr;
}

void LoadOnce(Loader& l) {
  void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    l.error = "libcurl is not available (" + std::string(why ? why : kLibrary) + ")";
    return;
  }
  Api& a = l.api;
  CURLcode (*globalInit)(long) = nullptr;
  // Every name is looked up (the first missing one is reported), in this order.
  const bool found[] = {Resolve(lib, "curl_global_init", globalInit, l.error),
                        Resolve(lib, "curl_easy_init", a.easy_init, l.error),
                        Resolve(lib, "curl_easy_setopt", a.easy_setopt, l.error),
                        Resolve(lib, "curl_easy_perform", a.easy_perform, l.error),
                        Resolve(lib, "curl_easy_getinfo", a.easy_getinfo, l.error),
                        Resolve(lib, "curl_easy_cleanup", a.easy_cleanup, l.error),
                        Resolve(lib, "curl_easy_strerror", a.easy_strerror, l.error),
                        Resolve(lib, "curl_slist_append", a.slist_append, l.error),
                        Resolve(lib, "curl_slist_free_all", a.slist_free_all, l.error),
                        Resolve(lib, "curl_easy_escape", a.easy_escape, l.error),
                        Resolve(lib, "curl_free", a.free, l.error),
                        Resolve(lib, "curl_multi_init", a.multi_init, l.error),
                        Resolve(lib, "curl_multi_cleanup", a.multi_cleanup, l.error),
                        Resolve(lib, "curl_multi_add_handle", a.multi_add_handle, l.error),
                        Resolve(lib, "curl_multi_remove_handle", a.multi_remove_handle, l.error),
                        Resolve(lib, "curl_multi_perform", a.multi_perform, l.error),
                        Resolve(lib, "curl_multi_info_read", a.multi_info_read, l.error),
                        Resolve(lib, "curl_multi_poll", a.multi_poll, l.error),
                        Resolve(lib, "curl_multi_wakeup", a.multi_wakeup, l.error)};
  bool all = std::all_of(std::begin(found), std::end(found), [](bool f) { return f; });
  if (!all) return;
  // libcurl brings its own libcrypto (ours is linked in and kept private, see docs/startup.md).
  // Started here, before curl starts it, without its teardown at exit: that would run before the
  // threads making requests are joined (they were started before curl was loaded) and lose their
  // per-thread state. Its memory goes with the process, as libcurl's does.
  using InitCrypto = int (*)(uint64_t, const void*);
  if (auto initCrypto = reinterpret_cast<InitCrypto>(dlsym(lib, "OPENSSL_init_crypto")))
    initCrypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
  if (CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
    l.error = "libcurl cannot start (" + std::string(a.easy_strerror(code)) + ")";
    return;
  }
  l.ok = true;
}
}  // namespace

const Api* Load(std::string* error) {
  Loader& l = State();
  std::call_once(l.once, [&] { LoadOnce(l); });
  if (!l.ok) {
    if (error) *error = l.error;
    return nullptr;
  }
  return &l.api;
}

void Prepare() { OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr); }

bool Loaded() { return State().ok; }

}  // namespace net::curl

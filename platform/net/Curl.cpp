#include "platform/net/Curl.h"

#include <openssl/crypto.h>

#include <cstdint>

#include "platform/engine/OnDemandLibrary.h"

namespace net::curl {
namespace {
// libcurl's stable ABI. Made on first use, so it costs nothing at start. libcurl is never cleaned
// up: threads of any library may still be in a transfer while the program exits, and its memory
// goes with the process.
engine::OnDemandLibrary& Library() {
  static engine::OnDemandLibrary library("libcurl.so.4");
  return library;
}
}  // namespace

const Api* Load(std::string* error) {
  static Api api{};
  bool ok = Library().Load(
      [](engine::OnDemandLibrary& l) {
        CURLcode (*globalInit)(long) = nullptr;
        Api& a = api;
        // Every name is looked up (the first missing one is reported), in this order.
        l.Resolve("curl_global_init", globalInit);
        l.Resolve("curl_easy_init", a.easy_init);
        l.Resolve("curl_easy_setopt", a.easy_setopt);
        l.Resolve("curl_easy_perform", a.easy_perform);
        l.Resolve("curl_easy_getinfo", a.easy_getinfo);
        l.Resolve("curl_easy_cleanup", a.easy_cleanup);
        l.Resolve("curl_easy_strerror", a.easy_strerror);
        l.Resolve("curl_slist_append", a.slist_append);
        l.Resolve("curl_slist_free_all", a.slist_free_all);
        l.Resolve("curl_easy_escape", a.easy_escape);
        l.Resolve("curl_free", a.free);
        l.Resolve("curl_multi_init", a.multi_init);
        l.Resolve("curl_multi_cleanup", a.multi_cleanup);
        l.Resolve("curl_multi_add_handle", a.multi_add_handle);
        l.Resolve("curl_multi_remove_handle", a.multi_remove_handle);
        l.Resolve("curl_multi_perform", a.multi_perform);
        l.Resolve("curl_multi_info_read", a.multi_info_read);
        l.Resolve("curl_multi_poll", a.multi_poll);
        l.Resolve("curl_multi_wakeup", a.multi_wakeup);
        if (!l.Error().empty()) return;
        // libcurl brings its own libcrypto (ours is linked in and kept private, see docs/startup.md).
        // Started here, before curl starts it, without its teardown at exit: that would run before
        // the threads making requests are joined (they were started before curl was loaded) and
        // lose their per-thread state. Its memory goes with the process, as libcurl's does.
        using InitCrypto = int (*)(uint64_t, const void*);
        if (auto initCrypto = reinterpret_cast<InitCrypto>(l.Find("OPENSSL_init_crypto")))
          initCrypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        if (CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
          l.Fail("libcurl cannot start (" + std::string(a.easy_strerror(code)) + ")");
      },
      error);
  return ok ? &api : nullptr;
}

void Prepare() { OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr); }

bool Loaded() { return Library().Loaded(); }

}  // namespace net::curl

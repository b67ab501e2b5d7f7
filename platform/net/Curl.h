#pragma once
// libcurl, loaded the first time something needs it (a web request, the cloud's network client)
// rather than at start: with its TLS, Kerberos, LDAP and SSH libraries it is the heaviest thing a
// headless run would otherwise map. Call curl through the table Load() returns; add a member
// (and its name in Curl.cpp) when you need a function that is not there yet.
#include <curl/curl.h>

#include <string>

namespace net::curl {

/// The libcurl functions the game calls, resolved from the loaded library.
struct Api {
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  char* (*easy_escape)(CURL*, const char*, int);
  void (*free)(void*);
  // The multi interface (the cloud's network client drives its transfers with it).
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int, int, int*);
  CURLMcode (*multi_wakeup)(CURLM*);
};

/// Loads and initialises libcurl once (any thread); it stays loaded until the process ends.
/// nullptr, with the reason in `error`, when the library is missing or lacks a function.
const Api* Load(std::string* error = nullptr);
/// Whoever owns threads that will call curl calls this before starting them (it is cheap and loads
/// nothing): it starts the program's own OpenSSL core, so that its teardown at exit comes after
/// those threads have been joined and their per-thread state is freed, not leaked. (The copy that
/// libcurl brings is started by Load() without a teardown at exit.)
void Prepare();
/// True once libcurl is in the process.
bool Loaded();

}  // namespace net::curl

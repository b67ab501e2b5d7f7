/*
 * Opens a shared library once, runs the caller's start function to resolve symbols, and keeps the
 * outcome for later calls, with an empty error_ standing for success.
 */
#include "platform/engine/OnDemandLibrary.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include "platform/engine/Log.h"

namespace engine {

bool OnDemandLibrary::Load(const std::function<void(OnDemandLibrary&)>& start, std::string* error) {
  std::call_once(once_, [&] {
    handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* why = dlerror();
      Fail(std::string(soname_) + " is not available (" + (why ? why : "not found") + ")");
    } else {
      start(*this);
    }
    // A failed dlopen, a missing symbol and a Fail() from start each leave text in error_, so one
    // test covers them.
    ok_ = error_.empty();
    if (!ok_) {
      error_ = what_ + error_;
      if (logFailure_) Log::Error(error_);
    }
  });
  if (!ok_ && error) *error = error_;
  return ok_;
}

std::string OnDemandLibrary::BesideProgram(const char* fileName) {
  char buffer[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string program(buffer, std::size_t(n));
  auto slash = program.rfind('/');
  if (slash == std::string::npos) return {};
  return program.substr(0, slash + 1) + fileName;
}

void* OnDemandLibrary::Find(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

void* OnDemandLibrary::Symbol(const char* name) {
  void* found = Find(name);
  if (!found) Fail(std::string(soname_) + " has no " + name);
  return found;
}

void OnDemandLibrary::Fail(std::string why) {
  // The first reason wins: with two symbols missing, the message names the one looked up first.
  if (error_.empty()) error_ = std::move(why);
}

}  // namespace engine

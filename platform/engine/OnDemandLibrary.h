#pragma once
// A system library opened the first time something needs it (dlopen) instead of at start, and the
// functions we call looked up in it by name. Loading happens once for all threads; the library is
// never unloaded, since objects it made may live until the process ends.
//
//   engine::OnDemandLibrary& Lib() { static engine::OnDemandLibrary l("libfoo.so.1", "no foo: "); return l; }
//   const Api* Load(std::string* error) {
//     static Api api;
//     bool ok = Lib().Load([](engine::OnDemandLibrary& l) { l.Resolve("foo_open", api.open); }, error);
//     return ok ? &api : nullptr;
//   }
#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace engine {

class OnDemandLibrary {
 public:
  /// `soname` is looked up as the system looks up libraries (never in the current folder), or, as an
  /// absolute path (see BesideProgram), is that file. The
  /// reason of a failure starts with `what` (what the game cannot do without it), and is logged as
  /// an error once when `logFailure`.
  explicit OnDemandLibrary(const char* soname, std::string what = {}, bool logFailure = false)
      : soname_(soname), what_(std::move(what)), logFailure_(logFailure) {}
  OnDemandLibrary(const OnDemandLibrary&) = delete;
  OnDemandLibrary& operator=(const OnDemandLibrary&) = delete;

  /// Opens the library and runs `start` on the first call (from any thread; the others wait for
  /// it): `start` resolves the functions with Resolve() and may Fail(). True when the library is
  /// loaded, every name was found and nothing failed; otherwise false with the reason in `error`.
  bool Load(const std::function<void(OnDemandLibrary&)>& start, std::string* error = nullptr);

  /// Looks `name` up; a missing name leaves `out` null and is the failure reported, if it is the first.
  template <typename Fn>
  void Resolve(const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(Symbol(name));
  }
  /// Any other symbol of the library (nullptr when it has none; not a failure).
  void* Find(const char* name) const;
  /// Marks the start as failed with `why`, unless an earlier failure is already recorded.
  void Fail(std::string why);

  /// The absolute path of `fileName` in the folder of the running program (from /proc/self/exe),
  /// where our own modules live; empty when the program's own path cannot be read.
  static std::string BesideProgram(const char* fileName);

  /// True once Load() has succeeded.
  bool Loaded() const { return ok_; }
  /// Why the library is not loaded (after a failed Load()).
  const std::string& Error() const { return error_; }
  const char* Soname() const { return soname_; }

 private:
  void* Symbol(const char* name);

  const char* soname_;
  std::string what_;
  bool logFailure_;
  void* handle_ = nullptr;
  std::once_flag once_;
  std::atomic<bool> ok_ = false;
  std::string error_;
};

}  // namespace engine

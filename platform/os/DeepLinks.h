#pragma once
// Links that open the game: the launch link (`--url LINK`) and links that arrive while it runs.
#include <functional>
#include <string>

namespace os {

/// Links are handed on as received (never decoded), so the query can be parsed raw; an invite
/// link of the hosting site becomes its app link first, as the invite page would make it.
class DeepLinks {
 public:
  using Listener = std::function<void(const std::string& url)>;

  /// Takes the launch link from `--url LINK` or `--url=LINK`; other arguments are left alone.
  static void ParseCommandLine(int argc, const char* const* argv);
  /// The launch link, or the last link activated; "" when none.
  static std::string absoluteURL();
  static void SetLaunchUrl(std::string url);

  /// Listeners of the "activated" event, called in the order added. Returns an id for removal.
  static int AddActivatedListener(Listener listener);
  static void RemoveActivatedListener(int id);
  /// From any thread: the link arrives on the main thread (next MainThread::Drain), becomes the
  /// absolute URL and goes to every listener. Empty links are ignored.
  static void Activate(std::string url);
  /// Forgets the link and every listener (tests).
  static void Reset();
};

}  // namespace os

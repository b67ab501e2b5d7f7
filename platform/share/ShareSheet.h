#pragma once
// The share sheet: a text offered to target apps, answered with a result and the chosen app.
//
//   share::ShareSheet().SetText(text).AddTarget("com.twitter.android")
//       .SetCallback([](share::ShareResult r, const std::string& app) { ... }).Share();
//
// On the desktop the text is copied to the clipboard (chosen app "clipboard"); headless the
// configured outcome answers. The answer always comes on the main thread, on a later drain.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace share {

enum class ShareResult { Unknown, Shared, NotShared };

/// "Shared", "NotShared" or "Unknown", as the result is logged.
const char* ToString(ShareResult result);

class ShareSheet {
 public:
  using Callback = std::function<void(ShareResult result, const std::string& chosenApp)>;

  ShareSheet& SetText(std::string text);
  ShareSheet& AddTarget(std::string app);
  ShareSheet& SetCallback(Callback callback);
  /// Opens the sheet; the callback (if any) gets the answer.
  void Share();

  const std::string& text() const { return text_; }
  const std::vector<std::string>& targets() const { return targets_; }

  /// How the headless sheet answers; an empty app means the first target.
  struct Outcome {
    ShareResult result = ShareResult::Shared;
    std::string chosenApp;
  };
  static void SetHeadlessOutcome(Outcome outcome);
  /// Forces desktop (clipboard) or headless; nullopt follows the engine's backend.
  static void SetDesktop(std::optional<bool> desktop);
  /// Replaces the desktop clipboard writer (default: SDL when its video is up, else xclip,
  /// xsel or wl-copy). It returns whether the text was copied.
  static void SetClipboardWriter(std::function<bool(const std::string&)> writer);
  /// The default clipboard writer.
  static bool CopyToClipboard(const std::string& text);

  struct Record {
    std::string text;
    std::vector<std::string> targets;
  };
  /// Every sheet opened, in order.
  static std::vector<Record> shared();
  static void ClearRecords();

 private:
  std::string text_;
  std::vector<std::string> targets_;
  Callback callback_;
};

}  // namespace share

#pragma once
// Facts about the running program and the device it runs on.
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// How the device reaches the internet, in the order the game compares them.
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class Application {
 public:
  /// Writable storage: $XDG_DATA_HOME/longshot (or ~/.local/share/longshot) unless set. Choosing
  /// the folder removes the temporary files that killed runs left in it.
  static const std::string& persistentDataPath();
  /// Points writable storage elsewhere (--data-dir, tests); creates the folder (and clears it of
  /// killed runs' temporary files, as above). Resets the device id.
  static void SetPersistentDataPath(const std::string& path);
  /// The shipped read-only assets folder holding resources/ and scenes/.
  static const std::string& assetsPath();
  static void SetAssetsPath(const std::string& path);
  /// Read-only files shipped beside the resources (the configuration database), as a file:// URL.
  static std::string streamingAssetsPath();
  /// The folder behind streamingAssetsPath().
  static const std::string& streamingAssetsFolder();
  static void SetStreamingAssetsFolder(const std::string& path);

  /// Created once per data folder and kept there, so two data folders are two devices.
  static const std::string& deviceUniqueIdentifier();
  /// A new id's file is written at once (a killed game finds it at its next start) and flushed to
  /// the disk here, where the stored settings are (pausing and quitting): the start of the game
  /// does not wait for the disk. Does nothing when nothing is waiting.
  static void FlushDeviceId();

  /// The shared libraries mapped into the process now (full paths, by address), read from
  /// /proc/self/maps; the program itself and the kernel's vDSO are not among them.
  static std::vector<std::string> sharedLibraries();

  static std::string version();
  static std::string identifier();
  static std::string productName();

  /// The system language's name ("English", "ChineseSimplified", "Arabic", ...) from LANG.
  static std::string systemLanguage();
  /// Two-letter region code ("US") from LANG.
  static std::string region();
  /// Culture name: "en-US", "zh-CN" or "ar-SA".
  static std::string cultureName();
  /// Re-reads the language, region and culture from the environment (tests change LANG).
  static void ReloadLocale();

  /// Polled every frame by the game; a test may pin it.
  static NetworkReachability internetReachability();
  static void SetReachabilityOverride(std::optional<NetworkReachability> value);

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool runInBackground();
  static void SetRunInBackground(bool on);

  /// Asks the frame loop to stop after the current frame.
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();
  /// True while the app is in the background (paused).
  static bool isPaused();
  static void SetPausedFlag(bool paused);
};

}  // namespace engine

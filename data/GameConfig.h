#pragma once
// Build-time settings of the game: frame rate, debug switches, the reference screen and the
// tuning constants of the shooting round.

class GameConfig {
 public:
  static inline int targetFrameRate = 60;
  static inline bool isDebuged = false;
  static inline bool isShowFps = false;
  /// The reference aspect ratio, 750 / 1334.
  static inline float standard_aspect = 0.5622189f;

  static constexpr float singleWaitForFire = 5.0f;
  static constexpr float networkWaitForFire = 25.0f;
  static constexpr float windPowerMax = 0.011f;
  static constexpr float sceneCameraFOV = 70.0f;
  static constexpr float sceenCamerFovAdd = -10.0f;
  static constexpr float camerMoveSpeed = 0.5f;
  static constexpr float bulletHitTargetDistance = 0.05f;
  static constexpr float targetRadius = 0.0615f;
  static constexpr float windPowerAddProportion = 10000.0f;
  static constexpr float animatorSlowSpeed = 1.5f;
  static constexpr float waitTimeWithOutPlayer = 1.0f;
  static constexpr float scopeFOVAddTotalAttribute = 30.0f;
  static constexpr float scopeFOVTotalAddProportion = 100.0f;
  static constexpr float changeNum = 4.0f;
  static constexpr float bulletMoveSpeed = 20.0f;
  static constexpr float bulletTotalAddProportion = 100.0f;
  static constexpr float matchWaitTimeToAI = 3.0f;
  static constexpr float toAddRedHeartTimeSpent = 600.0f;
  static constexpr int leagueMatchPlayerNum = 8;
  static constexpr int targetMinStarNum = 4;
  static constexpr bool isFacebookCanLogin = false;
  static constexpr bool isTestFacebook = false;

  /// Layout width in reference units: the layout keeps a height of 1334 and grows wider with
  /// wider screens, while narrow screens (below 0.565) keep 750.
  static float realScreenWidth();
  /// The same for a given screen size in pixels.
  static float RealScreenWidthFor(int width, int height);
};

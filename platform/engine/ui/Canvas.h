#pragma once
// The root of a drawn UI tree. Root canvases in screen space fill the screen (scaled by their
// scaler); nested canvases draw with their parent unless they override the sorting.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class Camera;
class Transform;
}

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// Sibling indices from the scene root down: later in this order draws later, so on top.
std::vector<int> DrawPath(const Transform* t);

class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;

  RenderMode renderMode() const { return renderMode_; }
  /// Switches space at run time; a screen-space root takes the screen's size at once.
  void SetRenderMode(RenderMode mode);
  /// The camera a camera-space canvas is drawn by (at planeDistance in front of it); touches and
  /// layout are in screen pixels either way.
  Camera* worldCamera() const;
  void SetWorldCamera(Camera* camera);
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// A nested canvas with this set sorts by its own order instead of drawing with its parent.
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }
  /// Screen pixels per canvas unit (set by a CanvasScaler on the same object, when there is one).
  float scaleFactor() const;
  void SetScaleFactor(float factor);

  /// True when no enabled canvas is above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  /// The canvas whose order this one draws and takes touches in: itself when root or overriding,
  /// else its parent's.
  const Canvas* sortingCanvas() const;
  /// The order used between canvases (the sorting canvas's order).
  int renderOrder() const { return sortingCanvas()->sortingOrder_; }
  /// True when `a` draws before `b`: the lower order first, then the earlier in the hierarchy.
  static bool DrawsBefore(const Canvas* a, const Canvas* b);
  RectTransform* rectTransform() const;

  /// Enabled canvases of active objects, in the order they were enabled.
  static const std::vector<Canvas*>& All();
  /// Fits every screen-space root canvas to the screen (the frame does this before input and layout);
  /// a canvas that was fitted as a root and has since been placed under another canvas gets its own
  /// rectangle back.
  static void UpdateRootCanvases();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void FitToScreen(int width, int height);
  void RestoreOwnRect();
  Canvas* ParentCanvas() const;

  // The rectangle it had before it was fitted to the screen as a root.
  struct OwnRect {
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vector3 scale;
    Quaternion rotation;
  };
  bool fitted_ = false;
  OwnRect own_{};

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100;
};

}  // namespace engine::ui

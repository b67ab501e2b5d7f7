/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL events into engine input, and
 * paces and presents frames. Create builds everything in order and Shutdown takes it down in
 * reverse, so GL objects never outlive their context. UpdateSize keeps the pixel size and the
 * point-to-pixel scale that event positions, rendering and readback share. Render draws the
 * engine's frame first, then the renderers added through AddRenderer, and swaps last.
 */
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <thread>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/engine/HookGuard.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioOutput.h"
#include "platform/engine/backend/sdl_gl/GlRenderer.h"
#include "platform/engine/backend/sdl_gl/MixerAudioOutput.h"

namespace engine {
namespace {
// A function-local static is built on first use, so AddRenderer works even when called while other
// files' globals are still being initialised.
std::vector<std::pair<std::string, SdlGlBackend::Renderer>>& Renderers() {
  static std::vector<std::pair<std::string, SdlGlBackend::Renderer>> r;
  return r;
}

// Unlisted keys give None, which PollEvents drops. The Android back key counts as Escape, and both
// Enter keys as Return.
KeyCode MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_a: return KeyCode::A;
    case SDLK_c: return KeyCode::C;
    case SDLK_v: return KeyCode::V;
    case SDLK_x: return KeyCode::X;
    case SDLK_z: return KeyCode::Z;
    default: return KeyCode::None;
  }
}
}  // namespace

// Renderers run in the order they were added. The constant result lets a registration initialise a
// global variable.
bool SdlGlBackend::AddRenderer(std::string name, Renderer renderer) {
  Renderers().emplace_back(std::move(name), std::move(renderer));
  return true;
}

// Returns null with `error` filled on failure. Missing sound is only logged, and the window still
// opens.
std::unique_ptr<SdlGlBackend> SdlGlBackend::Create(const Options& options, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string drv = driver ? driver : "";
  // SDL can initialise with a driver that shows nothing, so success above does not prove there is
  // a screen.
  if (drv.empty() || drv == "offscreen" || drv == "dummy" || drv == "evdev") {
    error = "no display (video driver '" + drv + "')";
    SDL_Quit();
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  // Stops SDL from also reporting touches as mouse events and the reverse; otherwise one tap would
  // arrive as two pointers.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  std::unique_ptr<SdlGlBackend> b(new SdlGlBackend());
  b->options_ = options;
  b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!b->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  b->context_ = SDL_GL_CreateContext(b->window_);
  if (!b->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(b->window_);
    b->window_ = nullptr;
    SDL_Quit();
    return nullptr;
  }
  SDL_GL_SetSwapInterval(0);  // the frame loop paces itself
  b->renderer_ = gl::GlRenderer::Create(error);
  if (!b->renderer_) {
    error = "the renderer cannot start: " + error;
    // The destructor calls Shutdown again when `b` goes out of scope; the cleared members make
    // that second pass harmless.
    b->Shutdown();
    return nullptr;
  }
  // Typed text reaches focused input fields through engine::Input.
  SDL_StartTextInput();
  // Sets the size before the first frame without waiting for a resize event.
  b->UpdateSize();
  if (options.audio) {
    std::string audioError;
    if (auto out = MixerAudioOutput::Open(audioError)) {
      AudioOutput::Install(std::move(out));
      b->audioInstalled_ = true;
    } else {
      Log::Info("sound is off: " + audioError);
    }
  }
  return b;
}

SdlGlBackend::~SdlGlBackend() { Shutdown(); }

// Can run more than once, since each handle is cleared after release. Only a backend that
// installed the audio output removes it.
void SdlGlBackend::Shutdown() {
  if (audioInstalled_) AudioOutput::Install(nullptr);
  audioInstalled_ = false;
  renderer_.reset();  // its GL objects go while the context lives
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_Quit();
}

void SdlGlBackend::UpdateSize() {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  // Uses the window size if the drawable size is not positive. On a high-density screen, a window
  // 800 points wide with 1600 pixels gives a scale of 2.
  pixelWidth_ = pw > 0 ? pw : w;
  pixelHeight_ = ph > 0 ? ph : h;
  pointScale_ = w > 0 ? float(pixelWidth_) / float(w) : 1.f;
  Input::SetScreenSize(pixelWidth_, pixelHeight_);
}

// Finger pointers are slot index plus one, because 0 is the mouse. A lifted finger leaves -1 in
// its slot for reuse: with slots {7, -1}, new finger 9 becomes pointer 2. An unknown finger gives
// -1 unless `create` is set.
int SdlGlBackend::FingerPointer(long long fingerId, bool create) {
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == fingerId) return int(i) + 1;
  if (!create) return -1;
  for (std::size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i] == -1) {
      fingers_[i] = fingerId;
      return int(i) + 1;
    }
  fingers_.push_back(fingerId);
  return int(fingers_.size());
}

bool SdlGlBackend::PollEvents() {
  bool keepGoing = true;
  SDL_Event e;
  // SDL counts y down from the top in window points; the engine gets pixels counted up from the
  // bottom. With 600 pixels and scale 1, y 0 becomes 599 and y 599 becomes 0.
  auto mousePos = [&](int x, int y) {
    return Vector2(float(x) * pointScale_, float(pixelHeight_ - 1) - float(y) * pointScale_);
  };
  // Drains the whole queue even after a quit request, so later events still reach Input.
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: keepGoing = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          InputEvent ie;
          ie.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
          ie.pointerId = 0;
          ie.position = mousePos(e.button.x, e.button.y);
          Input::Push(ie);
        }
        break;
      case SDL_MOUSEMOTION: {
        InputEvent ie;
        ie.kind = InputEvent::Kind::PointerMove;
        ie.pointerId = 0;
        ie.position = mousePos(e.motion.x, e.motion.y);
        Input::Push(ie);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        InputEvent ie;
        ie.kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::PointerDown
                  : e.type == SDL_FINGERUP ? InputEvent::Kind::PointerUp
                                           : InputEvent::Kind::PointerMove;
        int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        // A move or lift whose press was never seen has no pointer, so it is dropped.
        if (id < 0) break;
        ie.pointerId = id;
        // Touch positions are fractions of the window, so they need the pixel size but not
        // pointScale_. At 800 pixels high, y 0.25 becomes 600.
        ie.position = {e.tfinger.x * float(pixelWidth_), (1.f - e.tfinger.y) * float(pixelHeight_)};
        Input::Push(ie);
        // Freed only after the lookup above, so the lift event still carries the finger's own id.
        if (e.type == SDL_FINGERUP) fingers_[std::size_t(id - 1)] = -1;
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyCode k = MapKey(e.key.keysym.sym);
        // A held Escape sends one KeyDown, while other keys such as Backspace keep repeating.
        if (k == KeyCode::None || (e.type == SDL_KEYDOWN && e.key.repeat && k == KeyCode::Escape)) break;
        InputEvent ie;
        ie.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        ie.key = k;
        Input::Push(ie);
        break;
      }
      case SDL_TEXTINPUT: {
        InputEvent ie;
        ie.kind = InputEvent::Kind::Text;
        ie.text = e.text.text;
        Input::Push(ie);
        break;
      }
      default: break;
    }
  }
  return keepGoing;
}

void SdlGlBackend::Render() {
  if (!window_) return;
  renderer_->RenderFrame(pixelWidth_, pixelHeight_);
  glViewport(0, 0, pixelWidth_, pixelHeight_);
  // The init capture gives `r` an ordinary name, since C++17 lambdas cannot capture a structured
  // binding.
  for (auto& [name, r] : Renderers()) GuardCall(name, [&, &render = r] { render(pixelWidth_, pixelHeight_); });
  // Must come before the swap, after which the back buffer's contents are undefined.
  if (!options_.screenshotFile.empty() && Time::frameCount() == options_.screenshotFrame) {
    if (!Screenshot(options_.screenshotFile)) Log::Error("screenshot not written: " + options_.screenshotFile);
  }
  SDL_GL_SwapWindow(window_);
}

// Returns the back buffer as tightly packed RGBA, four bytes a pixel, bottom row first.
std::vector<unsigned char> SdlGlBackend::ReadPixels() const {
  std::vector<unsigned char> pixels(std::size_t(pixelWidth_) * std::size_t(pixelHeight_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelWidth_, pixelHeight_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // The window is opaque whatever alpha the cameras left.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

// Draws without swapping, so the window keeps showing its previous frame. Added renderers are not
// run here.
std::vector<unsigned char> SdlGlBackend::CaptureFrame() {
  renderer_->RenderFrame(pixelWidth_, pixelHeight_);
  return ReadPixels();
}

bool SdlGlBackend::Screenshot(const std::string& file) {
  std::vector<unsigned char> pixels = ReadPixels();
  // GL's first row is the bottom one, but a PNG starts at the top.
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(file.c_str(), pixelWidth_, pixelHeight_, 4, pixels.data(), pixelWidth_ * 4) != 0;
}

// Seconds since the first call, from a steady clock that changes to the system time cannot
// disturb.
double SdlGlBackend::Now() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

bool SdlGlBackend::SetClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

void SdlGlBackend::SetScreenSaverEnabled(bool enabled) {
  if (enabled) SDL_EnableScreenSaver();
  else SDL_DisableScreenSaver();
}

// Desktop fullscreen keeps the desktop's own resolution, so width and height count only when
// windowed. The stored pixel size follows when PollEvents sees the resize.
bool SdlGlBackend::SetResolution(int width, int height, bool fullscreen) {
  if (!window_) return false;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  if (!fullscreen) SDL_SetWindowSize(window_, width, height);
  return true;
}

// Sleeping can overshoot, so it stops about 1 ms early and yields for the rest: a 10 ms wait
// sleeps 9 ms. Waits of 2 ms or less only yield, and a past time returns at once.
void SdlGlBackend::WaitUntil(double seconds) {
  double wait = seconds - Now();
  if (wait > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(wait - 0.001));
  while (Now() < seconds) std::this_thread::yield();
}

}  // namespace engine

// C linkage and default visibility keep the name plain and exported for lookup in a shared
// library. The caller owns the returned backend; null means failure, with the reason in `error`.
extern "C" __attribute__((visibility("default"))) engine::Backend* longshot_open_window(
    const engine::WindowOptions* options, std::string* error) {
  return engine::SdlGlBackend::Create(*options, *error).release();
}

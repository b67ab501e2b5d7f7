// SDL events as the engine reads them: the mouse is pointer 0 with y going up, each touch keeps
// one pointer id from down to up, typed text reaches the input string.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/backend/sdl_gl/SdlGlBackend.h"
#include "tests/render/TestWindow.h"

namespace {

// Each test gets a fresh window, while the display is started once for the whole suite. The
// harness is declared before the window, so it is built first and destroyed last.
class SdlInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(rendertest::TestWindow::StartDisplay(error)) << error;
  }
  static void TearDownTestSuite() { rendertest::TestWindow::StopDisplay(); }
  void SetUp() override {
    engine::SdlGlBackend::Options o;
    o.audio = false;
    std::string error;
    window_ = engine::SdlGlBackend::Create(o, error);
    ASSERT_TRUE(window_) << error;
    window_->PollEvents();  // the window's own start-up events
    // Turns the start-up events into a frame of their own, which the BeginFrame in Feed then
    // replaces, so a test sees just what it pushed.
    engine::Input::BeginFrame();
  }
  /// Pushes the events, lets the backend read them and returns this frame's input events.
  std::vector<engine::InputEvent> Feed(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    window_->PollEvents();
    // The order matters: PollEvents gathers what SDL has queued, and BeginFrame makes it the
    // current frame's events.
    engine::Input::BeginFrame();
    std::vector<engine::InputEvent> out;
    // Moves of pointer 0 are left out because a window system can send mouse motion of its own,
    // which would upset the exact counts. Touch moves stay, as their ids start at 1.
    for (const auto& e : engine::Input::events())
      if (e.kind != engine::InputEvent::Kind::PointerMove || e.pointerId != 0) out.push_back(e);
    return out;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  engine::testing::Harness harness_;
  std::unique_ptr<engine::SdlGlBackend> window_;
};

TEST_F(SdlInputTest, MouseIsPointerZeroWithYUp) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  auto events = Feed({e});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, engine::InputEvent::Kind::PointerDown);
  EXPECT_EQ(events[0].pointerId, 0);
  EXPECT_FLOAT_EQ(events[0].position.x, 10.f);
  // SDL counts rows from the top and the engine from the bottom: in a window 1000 pixels high, row
  // 20 becomes 1000 - 1 - 20 = 979.
  EXPECT_FLOAT_EQ(events[0].position.y, float(window_->pixelHeight() - 1 - 20));
}

TEST_F(SdlInputTest, TouchesKeepTheirPointerFromDownToUp) {
  using K = engine::InputEvent::Kind;
  auto events = Feed({Finger(SDL_FINGERDOWN, 77, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f),
                      Finger(SDL_FINGERMOTION, 77, 0.2f, 0.1f), Finger(SDL_FINGERUP, 99, 0.5f, 0.5f),
                      Finger(SDL_FINGERMOTION, 77, 0.3f, 0.1f), Finger(SDL_FINGERDOWN, 55, 0.9f, 0.9f)});
  ASSERT_EQ(events.size(), 6u);
  // Finger 77 gets pointer 1 and finger 99 gets pointer 2. When 99 lifts, 2 is free again, so
  // finger 55 takes 2 and not 3.
  const struct {
    K kind;
    int pointer;
  } expected[] = {{K::PointerDown, 1}, {K::PointerDown, 2}, {K::PointerMove, 1},
                  {K::PointerUp, 2},   {K::PointerMove, 1}, {K::PointerDown, 2}};
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].kind, expected[i].kind);
    EXPECT_EQ(events[i].pointerId, expected[i].pointer);
  }
  // Normalised touch positions become pixels, y up.
  EXPECT_NEAR(events[0].position.x, 0.1f * float(window_->pixelWidth()), 0.5f);
  // A touch 0.1 of the height below the top is 0.9 of it above the bottom.
  EXPECT_NEAR(events[0].position.y, 0.9f * float(window_->pixelHeight()), 0.5f);
}

TEST_F(SdlInputTest, TypedTextAndEscapeReachTheEngine) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The first character takes three bytes in UTF-8, so the test also shows that multi-byte text
  // arrives whole.
  SDL_strlcpy(text.text.text, "狙a", sizeof text.text.text);
  SDL_Event esc{};
  esc.type = SDL_KEYDOWN;
  esc.key.keysym.sym = SDLK_ESCAPE;
  // The returned events are not needed: text and keys are read from the Input state that this
  // frame set.
  Feed({text, esc});
  EXPECT_EQ(engine::Input::inputString(), "狙a");
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
}

TEST_F(SdlInputTest, ClosingTheWindowAsksToQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Pushed directly and not through Feed, which drops the result of PollEvents, the very thing
  // tested here.
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window_->PollEvents());
}

}  // namespace

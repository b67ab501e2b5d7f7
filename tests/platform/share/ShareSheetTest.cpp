/*
 * Runs the share sheet headless and on the desktop, and checks the answer its callback gets and
 * the text that is recorded or copied. Open builds the same three-target sheet each time and
 * stores the callback's answer in an Answer, which the tests read after draining the main thread.
 * Mode, outcome, records and clipboard writer are static settings, so the fixture resets them
 * before and after each test.
 */
#include "platform/share/ShareSheet.h"

#include <gtest/gtest.h>

#include "../net/FakePrograms.h"
#include "platform/engine/MainThread.h"

namespace {

using share::ShareResult;
using share::ShareSheet;

struct Answer {
  int calls = 0;
  ShareResult result = ShareResult::Unknown;
  std::string app;
};

// The callback keeps a reference to answer, so the caller's Answer must live until the drain that
// delivers it.
void Open(const std::string& text, Answer& answer) {
  ShareSheet()
      .SetText(text)
      .AddTarget("com.facebook.katana")
      .AddTarget("com.twitter.android")
      .AddTarget("com.tencent.mobileqq")
      .SetCallback([&answer](ShareResult r, const std::string& app) {
        ++answer.calls;
        answer.result = r;
        answer.app = app;
      })
      .Share();
}

class ShareSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainThread::Clear();
    ShareSheet::ClearRecords();
    ShareSheet::SetDesktop(false);
    ShareSheet::SetHeadlessOutcome({});
    ShareSheet::SetClipboardWriter(nullptr);
  }
  // SetUp forces headless mode, so the override has to be dropped after it, not before.
  void TearDown() override {
    SetUp();
    ShareSheet::SetDesktop(std::nullopt);
  }
};

TEST_F(ShareSheetTest, HeadlessAnswersTheConfiguredOutcomeOnALaterDrain) {
  struct Case {
    ShareSheet::Outcome outcome;
    ShareResult result;
    const char* app;
  } cases[] = {
      {{}, ShareResult::Shared, "com.facebook.katana"},
      {{ShareResult::Shared, "com.tencent.mobileqq"}, ShareResult::Shared, "com.tencent.mobileqq"},
      {{ShareResult::NotShared, ""}, ShareResult::NotShared, ""},
  };
  for (const auto& c : cases) {
    // An outcome left at its defaults reports Shared with the first target added; a configured one
    // passes its own result and app through.
    ShareSheet::SetHeadlessOutcome(c.outcome);
    Answer answer;
    Open("Beat 95 points: https://x.example/invite/2-a_95_dev", answer);
    EXPECT_EQ(answer.calls, 0);
    engine::MainThread::Drain();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_EQ(answer.result, c.result);
    EXPECT_EQ(answer.app, c.app);
  }
  auto records = ShareSheet::shared();
  // Each Share call leaves a record, including the one whose outcome was NotShared.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].text, "Beat 95 points: https://x.example/invite/2-a_95_dev");
  EXPECT_EQ(records[0].targets,
            (std::vector<std::string>{"com.facebook.katana", "com.twitter.android", "com.tencent.mobileqq"}));
  // A sheet without a callback is still recorded, and the drain must cope with having nobody to
  // tell.
  ShareSheet().SetText("no callback").Share();
  engine::MainThread::Drain();
  EXPECT_EQ(ShareSheet::shared().size(), 4u);
}

TEST_F(ShareSheetTest, DesktopCopiesToTheClipboardAndReportsFailure) {
  ShareSheet::SetDesktop(true);
  std::string copied;
  // Captured by reference, so changing it later makes the same writer fail for the second share.
  bool works = true;
  ShareSheet::SetClipboardWriter([&](const std::string& t) {
    copied = t;
    return works;
  });
  Answer ok;
  Open("hello", ok);
  engine::MainThread::Drain();
  EXPECT_EQ(copied, "hello");
  EXPECT_EQ(ok.result, ShareResult::Shared);
  // The desktop reports this fixed name rather than one of the targets; a failed copy reports no
  // app.
  EXPECT_EQ(ok.app, "clipboard");
  works = false;
  Answer bad;
  Open("again", bad);
  engine::MainThread::Drain();
  EXPECT_EQ(bad.result, ShareResult::NotShared);
  EXPECT_EQ(bad.app, "");
}

TEST_F(ShareSheetTest, ClipboardTextGoesThroughStandardInput) {
  FakePrograms fake;
  fake.AddRecorder("xclip");
  std::string text = "Score 1,234 $(id) `ls` 'q' \"d\" ; https://x.example/invite/2-a_1_b\nline 2";
  ASSERT_TRUE(ShareSheet::CopyToClipboard(text));
  // The count of 2 covers just the options. The text is not among the arguments and arrives on
  // standard input unchanged, line break included.
  EXPECT_EQ(fake.Args("xclip"), "2\n-selection\nclipboard\n");
  EXPECT_EQ(fake.Stdin("xclip"), text);
}

}  // namespace

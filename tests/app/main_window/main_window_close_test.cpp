// Closing the composed main window while a search waits for its answer: the
// close animation handles the messages that come meanwhile, and the answer
// timer's ticks among them must not fill the list of a window that goes.
#include <gtest/gtest.h>

#include "fake_service_client.h"
#include "net/file_access.h"
#include "tests/app/main_window/main_window_test_support.h"

namespace {

using fake_service::RequestsContaining;

constexpr int kFadeOut = 1;

TEST_F(MainWindowTest, ClosingWhileTheAnswerWaitsShowsNothingAndDeletesTheAnswer) {
  window.SetCloseAnimation(kFadeOut);
  EnterKeyword("closing");
  ASSERT_EQ(app->Search().State(), SearchState::kWaiting);
  const FilePath answerFile = app->Search().AnswerFilePath();
  ASSERT_GT(FileSize(answerFile), 0);
  const std::size_t artworkBefore = RequestsContaining("/source/32x32bb.").size();
  // Every tick the wait still needs, there before the close's animation.
  for (int tick = 0; tick <= kAnswerWaitTicks; ++tick) {
    PostMessageW(handle, WM_TIMER, kAnswerTimerId, 0);
  }
  SendMessageW(handle, WM_CLOSE, 0, 0);

  EXPECT_FALSE(IsWindow(handle));
  EXPECT_EQ(app->Search().State(), SearchState::kIdle);
  EXPECT_EQ(C().resultList.ItemCount(), 0);
  EXPECT_EQ(app->Icons().RunningThreads(), 0) << "no icon was asked for";
  EXPECT_EQ(RequestsContaining("/source/32x32bb.").size(), artworkBefore);
  EXPECT_EQ(FileSize(answerFile), -1);
}

}  // namespace

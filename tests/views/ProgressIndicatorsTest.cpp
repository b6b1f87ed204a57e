/*
 * Checks the ways a long task shows its progress, by a cursor or by a bar on a form, and a stream
 * that writes geometry as lines of text. A progress object runs the work handed to it and puts
 * cursor or form back when the outermost run ends. The current progress is a program-wide choice
 * that falls back on the hourglass, so tests that change shared state also reset it.
 */
#include "foundation/KelTranscript.h"
#include "platform/KelPlatformCursors.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformScreen.h"
#include "platform/KelPlatformStatusBar.h"
#include "views/KelGeometryDumpStream.h"
#include "views/KelProgressIndicators.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps every line written to it.
class LineTranscript : public TqnTranscript {
 public:
  // Text gathers here until a line ends, so the list of lines holds finished lines only.
  void Write(const std::string& text) override { open_ += text; }
  void WriteLine(const std::string& text) override {
    open_ += text;
    NewLine();
  }
  void NewLine() override {
    lines.push_back(open_);
    open_.clear();
  }
  std::vector<std::string> lines;

 private:
  std::string open_;
};

}  // namespace

TEST(CursorProgress, NestedRunsChangeTheCursorAtTheOutermostBeginAndRestoreItAtTheOutermostEnd) {
  // A cursor other than the default, so that restoring the earlier one can be told from a plain
  // reset.
  TklPlatformScreen::SetCursor(CursorCross);
  TklCursorProgress progress(CursorHourGlass);
  progress.Run([&] {
    EXPECT_EQ(TklPlatformScreen::Cursor(), CursorHourGlass);
    progress.Run([&] {
      EXPECT_EQ(TklPlatformScreen::Cursor(), CursorHourGlass);
      // The inner end leaves alone whatever shows now.
      TklPlatformScreen::SetCursor(CursorIBeam);
    });
    EXPECT_EQ(TklPlatformScreen::Cursor(), CursorIBeam);
  });
  EXPECT_EQ(TklPlatformScreen::Cursor(), CursorCross);
  // The cursor belongs to the whole program and is reset for the tests that follow.
  TklPlatformScreen::SetCursor(CursorDefault);
}

TEST(CursorProgress, TheProgramsProgressIsTheHourglassUntilABarIsSet) {
  ASSERT_NE(TklCursorProgress::Global(), nullptr);
  EXPECT_EQ(TklCursorProgress::Global()->Cursor(), CursorHourGlass);
  EXPECT_EQ(&TklBarProgress::Current(), TklCursorProgress::Global());
  TklPlatformForm form(nullptr);
  TklBarProgress bar(&form, nullptr);
  TklBarProgress::SetGlobal(&bar);
  EXPECT_EQ(&TklBarProgress::Current(), &bar);
  // The bar is a local of this test and must be taken out before it is destroyed, or the global
  // pointer would outlive it.
  TklBarProgress::SetGlobal(nullptr);
  EXPECT_EQ(&TklBarProgress::Current(), TklCursorProgress::Global());
}

class BarProgressTest : public ::testing::Test {
 protected:
  BarProgressTest() {
    bar_ = new TklPlatformProgressBar(&form_);
    bar_->SetParent(&form_);
    // Without margins the bar's client width is its full 200 pixels, which the click positions
    // below rely on.
    bar_->Widget()->setContentsMargins(0, 0, 0, 0);
    bar_->Widget()->resize(200, 16);
  }
  TklPlatformForm form_{nullptr};
  TklPlatformProgressBar* bar_;
};

TEST_F(BarProgressTest, TheBarFollowsTheCounterAndTheFormShowsWhileItRuns) {
  TklBarProgress progress(&form_, bar_);
  progress.SetMax(40);
  progress.SetStep(10);
  progress.Run([&] {
    EXPECT_TRUE(progress.IsVisible());
    EXPECT_TRUE(form_.Visible());
    EXPECT_EQ(bar_->Max(), 40);
    progress.StepIt();
    progress.StepIt();
    // Two steps of 10 from 0 put the bar at 20 of 40.
    EXPECT_EQ(bar_->Position(), 20);
  });
  EXPECT_FALSE(progress.IsVisible());
  EXPECT_FALSE(form_.Visible());
}

TEST_F(BarProgressTest, AClickAtTheMiddleOfABarFrom0To100Reports50AndNothingWithoutACallback) {
  TklBarProgress progress(&form_, bar_);
  progress.SetMin(0);
  progress.SetMax(100);
  ASSERT_EQ(bar_->ClientWidth(), 200);
  bar_->HandleMouseDown(TklMouseButton::Left, 0, 100, 8);  // no callback: nothing happens
  std::vector<int> values;
  TklProgress* reported = nullptr;
  progress.SetValueCallback([&](TklProgress& p, int value) {
    reported = &p;
    values.push_back(value);
  });
  bar_->HandleMouseDown(TklMouseButton::Left, 0, 100, 8);
  bar_->HandleMouseDown(TklMouseButton::Left, 0, 0, 8);
  bar_->HandleMouseDown(TklMouseButton::Left, 0, 200, 8);
  // The value is the click's share of the width times the range: 100 / 200 x 100 = 50, and the two
  // ends give 0 and 100. Only three values are here, as the click made before the callback was set
  // reported nothing.
  EXPECT_EQ(values, (std::vector<int>{50, 0, 100}));
  EXPECT_EQ(reported, &progress);
}

TEST(GeometryDumpStream, ALineWritesOneLinePerEndAndTextsNothing) {
  LineTranscript transcript;
  StreamDatatyp stream(&transcript);
  stream.DrawLine(TqmPointRec().Make(1, 2, 3), TqmPointRec().Make(4, 5, 6));
  ASSERT_EQ(transcript.lines.size(), 2u);
  EXPECT_NE(transcript.lines[0].find('1'), std::string::npos);
  EXPECT_NE(transcript.lines[1].find('6'), std::string::npos);
  EXPECT_TRUE(stream.HasLastPoint());
  // After a line the last point is its second end, (4, 5, 6).
  EXPECT_EQ(stream.LastPoint().X, 4);
  stream.DrawText("label", TqmPointRec().Make(0, 0, 0), 0, 0, 0, 0, 0);
  EXPECT_EQ(transcript.lines.size(), 2u);
  // In 2D the depth is left out.
  stream.Set3D(false);
  stream.MoveTo(TqmPointRec().Make(7, 8, 9));
  ASSERT_EQ(transcript.lines.size(), 3u);
  // The depth is the only coordinate with a 9, so finding that digit would mean the depth was
  // still written.
  EXPECT_EQ(transcript.lines[2].find('9'), std::string::npos);
}

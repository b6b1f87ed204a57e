/*
 * Checks how a child window closes and answers its save hooks, then how a colour button paints
 * itself. The button tests share a fixture whose draw callback records the face rectangle and
 * state of each paint. Rendering the widget into an image triggers that paint, so the records are
 * read after RenderColorButton and compared with pixels of the same image. The child window tests
 * finish with an event loop pass, because the window is deleted later than the call that closes
 * it.
 */
#include "MessengerSignalCounter.h"
#include "UiEnvironment.h"

#include "ui/KelColorButton.h"
#include "ui/KelMDIChild.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(MDIChild, ClosingAChildFreesItMessengerFirst) {
  auto* child = TklMessengerForm::Create<TMDIChild>(nullptr);
  EXPECT_EQ(child->ClientWidth(), 445);
  EXPECT_EQ(child->ClientHeight(), 210);
  MessengerSignalCounter messengerGone;
  TklMessenger* messenger = child->GetMessenger();
  ASSERT_NE(messenger, nullptr);
  // The signal comes from the messenger's own destruction, so the listener has to be connected
  // before Close.
  messengerGone.Listen(messenger, TklSignalKey(messenger, TKL_OPERATION(TklEventObject, SignalDestroyed)));
  // QPointer turns null when the widget is deleted, so the later checks can ask about the window
  // without touching freed memory.
  QPointer<QWidget> window = child->Widget();
  child->Show();
  child->Close();
  // The messenger goes at once, the window when the event loop next runs.
  EXPECT_EQ(messengerGone.Count, 1);
  EXPECT_FALSE(window.isNull());
  RunEventLoopOnce();
  EXPECT_TRUE(window.isNull());
}

TEST(MDIChild, TheSaveHooksDoNothing) {
  auto* child = TklMessengerForm::Create<TMDIChild>(nullptr);
  child->Save();
  child->SaveToFile("design.dsn");
  TklPlatformEventArgs args;
  // The answer comes back in args and the child is still there afterwards, so ReleaseForm has to
  // give it up.
  child->HandleClose(child, args);
  EXPECT_EQ(args.Action, TklCloseAction::Free);
  TklMessengerForm::ReleaseForm(child);
  RunEventLoopOnce();
}

namespace {

constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 24;

// grab() paints the widget straight away, which runs the draw callback before this returns.
// Format_RGB32 carries no transparency, so pixels compare as plain red, green and blue.
QImage RenderColorButton(TColorButton& button) { return button.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

TklColor PixelOf(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return MakeColor(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                   static_cast<std::uint8_t>(c.blue()));
}

// Each comparison adds 0 or 1. The match is exact, so a pixel blended at the edge of a letter does
// not count.
int CountPixels(const QImage& image, TklColor color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += PixelOf(image, x, y) == color;
  return count;
}

}  // namespace

class ColorButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TklPlatformForm>(nullptr);
    button_ = new TColorButton(form_.get());
    button_->SetParent(form_.get());
    button_->SetBounds(0, 0, kButtonWidth, kButtonHeight);
    button_->SetCaption("Solid");
    button_->SetColor(ColorRed);
    // Each paint appends one entry to both lists, so the tests read the last entry rather than a
    // fixed index.
    button_->SetOnDrawButton([this](TColorButton* sender, const QRect& face, unsigned state) {
      EXPECT_EQ(sender, button_);
      faces_.push_back(face);
      states_.push_back(state);
    });
  }
  std::unique_ptr<TklPlatformForm> form_;
  TColorButton* button_ = nullptr;
  std::vector<QRect> faces_;
  std::vector<unsigned> states_;
};

TEST_F(ColorButtonTest, TheFaceShowsTheColourInsideTheFrame) {
  const QImage image = RenderColorButton(*button_);
  ASSERT_EQ(image.width(), kButtonWidth);
  // back() needs at least one recorded paint. A QRect made from two points includes both corners:
  // at 60 by 24 the face runs from (2, 2) to (57, 21), 56 by 20 pixels.
  ASSERT_FALSE(faces_.empty());
  // Two frame lines on each side, the colour inside.
  EXPECT_EQ(faces_.back(), QRect(QPoint(2, 2), QPoint(kButtonWidth - 3, kButtonHeight - 3)));
  EXPECT_EQ(states_.back(), 0u);
  EXPECT_EQ(PixelOf(image, 2, 2), ColorRed);
  EXPECT_EQ(PixelOf(image, kButtonWidth - 3, kButtonHeight - 3), ColorRed);
  // The frame is lit from the top left: highlight at (0, 0), dark shadow on the outer line at (59,
  // 23), shadow on the inner line at (58, 22).
  EXPECT_EQ(PixelOf(image, 0, 0), ColorButtonHighlight);
  EXPECT_EQ(PixelOf(image, kButtonWidth - 1, kButtonHeight - 1), ColorButtonDarkShadow);
  EXPECT_EQ(PixelOf(image, kButtonWidth - 2, kButtonHeight - 2), ColorButtonShadow);
  // The caption in the button-text colour.
  EXPECT_GT(CountPixels(image, ColorButtonText), 0);
}

TEST_F(ColorButtonTest, PressedTheFaceMovesOnePixelRightAndDown) {
  button_->SetPressed(true);
  const QImage image = RenderColorButton(*button_);
  ASSERT_FALSE(faces_.empty());
  // Masked, so that other bits in the state cannot fail the check.
  EXPECT_EQ(states_.back() & ColorButtonSelected, ColorButtonSelected);
  // One sunken line, shrunk by one and moved one pixel right and down.
  EXPECT_EQ(faces_.back(), QRect(QPoint(2, 2), QPoint(kButtonWidth - 1, kButtonHeight - 1)));
  EXPECT_EQ(PixelOf(image, 0, 0), ColorButtonShadow);
  EXPECT_EQ(PixelOf(image, 1, 1), ColorButtonFace);
  // Shrinking by one gives (1, 1) to (58, 22), and the move gives (2, 2) to (59, 23). The face
  // therefore covers the bottom right corner and leaves (1, 1) in the plain button colour.
  EXPECT_EQ(PixelOf(image, kButtonWidth - 1, kButtonHeight - 1), ColorRed);
  button_->SetPressed(false);
}

TEST_F(ColorButtonTest, ADisabledButtonShowsItsColourWithTheCaptionGreyed) {
  button_->SetEnabled(false);
  const QImage image = RenderColorButton(*button_);
  ASSERT_FALSE(states_.empty());
  EXPECT_EQ(states_.back() & ColorButtonDisabled, ColorButtonDisabled);
  // Column 30, row 3 is just inside the top of the face, where the caption does not reach.
  EXPECT_EQ(PixelOf(image, kButtonWidth / 2, 3), ColorRed);
  EXPECT_EQ(CountPixels(image, ColorButtonText), 0);
  EXPECT_GT(CountPixels(image, ColorButtonGrayText), 0);
}

TEST_F(ColorButtonTest, ADefaultButtonHasAFrameInTheWindowFrameColour) {
  button_->SetDefault(true);
  const QImage image = RenderColorButton(*button_);
  EXPECT_EQ(PixelOf(image, 0, 0), ColorButtonWindowFrame);
  EXPECT_EQ(PixelOf(image, 1, 1), ColorButtonHighlight);
  // The extra frame line pushes the face in by one more pixel on each side: (3, 3) to (56, 20)
  // instead of (2, 2) to (57, 21).
  EXPECT_EQ(faces_.back(), QRect(QPoint(3, 3), QPoint(kButtonWidth - 4, kButtonHeight - 4)));
}

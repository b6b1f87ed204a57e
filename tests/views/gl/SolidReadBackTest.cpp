// The Solid page drawn by OpenGL and read back from its frame buffer.

#include "engine/SettingScope.h"
#include "views/SolidTestSupport.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelColorGlobalVariable.h"
#include "platform/KelPlatformBitmap.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformGLPanel.h"
#include "platform/KelPlatformTimer.h"
#include "views/KelArcBall.h"
#include "views/KelOpenGLDesignPanel.h"
#include "views/KelOpenGLPanel.h"
#include "views/KelPagedCADPanel.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ColorSettingScope = SettingScope<TklColorGlobalVariable, TklColor>;

void ServeGLEvents() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

struct ReadBackPixel {
  int Red;
  int Green;
  int Blue;
};

ReadBackPixel PixelOf(const TklPlatformBitmap& bitmap, int x, int y) {
  const TklColor colour = bitmap.Pixel(x, y);
  return {ColorRedByte(colour), ColorGreenByte(colour), ColorBlueByte(colour)};
}

bool IsLitYellow(const ReadBackPixel& p) { return p.Red >= 200 && p.Green >= 200 && p.Blue <= 60; }

}  // namespace

// A design of one box, 1.5 x 3 x 1 round the origin, in a paged panel on a
// shown form.
class SolidReadBackTest : public ::testing::Test {
 protected:
  SolidReadBackTest() {
    form_.SetBounds(0, 0, 320, 300);
    panel_ = TklDesignCADPanel::Create<TklPagedCADPanel>(&form_);
    panel_->SetParent(&form_);
    panel_->SetAlign(TklAlign::Client);
    auto* design = new SolidBoxDesign;
    design->AddBox(SolidPoint(-0.75, -1.5, -0.5), SolidPoint(0.75, 1.5, 0.5));
    panel_->SetDesignManager(TklDesignManager::CreateFor(design));
    form_.Show();
    ServeGLEvents();
  }
  ~SolidReadBackTest() override { delete panel_; }

  TklOpenGLDrawPanel* ShowSolid() {
    panel_->SetActiveSheet(panel_->SolidSheet());
    ServeGLEvents();
    EXPECT_NE(panel_->SolidSheet(), nullptr) << "the Solid page was left out";
    return panel_->SolidPanel() ? panel_->SolidPanel()->DrawPanel() : nullptr;
  }
  static std::unique_ptr<TklPlatformBitmap> Picture(TklOpenGLDrawPanel* draw) { return draw->Surface()->Grab(); }

  TklPlatformForm form_{nullptr};
  TklPagedCADPanel* panel_ = nullptr;
};

TEST_F(SolidReadBackTest, TheSolidPageShowsYellowFacesOnBlack) {
  TklOpenGLDrawPanel* draw = ShowSolid();
  ASSERT_NE(draw, nullptr);
  ASSERT_NE(draw->Surface(), nullptr);
  EXPECT_TRUE(draw->Surface()->IsValid());
  EXPECT_TRUE(draw->IsInitialised());
  const auto picture = Picture(draw);
  ASSERT_GT(picture->Width(), 100);
  // Square, as its page keeps it.
  EXPECT_EQ(picture->Width(), picture->Height());
  const int middle = picture->Width() / 2;
  const ReadBackPixel centre = PixelOf(*picture, middle, middle);
  EXPECT_TRUE(IsLitYellow(centre)) << centre.Red << " " << centre.Green << " " << centre.Blue;
  // The box spans 0.75 of the view's width (scale 0.5): the corners and the
  // left and right margins are background.
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{picture->Width() - 3, picture->Height() - 3},
                             std::pair{middle / 4, middle}}) {
    const ReadBackPixel p = PixelOf(*picture, x, y);
    EXPECT_EQ(p.Red + p.Green + p.Blue, 0) << x << ", " << y;
  }
  EXPECT_TRUE(IsLitYellow(PixelOf(*picture, middle, middle / 4 + 2)));
}

TEST_F(SolidReadBackTest, TheBackgroundColourRecoloursBothPanelsAndTheNextShowing) {
  TklOpenGLDrawPanel* draw = ShowSolid();
  ASSERT_NE(draw, nullptr);
  ColorSettingScope background("OPENGL_SOLID_BACKGROUND_COLOR", MakeColor(0, 0, 255));
  EXPECT_EQ(panel_->SolidPanel()->Color(), MakeColor(0, 0, 255));
  EXPECT_EQ(draw->Color(), MakeColor(0, 0, 255));
  panel_->SetActiveSheet(panel_->DesignSheet());
  ShowSolid();
  const auto picture = Picture(draw);
  const ReadBackPixel corner = PixelOf(*picture, 2, 2);
  EXPECT_EQ(corner.Red, 0);
  EXPECT_EQ(corner.Green, 0);
  EXPECT_EQ(corner.Blue, 255);
  const int middle = picture->Width() / 2;
  EXPECT_TRUE(IsLitYellow(PixelOf(*picture, middle, middle)));
}

TEST_F(SolidReadBackTest, ADragOnTheSurfaceTurnsTheSolidAndACtrlReleaseSpinsIt) {
  TklOpenGLDrawPanel* draw = ShowSolid();
  ASSERT_NE(draw, nullptr);
  TklPlatformGLPanel* surface = draw->Surface();
  const int middle = draw->Width() / 2;
  // A quarter turn about the vertical: the ball point from the middle to
  // the rim halfway, 45 degrees along the ball.
  const int halfway = middle - static_cast<int>(middle * 0.70710678);
  // The test ticks the spin itself: the event loop, served below to draw,
  // must not tick it too on a loaded machine.
  draw->SpinTimer()->SetInterval(24 * 60 * 60 * 1000);
  surface->HandleMouse("OnMouseDown", TklMouseButton::Left, 0, middle, middle);
  surface->HandleMouse("OnMouseMove", TklMouseButton::Left, 0, halfway, middle);
  surface->HandleMouse("OnMouseUp", TklMouseButton::Left, ShiftCtrl, halfway, middle);
  EXPECT_TRUE(draw->IsSpinning());
  const double turned = draw->ArcBall().CurrentMatrix().M[0][0];
  EXPECT_NEAR(turned, 0, 0.02);
  ServeGLEvents();
  // Seen from the side the box is 1 wide, not 1.5: a quarter of the way
  // in from the middle to the old edge is background now.
  auto picture = Picture(draw);
  const int side = picture->Width() / 2;
  const ReadBackPixel outside = PixelOf(*picture, side + static_cast<int>(side * 0.34), side);
  EXPECT_EQ(outside.Red + outside.Green + outside.Blue, 0);
  EXPECT_TRUE(IsLitYellow(PixelOf(*picture, side, side)));
  // Another quarter turn by the timer: the box is as wide as at first.
  draw->SpinTimer()->Tick();
  picture = Picture(draw);
  EXPECT_TRUE(IsLitYellow(PixelOf(*picture, side + static_cast<int>(side * 0.34), side)));
}

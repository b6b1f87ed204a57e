// The solid view without a display: what its streams hand to OpenGL, how
// it fits a design, how the mouse and the spin timer turn it, and the
// "Solid" page of the paged panel, which an offscreen display (no OpenGL
// context) leaves out after saying so.

#include "DesignPanelTestSupport.h"
#include "common/OffscreenEnvironment.h"
#include "SolidTestSupport.h"
#include "commands/managers/KelDesignManager.h"
#include "drawing/KelColorGlobalVariable.h"
#include "drawing/KelDesignCADStream.h"
#include "drawing/KelEntities.h"
#include "drawing/KelPolygon.h"
#include "engine/SettingScope.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformGLPanel.h"
#include "platform/KelPlatformPageControl.h"
#include "platform/KelPlatformTimer.h"
#include "views/KelArcBall.h"
#include "views/KelOpenGLDesignPanel.h"
#include "views/KelOpenGLPanel.h"
#include "views/KelPagedCADPanel.h"

#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using ColorSettingScope = SettingScope<TklColorGlobalVariable, TklColor>;

// Hands the caller an owned list of the faces the box part draws. The part is a local captured by
// reference, so the recorded list is all that outlives this call.
TklOwnedEntity<TklEntities> SolidOfBox(const TqmPointRec& low, const TqmPointRec& high) {
  SolidBoxPart box(low, high);
  return TklDesignCADStream::RecordEntities([&box](TklCADStream& stream) { box.DrawRepresentation(stream); });
}

// The angle a rotation matrix turns by, from its trace.
double SolidTurnDegrees(const TqmMatrixRec& m) {
  // The trace of a rotation is 1 + 2 cos(angle): a quarter turn about z has trace 1, so the cosine
  // is 0 and the result 90. Rounding can push the quotient just past 1 or -1, where acos gives
  // NaN, hence the clamp. The result lies between 0 and 180 and carries no sense of direction.
  const double cosine = std::clamp((m.M[0][0] + m.M[1][1] + m.M[2][2] - 1) / 2, -1.0, 1.0);
  return std::acos(cosine) * 180 / std::numbers::pi;
}

// Compares all sixteen entries with an absolute tolerance, so matrices that differ by rounding
// still count as equal.
bool SolidSameMatrix(const TqmMatrixRec& a, const TqmMatrixRec& b) {
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 4; ++j)
      if (std::abs(a.M[i][j] - b.M[i][j]) > 1e-12) return false;
  return true;
}

// Searches the ownership tree depth first, so a solid view nested in a page or sheet is found too.
// The component passed in is not tested itself, just what it owns, directly or further down.
bool HasOpenGLDesignPanel(const TklPlatformComponent& owner) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    const TklPlatformComponent* component = owner.Component(i);
    if (dynamic_cast<const TklOpenGLDesignPanel*>(component) || HasOpenGLDesignPanel(*component)) return true;
  }
  return false;
}

}  // namespace

// The cases run from no corners at all to three corners that still span no area. Each goes through
// both DrawFace and DrawPolygon, since either can be the way a face arrives.
TEST(OpenGLCADStream, FacesWithoutAPlaneDrawNothing) {
  const struct {
    const char* what;
    std::vector<TqmPointRec> points;
  } cases[] = {
      {"no point", {}},
      {"one point", {SolidPoint(0, 0, 0)}},
      {"two points", {SolidPoint(0, 0, 0), SolidPoint(1, 0, 0)}},
      {"three on a line", {SolidPoint(0, 0, 0), SolidPoint(1, 0, 0), SolidPoint(2, 0, 0)}},
      {"three, two of them one", {SolidPoint(0, 0, 0), SolidPoint(0, 0, 0), SolidPoint(1, 1, 0)}},
  };
  for (const auto& c : cases) {
    RecordingGL gl;
    TklOpenGLCADStream stream;
    stream.SetGL(&gl);
    stream.DrawFace(SolidFace(c.points));
    // Passed with false below, the polygon is the stream's to free, so the test does not delete
    // it. The next test passes true for a polygon on the stack.
    auto* polygon = new TklPolygon;
    for (const TqmPointRec& p : c.points) polygon->AddPoint(p);
    stream.DrawPolygon(polygon, false);
    // The whole record must be empty, not just free of vertices: the plane has to be found before
    // the first call goes out, or a stray Begin or Normal would show here.
    EXPECT_TRUE(gl.Calls.empty()) << c.what;
  }
}

TEST(OpenGLCADStream, AFaceIsALitPolygonInTheSolidColourWithItsBackFaceBehindIt) {
  RecordingGL gl;
  TklOpenGLCADStream stream;
  stream.SetGL(&gl);
  // Anticlockwise in the xy plane, with a repeated first point in the way
  // of the normal's search.
  stream.DrawFace(SolidFace({SolidPoint(0, 0, 2), SolidPoint(0, 0, 2), SolidPoint(4, 0, 2), SolidPoint(4, 3, 2)}));
  // Checked with ASSERT because the lines below index into the record, one entry for the front
  // face and one for its back.
  ASSERT_EQ(gl.Count("Begin"), 2);
  const auto normals = gl.Named("Normal");
  ASSERT_EQ(normals.size(), 2u);
  // The repeated corner gives an edge of no length, so the normal comes from the next ones:
  // (4,0,0) x (0,3,0) = (0,0,12), which is (0,0,1) at unit length. The exact comparison also holds
  // for a negative zero, which equals zero.
  EXPECT_EQ(normals[0].Values, (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(normals[1].Values, (std::vector<double>{0, 0, -1}));
  // Yellow, once per corner of the front face only.
  const auto colours = gl.Named("Color");
  ASSERT_EQ(colours.size(), 4u);
  for (const auto& colour : colours) EXPECT_EQ(colour.Values, (std::vector<double>{1, 1, 0}));
  const auto vertices = gl.Named("Vertex");
  // Four corners for the front and four for the back. The repeated corner is skipped in the search
  // for the normal but still sent as a vertex.
  ASSERT_EQ(vertices.size(), 8u);
  EXPECT_EQ(vertices[2].Values, (std::vector<double>{4, 0, 2}));
  // Index 6 falls among the back face's vertices, 4 to 7. They are moved 0.001 against the front
  // normal, so z is 1.999 and the two faces do not share a depth. Comparing z alone leaves the
  // order of the back corners open.
  EXPECT_NEAR(vertices[6].Values[2], 2 - 0.001, 1e-15);
  EXPECT_EQ(gl.Named("Begin")[0].Values[0], static_cast<double>(TklGLPrimitive::Polygon));
  // What was drawn widens the stream's box, and so do points added to it.
  EXPECT_DOUBLE_EQ(stream.Extents().Max.X, 4);
  // A single point has no plane and would draw nothing, but it still counts for the box.
  stream.AddToExtents(SolidFace({SolidPoint(-1, 9, 2)}));
  EXPECT_DOUBLE_EQ(stream.Extents().Min.X, -1);
  EXPECT_DOUBLE_EQ(stream.Extents().Max.Y, 9);

  // Without back faces, one polygon; a kept polygon stays the caller's.
  gl.Calls.clear();
  // The record was cleared just above, so the counts below belong to this polygon alone.
  stream.SetDrawBackFaces(false);
  TklPolygon kept;
  kept.AddPoint(SolidPoint(0, 0, 0));
  kept.AddPoint(SolidPoint(0, 1, 0));
  kept.AddPoint(SolidPoint(1, 0, 0));
  // True keeps the polygon with the caller. It lives on the stack, so a stream that freed it would
  // destroy it a second time.
  stream.DrawPolygon(&kept, true);
  EXPECT_EQ(gl.Count("Begin"), 1);
  // These corners run clockwise: (0,1,0) x (1,-1,0) = (0,0,-1), so the normal follows the corner
  // order and is not turned towards the viewer.
  EXPECT_EQ(gl.Named("Normal")[0].Values, (std::vector<double>{0, 0, -1}));
  EXPECT_EQ(kept.Count(), 3);
}

TEST(OpenGLCADStream, TheSolidColourSettingColoursTheFaces) {
  // Channels of 0 to 255 reach OpenGL as 0 to 1: 255 gives 1 and 51 gives 51 / 255 = 0.2. The
  // setting is in place before the stream draws.
  ColorSettingScope colour("OPENGL_SOLID_COLOR", MakeColor(255, 0, 51));
  RecordingGL gl;
  TklOpenGLCADStream stream;
  stream.SetGL(&gl);
  stream.DrawFace(SolidFace({SolidPoint(0, 0, 0), SolidPoint(1, 0, 0), SolidPoint(0, 1, 0)}));
  const auto colours = gl.Named("Color");
  ASSERT_FALSE(colours.empty());
  // Compared as floats, because 0.2 has no exact binary form and may differ in its last bits
  // depending on how it was computed.
  EXPECT_FLOAT_EQ(static_cast<float>(colours[0].Values[0]), 1.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(colours[0].Values[1]), 0.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(colours[0].Values[2]), 0.2f);
}

// Gives each test a draw panel of 200 by 200 on a form that is not shown. Scenes go into a
// RecordingGL through DrawScene, so no OpenGL context is needed.
class OpenGLDrawPanelTest : public ::testing::Test {
 protected:
  OpenGLDrawPanelTest() {
    form_.Widget()->resize(200, 200);
    panel_ = new TklOpenGLDrawPanel(&form_);
    panel_->SetParent(&form_);
    panel_->Widget()->resize(200, 200);
  }

  // Draws the scene into a record, as a paint would.
  RecordingGL DrawnScene() {
    RecordingGL gl;
    panel_->DrawScene(gl);
    return gl;
  }

  TklPlatformForm form_{nullptr};
  TklOpenGLDrawPanel* panel_ = nullptr;
};

TEST_F(OpenGLDrawPanelTest, ADiagonalOfThreeAndAHalfIsDrawnAtScaleAHalfAroundTheOrigin) {
  // 1.5 x 3 x 1: a diagonal of sqrt(2.25 + 9 + 1) = 3.5.
  auto solid = SolidOfBox(SolidPoint(10, -4, 2), SolidPoint(11.5, -1, 3));
  // The panel gets a plain pointer while the test keeps the list, so the list has to live through
  // the drawing below.
  panel_->SetEntities(solid.get());
  EXPECT_DOUBLE_EQ(panel_->ScaledStream().GetScale(), 0.5);
  const TqmPointRec centre = panel_->ScaledStream().GetCentre();
  // The centre is the middle of the box on each axis: (10 + 11.5) / 2 = 10.75, (-4 - 1) / 2 = -2.5
  // and (2 + 3) / 2 = 2.5.
  EXPECT_DOUBLE_EQ(centre.X, 10.75);
  EXPECT_DOUBLE_EQ(centre.Y, -2.5);
  EXPECT_DOUBLE_EQ(centre.Z, 2.5);
  const RecordingGL gl = DrawnScene();
  EXPECT_EQ(gl.Count("Begin"), 12);  // six faces and their backs
  // The front faces' corners span half the box, centred on the origin.
  panel_->GLStream().ClearExtents();
  // Back faces sit slightly off their front faces and would widen the box. They are switched off
  // and the extents of the first drawing cleared, so that the exact numbers below can hold.
  panel_->SetDrawBackFaces(false);
  DrawnScene();
  const TqmExtentsBoxRec& drawn = panel_->GLStream().Extents();
  // Each corner is moved by the centre and then halved: (10 - 10.75) * 0.5 = -0.375, (-1 + 2.5) *
  // 0.5 = 0.75 and (2 - 2.5) * 0.5 = -0.25.
  EXPECT_DOUBLE_EQ(drawn.Min.X, -0.375);
  EXPECT_DOUBLE_EQ(drawn.Max.Y, 0.75);
  EXPECT_DOUBLE_EQ(drawn.Min.Z, -0.25);
}

TEST_F(OpenGLDrawPanelTest, ExtentsOfNoSizeKeepThePreviousScaleAndNothingDrawsNothing) {
  // Sets a known scale of 0.5 first, so that the later checks can tell a kept scale from a fresh
  // one.
  auto box = SolidOfBox(SolidPoint(0, 0, 0), SolidPoint(1.5, 3, 1));
  panel_->SetEntities(box.get());
  ASSERT_DOUBLE_EQ(panel_->ScaledStream().GetScale(), 0.5);
  // A face whose corners are one point: no size, and no plane to draw.
  auto point = TklDesignCADStream::RecordEntities([](TklCADStream& stream) {
    stream.DrawFace(SolidFace({SolidPoint(7, 7, 7), SolidPoint(7, 7, 7), SolidPoint(7, 7, 7)}));
  });
  panel_->SetEntities(point.get());
  // The diagonal is zero here and no scale can be derived from it, so the last one stays.
  EXPECT_DOUBLE_EQ(panel_->ScaledStream().GetScale(), 0.5);
  // Only Begin is counted for the degenerate face, while the empty list and the null list below
  // must leave no call at all.
  EXPECT_EQ(DrawnScene().Count("Begin"), 0);
  auto nothing = TklDesignCADStream::RecordEntities([](TklCADStream&) {});
  panel_->SetEntities(nothing.get());
  EXPECT_DOUBLE_EQ(panel_->ScaledStream().GetScale(), 0.5);
  EXPECT_TRUE(DrawnScene().Calls.empty());
  // Null detaches the list, so the panel no longer refers to the local lists when they are freed
  // at the end of the test.
  panel_->SetEntities(nullptr);
  EXPECT_TRUE(DrawnScene().Calls.empty());
}

TEST(OpenGLDesignPanel, AnEmptyDesignDrawsNothingAndAOneBoxDesignItsFaces) {
  TklPlatformForm form(nullptr);
  auto* panel = new TklOpenGLDesignPanel(&form);
  panel->SetParent(&form);
  // Declared after the form, the design is destroyed first, while the panel is still there. The
  // panel has to let go of it by itself, as the next test checks.
  SolidBoxDesign design;
  panel->SetDesign(&design);
  // An empty design still yields a solid, one with nothing in it, and not a null pointer.
  ASSERT_NE(panel->Solid(), nullptr);
  RecordingGL empty;
  panel->DrawPanel()->DrawScene(empty);
  EXPECT_TRUE(empty.Calls.empty());
  design.AddBox(SolidPoint(0, 0, 0), SolidPoint(1.5, 3, 1));
  // The box was added after the design was set, so the solid is rebuilt before the second drawing.
  panel->RefreshSolid();
  RecordingGL one;
  panel->DrawPanel()->DrawScene(one);
  // One box has six faces, each drawn with its back: 12 polygons. Its diagonal of 3.5 gives the
  // scale of 0.5 checked next.
  EXPECT_EQ(one.Count("Begin"), 12);
  EXPECT_DOUBLE_EQ(panel->DrawPanel()->ScaledStream().GetScale(), 0.5);
  EXPECT_FALSE(panel->DrawPanel()->IsMonochrome());
}

TEST(OpenGLDesignPanel, TheDrawPanelIsASquareInTheMiddleAndADesignThatGoesIsForgotten) {
  TklPlatformForm form(nullptr);
  auto* panel = new TklOpenGLDesignPanel(&form);
  panel->SetParent(&form);
  form.SetBounds(0, 0, 400, 300);
  form.Show();
  panel->SetBounds(0, 0, 300, 200);
  // Lets pending resize and layout events run before the positions are read.
  RunOffscreenEventLoopOnce();
  TklOpenGLDrawPanel* draw = panel->DrawPanel();
  // The shorter side sets the square: min(300, 200) = 200. What is left of the width is shared
  // equally, (300 - 200) / 2 = 50, and nothing is left above or below.
  EXPECT_EQ(draw->Left(), 50);
  EXPECT_EQ(draw->Top(), 0);
  EXPECT_EQ(draw->Width(), 200);
  EXPECT_EQ(draw->Height(), 200);
  // The ball is as wide as the square.
  EXPECT_EQ(draw->ArcBall().Radius(), 100);
  // Held by pointer so that the design can be destroyed while the panel and its draw panel live
  // on.
  auto design = std::make_unique<SolidBoxDesign>();
  design->AddBox(SolidPoint(0, 0, 0), SolidPoint(1, 1, 1));
  panel->SetDesign(design.get());
  design.reset();
  EXPECT_EQ(panel->GetDesign(), nullptr);
  // The recorded solid has to go along with the design, or the draw panel would keep showing
  // entities of a design that no longer exists.
  EXPECT_EQ(draw->GetEntities(), nullptr);
}

// Puts a solid panel of 200 by 200 on a shown form, which gives a ball of radius 100 around pixel
// (100, 100). The mouse handlers are called directly, and timer ticks are fired by hand, so no
// test waits for real time.
class OpenGLPanelMouseTest : public ::testing::Test {
 protected:
  OpenGLPanelMouseTest() {
    form_.Widget()->resize(200, 200);
    panel_ = new TklOpenGLPanel(&form_);
    panel_->SetParent(&form_);
    form_.SetBounds(0, 0, 300, 300);
    form_.Show();
    panel_->SetBounds(0, 0, 200, 200);
    RunOffscreenEventLoopOnce();
  }
  const TqmMatrixRec& Shown() const { return panel_->ArcBall().CurrentMatrix(); }
  // A drag from the middle of the ball ten pixels to the left: the ball
  // point moves by asin(0.1), and the solid turns by twice that.
  void DragTenPixels(TklMouseButton button, TklShiftState release) {
    panel_->MouseDown(button, 0, 100, 100);
    // The move comes in two steps of five pixels and the release is at the last point. The turn
    // must come out as that of the whole ten pixels.
    panel_->MouseMove(0, 95, 100);
    panel_->MouseMove(0, 90, 100);
    panel_->MouseUp(button, release, 90, 100);
  }
  // With radius 100, ten pixels are 0.1 of the ball: asin(0.1) is about 5.74 degrees and the turn
  // about 11.48.
  static double TenPixelTurn() { return 2 * std::asin(0.1) * 180 / std::numbers::pi; }

  TklPlatformForm form_{nullptr};
  TklOpenGLPanel* panel_ = nullptr;
};

TEST_F(OpenGLPanelMouseTest, ARightButtonDragDoesNotRotate) {
  // The expected turns assume this radius; with another one, ten pixels would mean another angle.
  ASSERT_EQ(panel_->ArcBall().Radius(), 100);
  // Released with Ctrl, which would start a spin for the left button, so the button alone must
  // rule out both the turn and the spin.
  DragTenPixels(TklMouseButton::Right, ShiftCtrl);
  EXPECT_TRUE(SolidSameMatrix(Shown(), IdentityMatrix));
  EXPECT_FALSE(panel_->IsSpinning());
}

TEST_F(OpenGLPanelMouseTest, LeftAndMiddleDragsTurnByTwiceTheArcBetweenTheBallPoints) {
  for (TklMouseButton button : {TklMouseButton::Left, TklMouseButton::Middle}) {
    // Puts the ball back to its start. Otherwise the second button's turn would add to the first
    // one's and measure about 22.96 degrees instead of 11.48.
    panel_->ArcBall().Place(100);
    DragTenPixels(button, 0);
    EXPECT_NEAR(SolidTurnDegrees(Shown()), TenPixelTurn(), 1e-9);
  }
}

TEST_F(OpenGLPanelMouseTest, AReleaseWithoutCtrlStopsTheSolid) {
  DragTenPixels(TklMouseButton::Left, 0);
  const TqmMatrixRec after = Shown();
  EXPECT_FALSE(panel_->IsSpinning());
  // Even a tick that still arrives after the release must leave the solid where it is.
  panel_->SpinTimer()->Tick();
  EXPECT_TRUE(SolidSameMatrix(Shown(), after));
}

TEST_F(OpenGLPanelMouseTest, AReleaseWithCtrlTurnsByTheDragOnEveryTickUntilTheNextPress) {
  EXPECT_EQ(panel_->SpinTimer()->Interval(), 100);
  DragTenPixels(TklMouseButton::Left, ShiftCtrl);
  ASSERT_TRUE(panel_->IsSpinning());
  for (int tick = 1; tick <= 3; ++tick) {
    panel_->SpinTimer()->Tick();
    // The drag itself counts once and every tick adds the whole drag's turn, not that of its last
    // five pixels: after tick 3 it is 4 * 11.48, about 45.9 degrees. That stays well under 180,
    // beyond which the measured angle would fold back.
    EXPECT_NEAR(SolidTurnDegrees(Shown()), (1 + tick) * TenPixelTurn(), 1e-9) << tick;
  }
  // Any press stops it, the right button too.
  panel_->MouseDown(TklMouseButton::Right, 0, 10, 10);
  EXPECT_FALSE(panel_->IsSpinning());
  const TqmMatrixRec stopped = Shown();
  panel_->SpinTimer()->Tick();
  EXPECT_TRUE(SolidSameMatrix(Shown(), stopped));
  // So does StopSpin.
  panel_->MouseUp(TklMouseButton::Right, 0, 10, 10);
  // The release just above ends the right-button press, so this drag starts from a clean state and
  // the middle button is shown to spin as well.
  DragTenPixels(TklMouseButton::Middle, ShiftCtrl);
  ASSERT_TRUE(panel_->IsSpinning());
  panel_->StopSpin();
  EXPECT_FALSE(panel_->IsSpinning());
}

class SolidPageTest : public ::testing::Test {
 protected:
  // The panel is deleted in the destructor's body, before the form is destroyed as a member. A
  // test that already freed it, or never made it, leaves null here, which delete ignores.
  ~SolidPageTest() override {
    TklPlatformModalDriver::Clear();
    delete panel_;
  }
  // Kept out of the constructor so that a test can change settings before the panel exists. The
  // design is handed to a design manager; design_ is just a pointer for comparing.
  void MakePanel() {
    panel_ = TklDesignCADPanel::Create<TklPagedCADPanel>(&form_);
    panel_->SetParent(&form_);
    design_ = new SolidBoxDesign;
    design_->AddBox(SolidPoint(0, 0, 0), SolidPoint(1, 2, 3));
    panel_->SetDesignManager(TklDesignManager::CreateFor(design_));
  }

  TklPlatformForm form_{nullptr};
  TklPagedCADPanel* panel_ = nullptr;
  SolidBoxDesign* design_ = nullptr;
};

TEST_F(SolidPageTest, WithDisplaySolidsOffThereIsOnlyTheDesignPageAndNoSolidView) {
  // Must come before MakePanel, since the pages are already fixed when the panel is checked.
  BooleanSettingScope solids("Display Solids", false);
  MakePanel();
  ASSERT_EQ(panel_->PageCount(), 1);
  EXPECT_EQ(panel_->Page(0)->Caption(), "Design");
  EXPECT_EQ(panel_->PageControl()->PageCount(), 1);
  EXPECT_EQ(panel_->SolidPanel(), nullptr);
  EXPECT_EQ(panel_->SolidSheet(), nullptr);
  // Its design reached no solid view either.
  EXPECT_FALSE(HasOpenGLDesignPanel(*panel_));
  EXPECT_FALSE(panel_->GetDrawBackFaces());
}

TEST_F(SolidPageTest, TheSolidPageFollowsTheDesignPageAndGetsTheDesignWithoutBuildingIt) {
  MakePanel();
  ASSERT_EQ(panel_->PageCount(), 2);
  EXPECT_EQ(panel_->Page(1)->Caption(), "Solid");
  EXPECT_FALSE(panel_->Page(1)->IsClosable());
  EXPECT_EQ(panel_->SolidSheet()->Caption(), "Solid");
  ASSERT_NE(panel_->SolidPanel(), nullptr);
  EXPECT_EQ(panel_->SolidPanel()->GetDesign(), design_);
  // Built only when its page is shown.
  EXPECT_EQ(panel_->SolidPanel()->Solid(), nullptr);
  EXPECT_EQ(panel_->SolidPanel()->DrawPanel()->Surface(), nullptr);
  EXPECT_TRUE(panel_->GetDrawBackFaces());
  // Set on the paged panel and read from the draw panel, which shows that the switch is passed
  // down.
  panel_->SetDrawBackFaces(false);
  EXPECT_FALSE(panel_->SolidPanel()->DrawPanel()->GetDrawBackFaces());
  // An added page comes after it.
  panel_->AddDesignPage("Layout", nullptr, TklDesignManager::CreateFor(nullptr));
  EXPECT_EQ(panel_->Page(2)->Caption(), "Layout1");
}

TEST_F(SolidPageTest, LeavingTheSolidPageStopsTheSpin) {
  MakePanel();
  TklOpenGLDrawPanel* draw = panel_->SolidPanel()->DrawPanel();
  // Enabling the timer directly gives a spinning view without a drag or an OpenGL context. Adding
  // a page and choosing a sheet must each end the spin, so it is enabled again in between.
  draw->SpinTimer()->SetEnabled(true);
  panel_->AddDesignPage("Layout", nullptr, TklDesignManager::CreateFor(nullptr));
  EXPECT_FALSE(draw->IsSpinning());
  draw->SpinTimer()->SetEnabled(true);
  panel_->SetActiveSheet(panel_->DesignSheet());
  EXPECT_FALSE(draw->IsSpinning());
}

TEST_F(SolidPageTest, TheBackgroundColourSettingRecoloursBothPanelsAtOnce) {
  MakePanel();
  TklOpenGLDesignPanel* solid = panel_->SolidPanel();
  EXPECT_EQ(solid->Color(), MakeColor(0, 0, 0));
  EXPECT_EQ(solid->DrawPanel()->Color(), MakeColor(0, 0, 0));
  // Both panels are checked right after the setting changes, with no event loop or repaint in
  // between, so the change has to reach them directly.
  ColorSettingScope background("OPENGL_SOLID_BACKGROUND_COLOR", MakeColor(0, 0, 255));
  EXPECT_EQ(solid->Color(), MakeColor(0, 0, 255));
  EXPECT_EQ(solid->DrawPanel()->Color(), MakeColor(0, 0, 255));
}

// An offscreen display gives no OpenGL context: the window says so, leaves
// the page out and goes on.
TEST_F(SolidPageTest, AContextThatCannotBeMadeIsShownAndTheSolidPageLeft) {
  std::string reason;
  // Where a context can be made there is no failure to show. Otherwise reason holds the text that
  // the message must repeat further down.
  if (TklPlatformGLPanel::CanMakeContext(reason)) GTEST_SKIP() << "this display gives an OpenGL context";
  for (bool byTheTab : {false, true}) {
    // Each round needs a new panel, because the first failure removes the solid page for good.
    MakePanel();
    // The answer is arranged before the page changes, as the message comes up inside that change.
    NextMessage message("OK");
    // Goes through the Qt tab widget as a click on a tab would; the other round asks for the sheet
    // in code. Both must end in the same state.
    if (byTheTab) static_cast<QTabWidget*>(panel_->PageControl()->Widget())->setCurrentIndex(1);
    else panel_->SetActiveSheet(panel_->SolidSheet());
    EXPECT_TRUE(message.Says("Could not make an OpenGL context, so the Solid page is left out.")) << message.Text();
    EXPECT_TRUE(message.Says(reason)) << message.Text();
    EXPECT_EQ(panel_->PageCount(), 1);
    EXPECT_EQ(panel_->PageControl()->PageCount(), 1);
    EXPECT_EQ(panel_->SolidPanel(), nullptr);
    EXPECT_EQ(panel_->GetActiveSheet(), panel_->DesignSheet());
    EXPECT_EQ(panel_->GetActiveViewPanel(), panel_);
    // The window goes on: pages come and go as before.
    panel_->AddDesignPage("Layout", nullptr, TklDesignManager::CreateFor(nullptr));
    EXPECT_EQ(panel_->PageCount(), 2);
    panel_->CloseActivePage();
    EXPECT_TRUE(panel_->IsFirstPageActive());
    delete panel_;
    // Cleared so that the next MakePanel starts afresh and the fixture's destructor does not
    // delete the panel twice.
    panel_ = nullptr;
  }
}

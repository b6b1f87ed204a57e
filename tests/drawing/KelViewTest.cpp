/*
 * Covers the view classes from projection and canvas drawing to zooming, panning, arc-ball
 * rotation and user coordinates. A scaled view maps a model point to its origin plus scale times
 * the point, and the zoom tests check the resulting scale and where a known model point ends up on
 * the device. Most views get a recording canvas of 800 x 600, which supplies the device extents
 * and so fixes the centre at (400, 300). Signal counters have to be connected before the call they
 * observe.
 */
#include "DrawingTestSupport.h"
#include "RecordingCanvas.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelScaledView.h"
#include "drawing/KelTransform.h"
#include "drawing/KelUserCoordinates.h"
#include "drawing/KelView.h"
#include "drawing/KelViewManager.h"
#include "drawing/KelViewSettings.h"
#include "drawing/KelViewVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace arc_test_KelViewTest {
namespace {

namespace {

// The extents go to the canvas, not to the view, which reads its device size from there.
std::unique_ptr<TklScaledView> ScaledView(double ox, double oy, double scale, TklDeviceRectRec extents) {
  return std::make_unique<TklScaledView>(P(ox, oy, 0), std::make_unique<RecordingCanvas>(extents), scale);
}

class SignalCounter : public TklEventObject {
 public:
  void Count(TklEventObject*, TklSIGArgs*) { ++Calls; }
  int Calls = 0;
};

// This dereferences the canvas, so it must not be used on a view without one or with another
// canvas type.
RecordingCanvas& CanvasOf(TklView& view) { return static_cast<RecordingCanvas&>(*view.Canvas()); }

// The model point that lies under a device point of the view.
TqmPointRec ModelUnder(const TklView& view, double x, double y) {
  TqmPointRec p;
  view.DeviceToModel(p, x, y);
  return p;
}

TEST(View, BaseViewProjectsWithoutChange) {
  TklView view;
  const Tqm2DPointRec d = view.ProjectPoint(P(3, 4, 5));
  EXPECT_EQ(d.X, 3);
  EXPECT_EQ(d.Y, 4);
  ExpectNear(view.ProjectPointDepth(P(3, 4, 5)), 3, 4, 0);
  // With no canvas to ask, the view reports a unit rectangle.
  EXPECT_EQ(view.GetDeviceExtents(), (TklDeviceRectRec{0, 0, 1, 1}));
  ExpectNear(view.GetViewDirection(), 0, 0, -1);
  EXPECT_EQ(view.UserCoordinates(), nullptr);
  EXPECT_EQ(view.UCSFlag(), 0);
  EXPECT_EQ(view.UCSValue(), nullptr);
  EXPECT_EQ(view.ProjectToPlane(P(1, 1, 1)), nullptr);
}

TEST(View, WithoutACanvasDrawsNothingAndAnswersDefaults) {
  TklView view;
  view.DrawLine(P(0, 0, 0), P(1, 1, 1));
  // There is no canvas to store the colour, so the red is dropped and PenColor answers white
  // below.
  view.SetPenColor(ColorRed);
  EXPECT_EQ(view.PenMode(), TklPenMode::Copy);
  EXPECT_EQ(view.PenColor(), ColorWhite);
  EXPECT_EQ(view.PenWidth(), 0);
  EXPECT_EQ(view.FontColor(), ColorBlack);
  EXPECT_EQ(view.Font(), nullptr);
}

TEST(View, ScaledViewProjectsAndUnprojects) {
  auto view = ScaledView(100, 50, 2, {0, 0, 800, 600});
  const Tqm2DPointRec d = view->ProjectPoint(P(3, 4, 5));
  EXPECT_EQ(d.X, 106);
  EXPECT_EQ(d.Y, 58);
  // Only x and y are scaled back, (106 - 100) / 2 = 3 and (58 - 50) / 2 = 4; the device z of 7
  // passes through as it is.
  ExpectNear(view->UnprojectPoint(P(106, 58, 7)), 3, 4, 7);
  TqmLineRec ray;
  view->GetPickRay(ray, 106, 58);
  ExpectNear(ray.Point, 3, 4, 0);
  // The pick ray starts at z = 0 and its end point lies one unit along the viewing direction.
  ExpectNear(ray.EndPoint(), 3, 4, -1);
}

TEST(View, ProjectionFollowsTheViewDirection) {
  // A view with its own matrix, as the 3D view keeps one.
  class TurnedView : public TklScaledView {
   public:
    void GetViewMatrix(TqmMatrixRec& m) const override { m = matrix_; }
    void SetViewMatrix(const TqmMatrixRec& m) override { matrix_ = m; }

   private:
    TqmMatrixRec matrix_ = IdentityMatrix;
  } view;
  // The identity matrix that the view starts with does not count as one of the standard
  // directions, hence -1.
  EXPECT_EQ(view.ViewDirectionIndex(), -1);
  const int xy = TklViewManager::Global().StandardViewIndex(TklStandardView::XY);
  view.SetViewDirection(xy);
  EXPECT_EQ(view.ViewDirectionIndex(), xy);
  // The "XY" view looks down the model's z axis.
  ExpectNear(view.GetViewDirection(), 0, 0, 1);
  const TqmPointRec back = view.UnprojectPoint(view.ProjectPointDepth(P(3, 4, 0)));
  ExpectNear(back, 3, 4, 0);
  EXPECT_THROW(view.SetViewDirection(TklViewManager::Global().Count()), EklInvalidViewException);
}

TEST(View, ZoomAtGrowsAboutTheGivenPoint) {
  auto view = ScaledView(0, 0, 1, {0, 0, 800, 600});
  SignalCounter scaleSignals;
  view->ConnectHandler(&scaleSignals, TklSignalKey(view.get(), TKL_OPERATION(TklView, SignalScaleChanged)),
                       TklHandler(&scaleSignals, TKL_OPERATION(SignalCounter, Count)));
  // A negative step shrinks: -2 takes the scale from 1 to 1/2 and raises a single signal.
  view->ZoomAt(view->GetDeviceExtents(), 400, 300, -2);
  EXPECT_EQ(view->Scale(), 0.5);
  EXPECT_EQ(scaleSignals.Calls, 1);
  const TqmPointRec before = view->GetOrigin();
  // A step of zero, or one as tiny as 1e-10, is ignored altogether: the scale and origin stay and
  // no signal is sent.
  view->ZoomAt(view->GetDeviceExtents(), 10, 10, 0);
  view->ZoomAt(view->GetDeviceExtents(), 10, 10, 1e-10);
  EXPECT_EQ(view->Scale(), 0.5);
  EXPECT_TRUE(view->GetOrigin().SameAs(before));
  EXPECT_EQ(scaleSignals.Calls, 1);
}

TEST(View, ChangedFiresEveryTime) {
  TklScaledView view;
  SignalCounter changes;
  view.ConnectHandler(&changes, TklSignalKey(&view, TKL_OPERATION(TklEventObject, SignalChanged)),
                      TklHandler(&changes, TKL_OPERATION(SignalCounter, Count)));
  view.Changed();
  view.Changed();
  EXPECT_EQ(changes.Calls, 2);
}

TEST(View, ZoomAtPointKeepsThePointStill) {
  auto view = ScaledView(30, 20, 1.5, {0, 0, 800, 600});
  const TqmPointRec under = ModelUnder(*view, 200, 100);
  // The factor divides the scale, 1.5 / 0.5 = 3. The model point under x = 200 is (200 - 30) /
  // 1.5, about 113.33, so the origin has to move to 200 - 3 x 113.33 = -140 to keep it in place.
  view->ZoomAtPoint(200, 100, 0.5);
  EXPECT_NEAR(view->Scale(), 3, 1e-12);
  const Tqm2DPointRec d = view->ProjectPoint(under);
  EXPECT_NEAR(d.X, 200, 1e-9);
  EXPECT_NEAR(d.Y, 100, 1e-9);
  view->ZoomAtPoint(5, 5, 0);  // ignored
  EXPECT_NEAR(view->Scale(), 3, 1e-12);
}

TEST(View, ZoomWindowOfZeroWidthUsesTheHeight) {
  auto view = ScaledView(0, 0, 1, {0, 0, 800, 600});
  view->ZoomWindow({0, 0, 800, 600}, {100, 100, 100, 400});
  EXPECT_NEAR(view->Scale(), 1, 1e-12);  // min(1, 2) for the zero width
  // The two ratios are 800 / 200 = 4 and 600 / 300 = 2. The smaller one wins, so the whole window
  // fits.
  view->ZoomWindow({0, 0, 800, 600}, {0, 0, 200, 300});
  EXPECT_NEAR(view->Scale(), 2, 1e-12);
  // A window with neither width nor height leaves the scale as it was.
  view->ZoomWindow({0, 0, 800, 600}, {5, 5, 5, 5});
  EXPECT_NEAR(view->Scale(), 2, 1e-12);
}

TEST(View, ZoomHomeFitsTheDefaultBox) {
  auto view = ScaledView(0, 0, 1, {0, 0, 800, 600});
  view->ZoomHome();
  // The default box is 1000 x 1400. Its height is the tighter fit, 600 / 1820 or about 0.33
  // against 800 / 1300 for the width, with a margin of 30 percent included.
  EXPECT_NEAR(view->Scale(), 600 / (1400 * 1.3), 1e-12);
  ExpectNear(view->GetTarget(), 500, 700, 250);
  ExpectNear(view->ZoomBoxMax(), 1000, 1400, 500);
  // The box's centre is in the middle of the device.
  const Tqm2DPointRec centre = view->ProjectPoint(P(500, 700, 0));
  EXPECT_NEAR(centre.X, 400, 1e-9);
  EXPECT_NEAR(centre.Y, 300, 1e-9);
}

TEST(View, ZoomByAndPan) {
  auto view = ScaledView(0, 0, 1, {0, 0, 800, 600});
  const TqmPointRec middle = ModelUnder(*view, 400, 300);
  view->ZoomBy(2);
  EXPECT_NEAR(view->Scale(), 2, 1e-12);
  const Tqm2DPointRec d = view->ProjectPoint(middle);
  EXPECT_NEAR(d.X, 400, 1e-9);
  EXPECT_NEAR(d.Y, 300, 1e-9);
  const TqmPointRec origin = view->GetOrigin();
  // The fractions are of the device size: 0.1 x 800 = 80 and -0.5 x 600 = -300.
  view->PanByFraction(0.1, -0.5);
  ExpectNear(view->GetOrigin(), origin.X + 80, origin.Y - 300, origin.Z);
  // The shift is added in device units, while its z part of 3 is dropped.
  view->ShiftOrigin(V(1, 2, 3));
  ExpectNear(view->GetOrigin(), origin.X + 81, origin.Y - 298, origin.Z);
}

TEST(View, ArcBall) {
  auto view = ScaledView(0, 0, 1, {0, 0, 800, 600});
  TqmMatrixRec rotation;
  view->ArcBallRotate({120, 80}, {120, 80}, IdentityMatrix, rotation);
  EXPECT_TRUE(rotation.EqualsExactly(IdentityMatrix));
  // Centre of the ball: straight out of the device; on the rim: flat.
  ExpectNear(view->ArcBallPoint({400, 300}, IdentityMatrix), 0, 0, 300);
  // The ball's radius is 300, half the shorter side. This point lies 400 from the centre, so it is
  // outside the ball and gets z = 0, without being pulled back to the rim.
  ExpectNear(view->ArcBallPoint({800, 300}, IdentityMatrix), 400, 0, 0);
  // A drag to the right turns about the device's y axis, through the target.
  view->SetTarget(P(10, 0, 0));
  // An x offset of 300 x sin(0.1) meets the ball 0.1 radians away from its front point. The
  // resulting turn is that angle times ArcBallFactor. The target was set first because the
  // rotation has to leave it fixed.
  view->ArcBallRotate({400, 300}, {400 + 300 * std::sin(0.1), 300}, IdentityMatrix, rotation);
  ExpectNear(rotation.TransformPoint(P(10, 0, 0)), 10, 0, 0);
  const TqmVectorRec turned = rotation.TransformVector(V(0, 0, 1));
  EXPECT_NEAR(turned.Y, 0, 1e-9);
  EXPECT_NEAR(std::acos(turned.Z), 0.1 * TklViewSettings::ArcBallFactor(), 1e-9);
}

TEST(View, DrawingProjectsOntoTheCanvas) {
  auto view = ScaledView(10, 20, 2, {0, 0, 800, 600});
  TklPolygon polyline;
  for (const auto& p : {P(0, 0, 0), P(1, 0, 0), P(1, 1, 0)}) polyline.AddPoint(p);
  view->DrawPolyline(polyline);
  // This is a reference to the canvas's own list, so clear() below really empties the record
  // between the steps.
  auto& calls = CanvasOf(*view).Calls;
  ASSERT_EQ(calls.size(), 3u);  // A-B and B-C only
  EXPECT_EQ(calls[0].Kind, "move");
  EXPECT_EQ(calls[2].Kind, "line");
  EXPECT_EQ(calls[2].X, 12);
  EXPECT_EQ(calls[2].Y, 22);
  calls.clear();
  view->DrawPolyline(TklPolygon());
  EXPECT_TRUE(calls.empty());

  view->DrawText("A", P(1, 1, 0), 3, -4, 0, 0, 0);
  ASSERT_EQ(calls.size(), 1u);
  // The offsets are added after scaling, in device units: 10 + 2 x 1 + 3 = 15 and 20 + 2 x 1 - 4 =
  // 18.
  EXPECT_EQ(calls[0].X, 15);
  EXPECT_EQ(calls[0].Y, 18);
  calls.clear();
  // The first two distances are added to the device point (10, 20) and give the corner (11, 22);
  // the last two are subtracted and give the opposite corner (7, 16).
  view->DrawPointBox(P(0, 0, 0), 1, 2, 3, 4);
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].X, 11);
  EXPECT_EQ(calls[0].Y, 22);
  EXPECT_EQ(calls[2].X, 7);
  EXPECT_EQ(calls[2].Y, 16);
  view->DrawPolygon(polyline);
  EXPECT_EQ(CanvasOf(*view).Polygons, std::vector<int>{3});
}

TEST(View, CanvasIsOwnedUntilDetached) {
  TklView view(std::make_unique<RecordingCanvas>());
  // SetCanvas returns the previous canvas along with its ownership, so the caller decides how long
  // it lives.
  auto detached = view.SetCanvas(nullptr);
  EXPECT_NE(detached, nullptr);
  EXPECT_EQ(view.Canvas(), nullptr);
}

TEST(View, CloneCopiesScaleOriginAndUserCoordinates) {
  auto view = ScaledView(100, 50, 2, {0, 0, 800, 600});
  // This gives the view a scale, origin and target that differ from the defaults. Without it, the
  // zero target of the clone would prove nothing.
  view->ZoomHome();
  view->SetUCSFlag(2);
  view->SetUCSOrigin(P(5, 6, 7));
  auto clone = view->Clone();
  // Clone returns a base pointer; the cast checks that the copy is still a scaled view.
  auto* scaled = dynamic_cast<TklScaledView*>(clone.get());
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->Scale(), view->Scale());
  EXPECT_TRUE(scaled->GetOrigin().SameAs(view->GetOrigin()));
  EXPECT_EQ(scaled->UCSFlag(), 2);
  ExpectNear(scaled->GetUCSOrigin(), 5, 6, 7);
  EXPECT_EQ(scaled->Canvas(), nullptr);
  ExpectNear(scaled->GetTarget(), 0, 0, 0);  // the target is not copied
}

TEST(View, UserCoordinateConversions) {
  TklScaledView view;
  view.SetUCSMatrix(TqmMatrixRec().MakeTranslationXYZ(1, 2, 3));
  ExpectNear(view.UCSToModel(P(1, 1, 1)), 2, 3, 4);
  ExpectNear(view.ModelToUCS(P(2, 3, 4)), 1, 1, 1);
  ExpectNear(view.GetUCSOrigin(), 1, 2, 3);
  // Setting the frame matrix switches the flag to Custom without a call to SetUCSFlag.
  view.SetUCSFrameMatrix(TqmMatrixRec().MakeTranslationXYZ(0, 0, 9));
  EXPECT_EQ(view.UCSFlag(), TklUserCoordinates::Custom);
  TqmMatrixRec frame;
  view.GetUCSFrameMatrix(frame);
  EXPECT_EQ(frame.M[3][2], 9);
}

TEST(ViewVector, ReadsTheViewDirection) {
  TklScaledView view;
  TqmViewVector direction(0, [&] { return &view; });
  ExpectNear(direction.GetValue(), 0, 0, -1);
  // An index of 1 yields the zero vector even with a view present, and so does a source that
  // returns no view.
  ExpectNear(TqmViewVector(1, [&] { return &view; }).GetValue(), 0, 0, 0);
  ExpectNear(TqmViewVector(0, [] { return nullptr; }).GetValue(), 0, 0, 0);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelViewTest

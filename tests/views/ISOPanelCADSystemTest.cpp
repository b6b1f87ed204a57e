/*
 * Drives an ISO CAD system on a small form with made-up mouse presses, moves and releases, then
 * checks the running activity, the installed action set, the view matrix and what is drawn.
 * ISOSystemTest is the shared fixture, and UCSLocateTest adds a solid whose face receives a
 * dropped icon grip. Tests set the manipulator mode or the current grip before the press, because
 * the press picks the activity from them. The icon, snap and grip-select tests run their objects
 * directly, without the fixture. Beeps are counted through a global hook that the fixture installs
 * and removes.
 */
#include "ViewsTestSupport.h"

#include "drawing/FaceTestSupport.h"
#include "drawing/KelDimensionGripsManager.h"
#include "drawing/KelFacePolygonEntity.h"
#include "drawing/KelNodeEntity.h"
#include "drawing/KelScaledView.h"
#include "engine/SettingScope.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelUtility.h"
#include "platform/KelPlatformCursors.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformScreen.h"
#include "platform/KelPlatformTimer.h"
#include "views/KelISOPanelCADSystem.h"
#include "views/KelIconManager.h"
#include "views/KelPaintBoxCanvas.h"
#include "views/KelSelectEntityAction.h"
#include "views/KelUCSLocateAction.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Lives longer than a single test, so the fixture's constructor sets it back to 0; a beep left
// over from an earlier test would otherwise satisfy a later check for at least one.
int isoBeeps = 0;
void CountISOBeep() { ++isoBeeps; }

constexpr TklMouseButton kLeft = TklMouseButton::Left;
constexpr TklMouseButton kMiddle = TklMouseButton::Middle;

// Compares all sixteen elements with an absolute tolerance of 1e-9, which leaves room for the
// rounding of chained products such as those of the spin test.
bool SameMatrix(const TqmMatrixRec& a, const TqmMatrixRec& b) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(a.M[i][j] - b.M[i][j]) > 1e-9) return false;
  return true;
}

bool SameVector(const TqmVectorRec& a, const TqmVectorRec& b) {
  return std::fabs(a.X - b.X) < 1e-9 && std::fabs(a.Y - b.Y) < 1e-9 && std::fabs(a.Z - b.Z) < 1e-9;
}

TqmVectorRec Axis(double x, double y, double z) { return TqmVectorRec().Make(x, y, z); }

bool SamePoint(const TqmPointRec& a, const TqmPointRec& b) {
  return std::fabs(a.X - b.X) < 1e-9 && std::fabs(a.Y - b.Y) < 1e-9 && std::fabs(a.Z - b.Z) < 1e-9;
}

// The grip of the recorded icon grips with the code.
TklEntity* GripOfCode(TklEntities* grips, int code) {
  for (int i = 0; i < grips->Count(); ++i)
    if (TklCADIcon::GripCode(grips->Items(i)) == code) return grips->Items(i);
  // With no grips recorded, as when the view icon is switched off, the loop finds nothing and the
  // caller gets null.
  return nullptr;
}

// Keeps every point a polyline is drawn through.
class PointStream : public TklCADStream {
 public:
  // Polyline points go into one list with no mark where a new polyline starts, so a test has to
  // know how many points each one has. Whole lines are kept apart and can be counted on their own.
  void MoveTo(const TqmPointRec& p) override { Points.push_back(p); }
  void LineTo(const TqmPointRec& p) override { Points.push_back(p); }
  void DrawLine(const TqmPointRec& a, const TqmPointRec& b) override { Lines.push_back({a, b}); }
  std::vector<TqmPointRec> Points;
  std::vector<std::pair<TqmPointRec, TqmPointRec>> Lines;
};

}  // namespace

// An ISO system on a form, its panel 200 x 100, its 3D view unturned with
// scale 1 and origin (0, 0), so that device and model x, y agree.
class ISOSystemTest : public ::testing::Test {
 protected:
  ISOSystemTest() {
    system_ = std::make_unique<TklISOPanelCADSystem>(&form_);
    system_->Panel()->SetParent(&form_);
    system_->Panel()->Widget()->resize(200, 100);
    // The paint box has a widget of its own, so its size is set beside that of the panel.
    if (TklPaintBox* box = system_->PaintBoxCanvas()->PaintBox()) box->Widget()->resize(200, 100);
    Tkl3DView* view = system_->View3D();
    view->StoreViewMatrix(TqmMatrixRec().SetIdentity());
    view->SetOrigin(ViewPoint(0, 0));
    TklUtility::SetBeepHook(&CountISOBeep);
    isoBeeps = 0;
  }
  ~ISOSystemTest() override {
    // The hook is global and is cleared so that no later test reaches this counter. The system is
    // then destroyed while form_, which it was built on, still exists.
    TklUtility::SetBeepHook(nullptr);
    system_.reset();
  }

  TklISOPanelCADSystem& System() { return *system_; }
  TklViewManipulator& Manipulator() { return *system_->GetViewManipulator(); }
  TqmMatrixRec ViewMatrix() {
    TqmMatrixRec matrix;
    system_->GetView()->GetViewMatrix(matrix);
    return matrix;
  }
  // Shows the icon grips and makes the grip of the code the current one.
  TklEntity* ActivateIconGrip(int code) {
    system_->ShowIconGrips(true);
    TklEntity* grip = GripOfCode(system_->GetIconManager()->GetGrips(), code);
    // A null grip is passed on too; the icon manager then has no current grip.
    system_->SetActiveGrip(grip);
    return grip;
  }

  TklPlatformForm form_{nullptr};
  std::unique_ptr<TklISOPanelCADSystem> system_;
};

TEST_F(ISOSystemTest, StartsNormalOnTheTurnedViewWithTheProngsIcon) {
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  EXPECT_EQ(System().GetView(), System().View3D());
  EXPECT_NE(dynamic_cast<TklProngsIcon*>(System().GetIcon()), nullptr);
  EXPECT_EQ(System().GetIconManager()->GetCADScale(), System().IconScale());
  // The flag switches between two views that the system holds side by side: 1 gives the flat view,
  // and 0 gives back the same 3D view object as before.
  System().SetSecondDisplayFlag(1);
  EXPECT_EQ(System().GetView(), System().FlatView());
  System().SetSecondDisplayFlag(0);
  EXPECT_EQ(System().GetView(), System().View3D());
  // The spin timer exists from the start with its interval set, but it stands still until a drag
  // asks for a spin.
  EXPECT_EQ(System().Rotate()->Timer()->Interval(), 100);
  EXPECT_FALSE(System().Rotate()->Timer()->Running());
}

TEST_F(ISOSystemTest, WithTheMiddleButtonAndThePanToolAMiddleDragPansWhileALeftClickPicks) {
  ASSERT_NE(TklISOPanelCADSystem::DefaultActivityButtonSetting(), nullptr);
  // With the value 2 the middle button runs the manipulator's tool, which leaves the left button
  // free for picking.
  IntegerSettingScope button("Default Activity Mouse Button", 2);
  Manipulator().SetMode(TklViewManipulator::kPan);
  System().PanelMouseDown(kMiddle, 0, 10, 10);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kPanning);
  EXPECT_TRUE(System().HoldsCapture());
  System().PanelMouseMove(0, 30, 15);
  // The origin follows the pointer one to one: the drag from (10, 10) to (30, 15) adds (20, 5) to
  // an origin that began at (0, 0).
  EXPECT_DOUBLE_EQ(System().GetView()->GetOrigin().X, 20);
  EXPECT_DOUBLE_EQ(System().GetView()->GetOrigin().Y, 5);
  System().PanelMouseUp(kMiddle, 0, 30, 15);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  EXPECT_FALSE(System().HoldsCapture());
  // A left click picks (nothing here, so it beeps) and starts no activity.
  System().PanelMouseDown(kLeft, 0, 50, 50);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  EXPECT_GE(isoBeeps, 1);
  System().PanelMouseUp(kLeft, 0, 50, 50);
  // Shift turns the pan tool into rotation.
  System().PanelMouseDown(kMiddle, ShiftShift, 10, 10);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kRotate);
  System().PanelMouseUp(kMiddle, ShiftShift, 10, 10);
  // Shift swaps the two tools in both directions, so the press that rotated in pan mode now pans
  // in rotate mode.
  Manipulator().SetMode(TklViewManipulator::kRotate);
  System().PanelMouseDown(kMiddle, ShiftShift, 10, 10);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kPanning);
  System().PanelMouseUp(kMiddle, ShiftShift, 10, 10);
}

TEST_F(ISOSystemTest, SettingTheNormalKindWhileNormalDoesNothing) {
  TklActionSet command;
  System().SetCommandAction(&command);
  System().SetActivityKind(TklCADActivity::kNormal);
  // No Finish saved the set and no Start put another in.
  EXPECT_EQ(System().Normal()->SavedAction(), nullptr);
  EXPECT_EQ(System().GetCommandAction(), &command);
  // Leaving the normal activity is what saves the installed set. The null seen above therefore
  // shows that setting the normal kind again did not leave it.
  System().SetActivityKind(TklCADActivity::kPanning);
  EXPECT_EQ(System().Normal()->SavedAction(), &command);
  System().SetActivityKind(TklCADActivity::kNormal);
  EXPECT_EQ(System().GetCommandAction(), &command);
  // The command set is a local of this test, so the system lets go of it before it is destroyed.
  System().SetCommandAction(nullptr);
}

TEST_F(ISOSystemTest, WithoutACommandSetTheOwnSetActsAloneAndNeverContainsItself) {
  TklActionSet* own = System().OwnActionSet();
  Manipulator().SetMode(TklViewManipulator::kRotate);
  System().PanelMouseDown(kLeft, 0, 10, 10);
  // With no command set installed, the own set itself is what gets saved during the rotation.
  // Restoring it must bring back the state without a command, not make the own set a member of
  // itself.
  EXPECT_EQ(System().Normal()->SavedAction(), own);
  System().PanelMouseUp(kLeft, 0, 10, 10);
  EXPECT_EQ(System().GetCommandAction(), nullptr);
  EXPECT_FALSE(own->ContainsAction(own));
  // Also through the UCS locate, which installs its own action meanwhile.
  Manipulator().SetMode(TklViewManipulator::kNone);
  // Code 16 is a coordinate grip. With the manipulator's tool off, a left press while it is
  // current starts the UCS locate.
  ActivateIconGrip(16);
  System().PanelMouseDown(kLeft, 0, 60, 40);
  EXPECT_EQ(System().GetCommandAction(), System().UCSLocate()->Action());
  System().PanelMouseUp(kLeft, 0, 60, 40);
  EXPECT_EQ(System().GetCommandAction(), nullptr);
  EXPECT_FALSE(own->ContainsAction(own));
  // Handing in the own set as the command set counts as having no command. Were it added to
  // itself, a walk down through nested members would never end.
  System().SetCommandAction(own);
  EXPECT_EQ(System().GetCommandAction(), nullptr);
  EXPECT_FALSE(own->ContainsAction(own));
}

TEST_F(ISOSystemTest, ALeftPressWithCtrlOnACoordinateGripStartsNoUCSLocate) {
  ActivateIconGrip(16);
  ASSERT_TRUE(System().GetIconManager()->CurrentGripIsCoords());
  System().PanelMouseDown(kLeft, ShiftCtrl, 60, 40);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  System().PanelMouseUp(kLeft, ShiftCtrl, 60, 40);
  // The grip is made current again so that the second press differs from the first only in the
  // missing Ctrl.
  ActivateIconGrip(16);
  System().PanelMouseDown(kLeft, 0, 60, 40);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kUCSLocate);
  EXPECT_EQ(System().ShownCursor(), CursorCross);
  System().PanelMouseUp(kLeft, 0, 60, 40);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
}

TEST_F(ISOSystemTest, LeavingThePanelHidesTheBandsAndReleasesTheCapture) {
  FiringCounter entered;
  FiringCounter left;
  entered.Listen(&System(), TklSignalKey(&System(), TKL_OPERATION(TklCADSystem, SignalMouseEntered)));
  left.Listen(&System(), TklSignalKey(&System(), TKL_OPERATION(TklCADSystem, SignalMouseLeft)));
  System().PanelMouseMove(0, 50, 50);
  // The capture is taken with no button down. It is what lets the panel still receive a move that
  // lies outside its edges, and so notice that the pointer has left.
  EXPECT_TRUE(System().HoldsCapture());
  EXPECT_FALSE(System().OwnActionSet()->IsHidden());
  EXPECT_EQ(entered.Count, 1);
  // An x of 250 is past the panel's width of 200, so this single move counts as leaving: the
  // capture is dropped, the bands are hidden and the signal fires once.
  System().PanelMouseMove(0, 250, 50);
  EXPECT_FALSE(System().HoldsCapture());
  EXPECT_TRUE(System().OwnActionSet()->IsHidden());
  EXPECT_EQ(left.Count, 1);
  System().PanelMouseMove(0, 40, 40);
  EXPECT_EQ(entered.Count, 2);
  EXPECT_TRUE(System().HoldsCapture());
}

TEST_F(ISOSystemTest, HiddenLinesAreOffWhileTurningAndRecomputedOnceAtTheEnd) {
  Manipulator().SetMode(TklViewManipulator::kRotate);
  FiringCounter turned;
  // Listens to the 3D view itself, so that the firings during the drag can be told from the one at
  // its end.
  turned.Listen(System().View3D(), TklSignalKey(System().View3D(), TKL_OPERATION(TklView, SignalViewMatrixChanged)));
  const TqmMatrixRec before = ViewMatrix();
  System().PanelMouseDown(kLeft, 0, 100, 50);
  EXPECT_EQ(System().ShownCursor(), CursorOrbit);
  // Our own drawing, not a shape of the platform.
  EXPECT_TRUE(TklPlatformCursors::IsRegistered(CursorOrbit));
  EXPECT_EQ(TklPlatformCursors::Cursor(CursorOrbit).shape(), Qt::BitmapCursor);
  // Already false after the press, before any move has turned the view.
  EXPECT_FALSE(System().HiddenLinesWanted());
  System().PanelMouseMove(0, 120, 50);
  System().PanelMouseMove(0, 140, 60);
  EXPECT_FALSE(SameMatrix(ViewMatrix(), before));
  // Both moves have changed the matrix, yet the signal is held back. Listeners that do costly work
  // on it, such as recomputing hidden lines, run once per drag and not once per move.
  EXPECT_EQ(turned.Count, 0);
  System().PanelMouseUp(kLeft, 0, 140, 60);
  EXPECT_EQ(turned.Count, 1);
  EXPECT_TRUE(System().HiddenLinesWanted());
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  EXPECT_FALSE(System().Rotate()->IsSpinning());
}

TEST_F(ISOSystemTest, ADragBegunWithCtrlSpinsByTheWholeDragsRotationOnEveryTickUntilTheNextPress) {
  Manipulator().SetMode(TklViewManipulator::kRotate);
  // Starting from a turned view makes the order of the matrix products count. From an unturned
  // one, the increment below would come out the same with its factors exchanged.
  System().View3D()->StoreViewMatrix(TqmMatrixRec().MakeRotationX(0.3));
  const TqmMatrixRec atPress = ViewMatrix();
  System().PanelMouseDown(kLeft, ShiftCtrl, 100, 50);
  // Two moves are made so that the spin step can be told from the last move alone: it has to cover
  // the way from x 100 to 130, not just from 110 to 130.
  System().PanelMouseMove(0, 110, 50);
  System().PanelMouseMove(0, 130, 55);
  // Released without Ctrl: the request was made as the drag began.
  System().PanelMouseUp(kLeft, 0, 130, 55);
  const TqmMatrixRec atRelease = ViewMatrix();
  // This is the rotation that, multiplied after the matrix at the press, gives the matrix at the
  // release. Each tick multiplies it on once more in the same order, so after three ticks the view
  // is the release matrix times the increment three times.
  const TqmMatrixRec increment = atPress.Inverse().Multiply(atRelease);
  ASSERT_TRUE(System().Rotate()->IsSpinning());
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kRotate);
  EXPECT_TRUE(SameMatrix(System().Rotate()->SpinIncrement(), increment));
  TklPlatformTimer* timer = System().Rotate()->Timer();
  EXPECT_TRUE(timer->Running());
  TqmMatrixRec expected = atRelease;
  for (int tick = 0; tick < 3; ++tick) {
    // The tick is called by hand, so the test neither waits for the interval nor needs an event
    // loop.
    timer->Tick();
    expected = expected.Multiply(increment);
    EXPECT_TRUE(SameMatrix(ViewMatrix(), expected)) << tick;
  }
  // A press that starts no rotation ends the spin where it is.
  Manipulator().SetMode(TklViewManipulator::kNone);
  System().PanelMouseDown(kLeft, 0, 10, 10);
  EXPECT_FALSE(timer->Running());
  EXPECT_FALSE(System().Rotate()->IsSpinning());
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  // A tick that arrives after the stop must leave the view alone, so the matrix is still that of
  // the third tick.
  timer->Tick();
  EXPECT_TRUE(SameMatrix(ViewMatrix(), expected));
}

TEST_F(ISOSystemTest, ForcingAnotherActivityWhileSpinningStopsTheTimer) {
  Manipulator().SetMode(TklViewManipulator::kRotate);
  System().PanelMouseDown(kLeft, ShiftCtrl, 100, 50);
  System().PanelMouseMove(ShiftCtrl, 120, 50);
  System().PanelMouseUp(kLeft, ShiftCtrl, 120, 50);
  ASSERT_TRUE(System().Rotate()->Timer()->Running());
  // After a Ctrl drag the rotate activity stays on past the release. A change of activity made in
  // code, with no press, must therefore stop the timer as well, or it would go on turning the view
  // under the next activity.
  System().SetActivityKind(TklCADActivity::kNormal);
  EXPECT_FALSE(System().Rotate()->Timer()->Running());
  EXPECT_FALSE(System().Rotate()->IsSpinning());
}

TEST_F(ISOSystemTest, TheFirstResizeOnlyRecordsLaterOnesKeepTheVisibleRegion) {
  Tkl3DView* view = System().View3D();
  // There is no earlier rectangle to compare with yet, so this call only stores the present one
  // and leaves scale and origin as they were.
  System().Resize();
  EXPECT_TRUE(System().FirstResizeDone());
  const TklDeviceRectRec first = System().ResizeRect();
  EXPECT_EQ(first, view->GetDeviceExtents());
  EXPECT_DOUBLE_EQ(view->Scale(), 1);
  EXPECT_DOUBLE_EQ(view->GetOrigin().X, 0);
  // The model point at the old centre lands on the new centre, scaled by
  // the smaller ratio.
  System().Panel()->Widget()->resize(400, 300);
  System().PaintBoxCanvas()->PaintBox()->Widget()->resize(400, 300);
  System().Resize();
  const TklDeviceRectRec second = System().ResizeRect();
  ASSERT_GT(second.Width(), first.Width());
  // For bare widget sizes of 200 x 100 and 400 x 300 the ratios would be 2 and 3, and the scale 2.
  // Taking the larger would push part of the old region out of sight.
  const double ratio = std::min(second.Width() / first.Width(), second.Height() / first.Height());
  EXPECT_DOUBLE_EQ(view->Scale(), ratio);
  // The old device centre can be used as a model point because the view was unturned with scale 1
  // and origin (0, 0) before the resize.
  const Tqm2DPointRec centre = view->ProjectPoint(ViewPoint((first.X1 + first.X2) / 2, (first.Y1 + first.Y2) / 2));
  EXPECT_NEAR(centre.X, second.Width() / 2, 1e-9);
  EXPECT_NEAR(centre.Y, second.Height() / 2, 1e-9);
}

TEST_F(ISOSystemTest, DeviceToModelMeetsTheCursorPlaneAndFailsForAParallelRay) {
  Tkl3DView* view = System().View3D();
  TqmPointRec point;
  EXPECT_TRUE(view->DeviceToModel(point, 30, 20));
  EXPECT_NEAR(point.X, 30, 1e-9);
  EXPECT_NEAR(point.Y, 20, 1e-9);
  EXPECT_NEAR(point.Z, 0, 1e-9);
  // Turned a quarter about X, the sight runs along the XY plane.
  view->StoreViewMatrix(TqmMatrixRec().MakeRotationX(std::acos(-1.0) / 2));
  // The ray never meets the plane in a single point, so callers must look at the return value
  // before they use the point.
  EXPECT_FALSE(view->DeviceToModel(point, 30, 20));
}

TEST_F(ISOSystemTest, SelectOptionsStartTheSelectModeUntilAPressOrTheirEnd) {
  // Held by a pointer so that the test can destroy the options while the system still knows them.
  auto options = std::make_unique<TklCADSelectOptions>(0x04, 2);
  System().Select()->SetSelectOptions(options.get());
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kSelect);
  EXPECT_EQ(System().GetCommandAction(), System().Select()->Action());
  EXPECT_EQ(System().ShownCursor(), CursorMultiDrag);
  System().PanelMouseDown(kLeft, 0, 10, 10);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  System().PanelMouseUp(kLeft, 0, 10, 10);
  // The press ended the select mode but did not remove the options. As they are still set,
  // updating the activation starts the mode again.
  System().Select()->UpdateActivation();
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kSelect);
  // Destroying the options ends the mode by itself, without a call to the system, and leaves no
  // command set behind.
  options.reset();
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  EXPECT_EQ(System().GetCommandAction(), nullptr);
}

TEST_F(ISOSystemTest, AClickOnTheIconShowsItsGripsAndTheNextClickHidesThem) {
  FiringCounter picked;
  picked.Listen(&System(), TklSignalKey(&System(), TKL_OPERATION(TklCADSystem, SignalIconPicked)));
  System().SetIncludeIcons(true);
  // The icon's X axis runs from the origin along device x.
  const double tip = System().GetIconManager()->IconScale();
  // Halfway along the axis, which is as long in the model as the icon scale. At view scale 1 that
  // is the same number of pixels, and the axis lies on device y 0.
  System().PanelMouseDown(kLeft, 0, static_cast<int>(tip / 2), 0);
  EXPECT_TRUE(System().IconGripsShown());
  EXPECT_EQ(picked.Count, 1);
  System().PanelMouseUp(kLeft, 0, static_cast<int>(tip / 2), 0);
  System().PanelMouseDown(kLeft, 0, 150, 90);
  EXPECT_FALSE(System().IconGripsShown());
  System().PanelMouseUp(kLeft, 0, 150, 90);
}

// A dimension whose grips edit it through a band action.
class GripDimension : public StrokeDimension {
 public:
  // Makes a new action for each call and gives it to the caller. Its type is what the test later
  // looks for in the installed command action.
  std::unique_ptr<TklEventObject> CreateGripAction(TklEntity*) override { return std::make_unique<LineBandAction>(); }
};

TEST_F(ISOSystemTest, APlainLeftPressOnTheActiveDimensionGripDragsItThroughItsGripAction) {
  GripDimension dimension;
  TklNodeGripEntity grip(ViewPoint(5, 5));
  System().SelectDimension(&dimension);
  System().GetDimensionGripsManager()->SetCurrentGrip(&grip);
  EXPECT_TRUE(System().DimensionGripsAllowed());
  // With Shift held this is not a plain press, so the grip stays where it is and the activity
  // remains normal.
  System().PanelMouseDown(kLeft, ShiftShift, 5, 5);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  System().PanelMouseUp(kLeft, ShiftShift, 5, 5);
  System().GetDimensionGripsManager()->SetCurrentGrip(&grip);
  System().PanelMouseDown(kLeft, 0, 5, 5);
  ASSERT_EQ(System().GetActivityKind(), TklCADActivity::kDimension);
  // While one grip is being dragged the dimension grips are not allowed; they are again once the
  // release has ended the activity.
  EXPECT_FALSE(System().DimensionGripsAllowed());
  EXPECT_NE(dynamic_cast<LineBandAction*>(System().GetCommandAction()), nullptr);
  System().PanelMouseMove(0, 8, 5);
  System().PanelMouseUp(kLeft, 0, 8, 5);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  EXPECT_TRUE(System().DimensionGripsAllowed());
  EXPECT_EQ(System().GetCommandAction(), nullptr);
  EXPECT_EQ(System().Dimension()->GripAction(), nullptr);
  // The dimension and its grip are locals, so the selection is cleared before they are destroyed.
  System().SelectDimension(nullptr);
}

// ---- Icons

TEST(ProngsIcon, TheBandIsTheNinePointsThroughTheIconMatrix) {
  TklProngsIcon icon;
  // Turned and moved in all three directions, so an icon that left out part of the matrix would
  // miss the expected points.
  const TqmMatrixRec matrix = TqmMatrixRec().MakeRotationZ(0.5).Multiply(TqmMatrixRec().MakeTranslationXYZ(3, -2, 7));
  PointStream stream;
  icon.DrawIcon(stream, matrix);
  const double band[9][2] = {{0, 0},           {1, 0},          {0.6875, 0.3125}, {0.6875, 0.25}, {0.25, 0.25},
                             {0.25, 0.6875}, {0.3125, 0.6875}, {0, 1},          {0, 0}};
  // Stops the test here if there are too few points, since the loop below reads the first nine by
  // index.
  ASSERT_GE(stream.Points.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const TqmPointRec expected = matrix.TransformPoint(ViewPoint(band[i][0], band[i][1]));
    EXPECT_NEAR(stream.Points[i].X, expected.X, 1e-12) << i;
    EXPECT_NEAR(stream.Points[i].Y, expected.Y, 1e-12) << i;
    EXPECT_NEAR(stream.Points[i].Z, expected.Z, 1e-12) << i;
  }
  // The Z arrow's seven points follow; then the Z axis and four letter lines.
  EXPECT_EQ(stream.Points.size(), 16u);
  EXPECT_EQ(stream.Lines.size(), 5u);
}

TEST(ProngsIcon, GripsComeInTheirCodesAndCoordinateGripsFrameAlongTheIconAxes) {
  TklProngsIcon icon;
  const TqmMatrixRec matrix = TqmMatrixRec().MakeRotationZ(0.5).Multiply(TqmMatrixRec().MakeTranslationXYZ(3, -2, 7));
  TklOwnedEntity<TklEntities> grips =
      TklEntity::RecordEntities([&](TklCADStream& stream) { icon.AddGripEntities(stream, matrix); });
  // The codes are listed in the order of recording, which is not ascending at the end: 28 comes
  // before 24 and 36 before 32. Indexes 0 to 3 are not coordinate grips; those from 4 on are.
  const int codes[] = {0, 4, 8, 12, 16, 20, 28, 24, 36, 32};
  ASSERT_EQ(grips->Count(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(TklCADIcon::GripCode(grips->Items(i)), codes[i]) << i;
    EXPECT_EQ(TklCoordsGripEntity::IsCoordinateGrip(grips->Items(i)), i >= 4) << i;
  }
  const TqmVectorRec iconX = matrix.TransformVector(Axis(1, 0, 0));
  const TqmVectorRec iconY = matrix.TransformVector(Axis(0, 1, 0));
  // Indexes 4 and 5 hold codes 16 and 20, as the loop above has checked.
  const TqmMatrixRec frame16 = static_cast<TklGripEntity*>(grips->Items(4))->GetTransform();
  const TqmMatrixRec frame20 = static_cast<TklGripEntity*>(grips->Items(5))->GetTransform();
  EXPECT_TRUE(SameVector(frame16.TransformVector(Axis(1, 0, 0)), iconX));
  EXPECT_TRUE(SameVector(frame16.TransformVector(Axis(0, 1, 0)), iconY));
  // Grip 20 spans the same plane as grip 16 with the two axes exchanged: its X runs along the
  // icon's Y and its Y along the icon's X.
  EXPECT_TRUE(SameVector(frame20.TransformVector(Axis(1, 0, 0)), iconY));
  EXPECT_TRUE(SameVector(frame20.TransformVector(Axis(0, 1, 0)), iconX));
  EXPECT_TRUE(SamePoint(frame16.TransformPoint(ViewPoint(0, 0)), matrix.TransformPoint(ViewPoint(0, 0))));
}

TEST_F(ISOSystemTest, ShowViewIconOffRemovesIconGripsAndPickTarget) {
  TklCADIconManager* icons = System().GetIconManager();
  EXPECT_GT(icons->GetDrawing()->Count(), 0);
  EXPECT_EQ(icons->GetGrips()->Count(), 10);
  ASSERT_NE(TklCADIcon::ShowViewIconSetting(), nullptr);
  BooleanSettingScope show("Show_View_Icon", false);
  // The icons are reset after each change of the setting, so that the lists read below are
  // recorded under the new value.
  System().ResetIcons();
  EXPECT_EQ(icons->GetDrawing()->Count(), 0);
  EXPECT_EQ(icons->GetGrips()->Count(), 0);
  EXPECT_EQ(icons->GetPickEntities()->Count(), 0);
  EXPECT_EQ(ActivateIconGrip(16), nullptr);
  EXPECT_EQ(icons->CurrentGrip(), nullptr);
  // The same press that would start a UCS locate with grip 16 current now finds no grip and starts
  // nothing.
  System().PanelMouseDown(kLeft, 0, 60, 40);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  System().PanelMouseUp(kLeft, 0, 60, 40);
  show.Set(true);
  System().ResetIcons();
  EXPECT_NE(ActivateIconGrip(16), nullptr);
  EXPECT_TRUE(icons->CurrentGripIsCoords());
}

TEST_F(ISOSystemTest, ZoomingReRecordsTheIconAtAFixedScreenFractionATurnDoesNot) {
  TklCADIconManager* icons = System().GetIconManager();
  Tkl3DView* view = System().View3D();
  // Called for its effect: asking for the drawing records the icon, and the scale read next
  // belongs to that recording.
  icons->GetDrawing();
  const double before = icons->IconScale();
  ASSERT_GT(before, 0);
  // A tenth of the desktop's larger side: on a desktop of 1920 x 1080 this is 192.
  EXPECT_DOUBLE_EQ(before, 0.1 * std::max(TklPlatformScreen::Width() / 1.0, TklPlatformScreen::Height() / 1.0));
  view->SetViewMatrix(TqmMatrixRec().MakeRotationY(0.2));
  EXPECT_TRUE(icons->IsRecorded());
  view->SetViewMatrix(TqmMatrixRec().SetIdentity());
  // A new scale makes the recorded size wrong on screen, so the recording is dropped; a turn does
  // not change the size and keeps it. In the example of 192, recording again at scale 4 gives 48,
  // and 48 times 4 is 192 once more.
  view->SetScale(4);
  EXPECT_FALSE(icons->IsRecorded());
  icons->GetDrawing();
  // A quarter of the model size at four times the scale: the same on screen.
  EXPECT_DOUBLE_EQ(icons->IconScale() * view->Scale(), before);
}

// The print-pages kind of icon: not pickable.
class FixedIcon : public TklCADIcon {
 public:
  bool IsPickable() const override { return false; }
};

TEST_F(ISOSystemTest, AnIconThatIsNotPickableRecordsAtScaleOne) {
  // An icon that cannot be picked is not fitted to the screen, so its scale is 1 whatever the
  // desktop's size.
  System().AddIcon(new FixedIcon);
  EXPECT_DOUBLE_EQ(System().GetIconManager()->IconScale(), 1.0);
  System().AddIcon(new TklProngsIcon);
  // A pickable one: the screen factor 0.1 of the desktop's larger side, a
  // model unit spanning one pixel at the view's first scale.
  EXPECT_DOUBLE_EQ(System().GetIconManager()->IconScale(),
                   0.1 * std::max(TklPlatformScreen::Width() / 1.0, TklPlatformScreen::Height() / 1.0));
}

TEST_F(ISOSystemTest, ANodeGripMoveSetsTheCurrentGripButAllowsNoUCSLocate) {
  TklEntity* node = ActivateIconGrip(4);
  TklCADIconManager* icons = System().GetIconManager();
  EXPECT_EQ(icons->CurrentGrip(), node);
  EXPECT_FALSE(icons->CurrentGripIsCoords());
  // This press starts a UCS locate when grip 16 is current. Here just the kind of grip differs:
  // one that is current but is no coordinate grip is not enough.
  System().PanelMouseDown(kLeft, 0, 60, 40);
  EXPECT_EQ(System().GetActivityKind(), TklCADActivity::kNormal);
  System().PanelMouseUp(kLeft, 0, 60, 40);
}

// ---- Snaps and highlights

TEST_F(ISOSystemTest, SelectOptionsOfThirdByteZeroRemoveTheSnapOtherValuesAddItOnce) {
  TklCADSelectOptions options(0x02, 0);
  System().SetSelectOptions(&options);
  TklAction* snap = System().GetSnapAction();
  EXPECT_FALSE(System().ContainsAction(snap));
  // Counts the entries that are this very action, because a test for mere membership would not
  // show that it had been added twice.
  const auto members = [this, snap] {
    int count = 0;
    for (int i = 0; i < System().OwnActionSet()->Count(); ++i) count += System().OwnActionSet()->GetAction(i) == snap;
    return count;
  };
  // The snap stays in the set from one round to the next, so a count of 1 in the later rounds
  // shows that it is not added again.
  for (std::uint8_t third : {8, 16, 2}) {
    options.SetThirdOption(third);
    EXPECT_EQ(members(), 1) << int(third);
  }
  options.SetThirdOption(0);
  EXPECT_EQ(members(), 0);
  // The options are a local, so the system gives them up before they are destroyed.
  System().SetSelectOptions(nullptr);
}

TEST(PrimitiveSnap, PointsAndLinesAcceptOnlyEntitiesWithAReferencePointAndAFrame) {
  TklOwnedEntity<TklEntities> group = TklEntities::Create();
  TklCADSelectOptions options(0, 0);
  // The action asks for the options through a function each time, so the later changes of mode
  // reach it without telling it.
  TklPrimitiveEntitySnapAction action(std::make_unique<TklContainedEntitySource>(), [&options] { return &options; });
  TklPrimitiveEntitySnapModifier* modifier = action.SnapModifier();
  TklLineEntity line(ViewPoint(0, 0), ViewPoint(1, 0));
  TklNodeEntity node(ViewPoint(2, 2));
  struct Case {
    std::uint8_t Kinds;
    bool Line, Node;
  };
  // Both bits together give the stricter filter, not the wider one: the node passes under 0x02
  // alone but is refused as soon as 0x04 is on.
  for (const Case& c : {Case{0x06, true, false}, Case{0x02, true, true}, Case{0x04, true, false}}) {
    options.SetMode(c.Kinds);
    TklObjectFilter* filter = modifier->BuildFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->Accepts(&line), c.Line) << int(c.Kinds);
    EXPECT_EQ(filter->Accepts(&node), c.Node) << int(c.Kinds);
    // Groups pass, so that the pick reaches their children.
    EXPECT_TRUE(filter->Accepts(group.get()));
  }
  // This bit alone gives no filter at all, so a caller has to check for null before asking it to
  // accept anything.
  options.SetMode(0x10);
  EXPECT_EQ(modifier->BuildFilter(), nullptr);
}

TEST(PrimitiveSnap, TheTrackedPointSnapsToTheReferencePointAndALineHighlightsAsALine) {
  TklCADSelectOptions options(0x04, 0);
  TklOwnedEntity<TklEntities> candidates = TklEntities::Create();
  auto* line = NewLine(0, 0, 10, 0);
  line->SetSelectable(true);
  candidates->Add(line);
  TklPrimitiveEntitySnapAction action(std::make_unique<TklContainedEntitySource>(candidates.get()),
                                      [&options] { return &options; });
  TklView view;
  TqmPointRec point = ViewPoint(4, 0);
  // The point (4, 0) lies on the line, but it is moved to the line's reference point and not left
  // at the nearest place.
  action.SnapModifier()->ModifyPoint(&view, point);
  ASSERT_EQ(action.SnapModifier()->SnappedEntity(), line);
  EXPECT_TRUE(SamePoint(point, line->GetReferencePoint()));
  // With faces and any entity also on, a line still shows as a line only.
  options.SetMode(0x04 | 0x08 | 0x10);
  // Tracking is what fills the highlight group; modifying the point above did just the snapping.
  action.PointTracked(&view, Tqm2DPointRec{4, 0}, point);
  EXPECT_EQ(action.SnapEntity(), line);
  ASSERT_EQ(action.HighlightGroup()->Count(), 1);
  EXPECT_EQ(action.HighlightGroup()->Items(0), action.HighlightLine());
  options.SetMode(0x04);
  // Far away nothing snaps and the point stays.
  TqmPointRec far = ViewPoint(50, 50);
  // A miss also clears the entity kept from the earlier snap, so no old target is left behind.
  action.SnapModifier()->ModifyPoint(&view, far);
  EXPECT_EQ(action.SnapModifier()->SnappedEntity(), nullptr);
  EXPECT_DOUBLE_EQ(far.X, 50);
}

TEST(GripSelect, EveryChangeOfTheGripUnderThePointerIsReportedAlsoToNone) {
  TklOwnedEntity<TklEntities> grips = TklEntities::Create();
  // A grip drawn as lines, so that the pick meets it.
  auto* grip = new TklCoordsGripEntity(ViewPoint(10, 10), ViewPoint(20, 10), ViewPoint(10, 14));
  grips->Add(grip);
  TklSelectGripAction action(std::make_unique<TklContainedEntitySource>(grips.get()));
  FiringCounter changes;
  changes.Listen(&action, TklSignalKey(&action, TKL_OPERATION(TklSelectGripAction, SignalGripChanged)));
  TklView view;
  action.PointTracked(&view, Tqm2DPointRec{10, 10}, ViewPoint(10, 10));
  EXPECT_EQ(changes.Count, 1);
  EXPECT_EQ(action.Highlighted(), grip);
  // Still on the same grip one unit further, so nothing is reported: the signal stands for a
  // change, not for each move.
  action.PointTracked(&view, Tqm2DPointRec{10, 11}, ViewPoint(10, 11));
  EXPECT_EQ(changes.Count, 1);
  // Leaving for empty space is a change as well, and listeners then find no highlighted grip.
  action.PointTracked(&view, Tqm2DPointRec{80, 80}, ViewPoint(80, 80));
  EXPECT_EQ(changes.Count, 2);
  EXPECT_EQ(action.Highlighted(), nullptr);
}

// ---- UCS locate

class UCSLocateTest : public ISOSystemTest {
 protected:
  // Builds a 10 x 10 x 10 box from a square and takes one of its faces. Which face it is does not
  // matter, because the tests compare the result with that face's own frame. The cast gives null
  // if the entry is of another type.
  UCSLocateTest() {
    model_ = MakeFaceXY({{0, 0}, {10, 0}, {10, 10}, {0, 10}})->Extrude(TqmVectorRec().Make(0, 0, 1), 10);
    TklFacePolygonEntity::CreateFaceEntities(model_.get(), *faces_);
    face_ = dynamic_cast<TklFacePolygonEntity*>(faces_->Items(3));
  }
  TqmMatrixRec UCS() {
    TqmMatrixRec matrix;
    System().GetUCSMatrix(matrix);
    return matrix;
  }
  // Drags the coordinate grip and drops it over the face as last touched.
  void DropOnFace(int code, bool leaveFirst) {
    // Plays the steps of a drag on the action itself, with no mouse events: reset, choose the
    // grip, touch the face, then apply.
    TklUCSLocateAction* action = System().UCSLocate()->Action();
    action->Reset();
    action->SetGrip(GripOfCode(System().GetIconManager()->GetGrips(), code));
    action->SelectEntity(face_);
    // Tells the action that the pointer is over nothing any more, while the face stays the one
    // touched last.
    if (leaveFirst) action->SelectAction()->HighlightChanged(nullptr);
    // Moving to the tracked point is asked for only when there is no face to take the frame from.
    // The flag has to be set before Apply, which acts on it.
    action->SetTranslateFlag(!action->IsOverFace());
    action->Apply();
  }

  std::unique_ptr<TklSurfaceModel> model_;
  // Declared after the model its entities are made from, and therefore destroyed before it.
  TklOwnedEntity<TklEntities> faces_ = TklEntities::Create();
  TklFacePolygonEntity* face_ = nullptr;
};

TEST_F(UCSLocateTest, TheXYGripOnAFacePutsTheUserXYPlaneOnTheFaceFrame) {
  ASSERT_NE(face_, nullptr);
  const TqmMatrixRec frame = face_->PositionFrame(TklFacePositionOptions());
  DropOnFace(16, false);
  EXPECT_TRUE(SameMatrix(UCS(), frame));
}

TEST_F(UCSLocateTest, TheZXGripOnAFacePutsTheUserZAxisAlongTheFaceFramesX) {
  const TqmMatrixRec frame = face_->PositionFrame(TklFacePositionOptions());
  DropOnFace(28, false);
  // The grip's first axis, Z, is laid on the frame's X, where grip 16 lays the user's X. The
  // origin goes to the frame's origin all the same.
  EXPECT_TRUE(SameVector(UCS().TransformVector(Axis(0, 0, 1)), frame.TransformVector(Axis(1, 0, 0))));
  EXPECT_TRUE(SamePoint(UCS().TransformPoint(ViewPoint(0, 0)), frame.TransformPoint(ViewPoint(0, 0))));
}

TEST_F(UCSLocateTest, AFaceTouchedAndLeftIsStillUsedByTheDrop) {
  const TqmMatrixRec frame = face_->PositionFrame(TklFacePositionOptions());
  DropOnFace(16, true);
  EXPECT_TRUE(SameMatrix(UCS(), frame));
}

TEST_F(UCSLocateTest, OverEmptySpaceTheWorldAxesMoveToTheTrackedPointOnTheCursorPlane) {
  ActivateIconGrip(16);
  System().PanelMouseDown(kLeft, 0, 0, 0);
  ASSERT_EQ(System().GetActivityKind(), TklCADActivity::kUCSLocate);
  System().PanelMouseMove(0, 60, 40);
  System().PanelMouseUp(kLeft, 0, 60, 40);
  // In an unturned view at scale 1, device (60, 40) is the model point (60, 40, 0). The axes keep
  // their directions, so the result is a translation and nothing else.
  EXPECT_TRUE(SameMatrix(UCS(), TqmMatrixRec().MakeTranslationXYZ(60, 40, 0)));
  // The icon is recorded afresh at the new origin.
  EXPECT_FALSE(System().GetIconManager()->IsRecorded());
}

TEST(IconLayer, TheIconDrawsInState8AndItsShownGripsInState9) {
  TklPlatformForm form(nullptr);
  TklScaledView view(ViewPoint(0, 0), std::make_unique<StrokeCanvas>(), 1.0);
  std::unique_ptr<TklDrawColorPacket> colors = StateNumberPacket();
  TklPanelCADSystem system(&form);
  system.Panel()->SetParent(&form);
  system.SetView(&view);
  system.SetColorPacket(colors.get());
  // The view has taken over the canvas, so the test gets it back through the view to read the
  // recorded strokes.
  auto& canvas = *static_cast<StrokeCanvas*>(view.Canvas());
  system.Paint();
  EXPECT_TRUE(canvas.Strokes.empty());
  system.AddIcon(new TklProngsIcon);
  system.Paint();
  EXPECT_EQ(canvas.StateRuns(), std::vector<int>{8});
  system.ShowIconGrips(true);
  // The canvas keeps the strokes of earlier paints, so it is emptied to see those of the next one
  // alone.
  canvas.Strokes.clear();
  system.Paint();
  EXPECT_EQ(canvas.StateRuns(), (std::vector<int>{8, 9}));
  canvas.Strokes.clear();
  // Turning the icons off hides their grips too, although the grips are still set to be shown.
  system.SetShowIcons(false);
  system.Paint();
  EXPECT_TRUE(canvas.Strokes.empty());
  // The view is a local of this test, so the system is detached from it before either is
  // destroyed.
  system.SetView(nullptr);
}

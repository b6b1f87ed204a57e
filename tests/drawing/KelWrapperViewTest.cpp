/*
 * Checks views that wrap another view and forward to it, through a plain pointer that leaves
 * ownership with the test. Drawing and projection end up at the inner view, and the extents
 * wrapper also keeps a device box of the lines drawn through it.
 */
#include "DrawingTestSupport.h"
#include "RecordingCanvas.h"
#include "drawing/KelPolygon.h"
#include "drawing/KelScaledView.h"
#include "drawing/KelWrapperView.h"

#include <gtest/gtest.h>

#include <memory>

namespace arc_test_KelWrapperViewTest {
namespace {

namespace {

std::unique_ptr<TklScaledView> ScaledView() {
  return std::make_unique<TklScaledView>(P(100, 100, 0), std::make_unique<RecordingCanvas>(), 2.0);
}

TEST(ExtentsWrapperView, RecordsTheDeviceBoxOfALine) {
  auto inner = ScaledView();
  TklExtentsWrapperView wrapper(inner.get());
  EXPECT_FALSE(wrapper.Box().Valid);
  wrapper.DrawLine(P(0, 0, 0), P(10, 0, 0));
  ASSERT_TRUE(wrapper.Box().Valid);
  ExpectNear(wrapper.Box().Min, 100, 100, 0);
  ExpectNear(wrapper.Box().Max, 120, 100, 0);
  // The drawing landed on the inner view's canvas.
  auto* canvas = static_cast<RecordingCanvas*>(inner->Canvas());
  ASSERT_EQ(canvas->Calls.size(), 2u);
  EXPECT_EQ(wrapper.Canvas(), inner->Canvas());
}

TEST(ExtentsWrapperView, APolylineLeavesTheBoxEmpty) {
  auto inner = ScaledView();
  TklExtentsWrapperView wrapper(inner.get());
  TklPolygon polygon;
  polygon.AddPoint(P(0, 0, 0));
  polygon.AddPoint(P(5, 5, 0));
  // Unlike DrawLine, a polyline does not grow the box.
  wrapper.DrawPolyline(polygon);
  EXPECT_FALSE(wrapper.Box().Valid);
}

TEST(WrapperView, PassesTheProjectionOnButNotTheTarget) {
  auto inner = ScaledView();
  inner->SetTarget(P(5, 5, 5));
  TklWrapperView wrapper(inner.get());
  ExpectNear(wrapper.GetTarget(), 0, 0, 0);
  EXPECT_DOUBLE_EQ(wrapper.Scale(), 2.0);
  // The scale is written through to the inner view, so the projection below gives 100 + 3 x 1 =
  // 103.
  wrapper.SetScale(3.0);
  EXPECT_DOUBLE_EQ(inner->Scale(), 3.0);
  const Tqm2DPointRec device = wrapper.ProjectPoint(P(1, 0, 0));
  EXPECT_DOUBLE_EQ(device.X, 103);
  EXPECT_EQ(wrapper.UserCoordinates(), nullptr);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KelWrapperViewTest

/*
 * Draws the fields of a dialog into a stream that records instead of drawing, and checks the
 * dimensions they write for small designs laid out from the origin along x. Each test builds its
 * design first, then asks one of two helpers for a field by name, in the group of a single part or
 * of a pair. The helper makes its dialog and its stream anew and returns a copy of the recorded
 * calls, so a result holds the output of one field and outlives both.
 */
#include "DialogTestDesigns.h"
#include "drawing/KelCADStream.h"
#include "engine/KestDuct.h"
#include "foundation/KelDistance.h"
#include "foundation/KelEulerTransform.h"
#include "foundation/KelMath.h"
#include "shapes/KelDialogDrawFields.h"
#include "shapes/KelDialogKinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Records every dimension written to it.
class DimensionSpyStream : public TklCADStream {
 public:
  // One record for four kinds of call, told apart by Kind. A and B are the end points of a line;
  // for an angle, A is the centre and B holds start angle, end angle and radius, not a point.
  // Floats and labels leave both at zero, and a label puts its content in Text.
  struct Call {
    std::string Kind;
    std::string Label;
    TqmXYZArray A{};
    TqmXYZArray B{};
    double Value = 0;
    std::string Text;
  };

  TklDimensionEntity* AddLineDimension(const std::string& name, const TqmPointRec& first, const TqmPointRec& second,
                                       std::uint8_t, double value, const TklUnit*, const TklMeasurement*) override {
    Call call{"line", name, {}, {}, value, {}};
    first.ToArray(call.A);
    second.ToArray(call.B);
    Calls.push_back(call);
    // No entity is made, so a field drawn here must do without the one it would get back.
    return nullptr;
  }
  TklDimensionEntity* AddArcDimensionFromCentreNormalAngles(const std::string& name, const TqmPointRec& centre,
                                                            const TqmVectorRec&, double, double startAngle,
                                                            double endAngle, double radius, std::uint8_t,
                                                            double value) override {
    Call call{"angle", name, {}, {startAngle, endAngle, radius}, value, {}};
    centre.ToArray(call.A);
    Calls.push_back(call);
    return nullptr;
  }
  TklDimensionEntity* AddFloatDimension(const std::string& name, const TklUnit*, double value,
                                        const TklMeasurement*) override {
    Calls.push_back({"float", name, {}, {}, value, {}});
    return nullptr;
  }
  TklDimensionEntity* AddLabelDimension(const std::string& name, const std::string& text) override {
    Calls.push_back({"label", name, {}, {}, 0, text});
    return nullptr;
  }

  std::vector<Call> Calls;
};

// What a field of the kind records on part i (element) or the pair (a, b).
std::vector<DimensionSpyStream::Call> ElementDimension(Ductsetyp& design, int i, const std::string& name) {
  DialogType definition(&design);
  DialogGroup* group = DialogGroupOf(definition, TklDialogGroupKind::Element, i);
  DialogField* field = group->AddFieldByName(name);
  // A name the group does not take fails here, so it cannot pass for a field that draws nothing.
  EXPECT_NE(field, nullptr) << name;
  DimensionSpyStream spy;
  if (field) field->DrawDimension(spy);
  return spy.Calls;
}

// An unknown name gives an empty list here without a failure of its own, so callers that read a
// dimension assert the count first.
std::vector<DimensionSpyStream::Call> RelativeDimension(Ductsetyp& design, int a, int b, const std::string& name) {
  DialogType definition(&design);
  DialogField* field = DialogGroupOf(definition, TklDialogGroupKind::Relative, a, b)->AddFieldByName(name);
  DimensionSpyStream spy;
  if (field) field->DrawDimension(spy);
  return spy.Calls;
}

TEST(DialogDimensions, ARoundDiameterLiesAcrossTheMiddleAtZeroAndAHalfTurn) {
  for (const double seam : {0.0, 0.6}) {
    Ductsetyp design;
    AddDialogPart(design, {0, 0, 0}, {500, 0, 0}, 100, 100)->GetConduit().SetAngleOffset(seam);
    const auto calls = ElementDimension(design, 1, "Diameter");
    // Stops the test before calls[0] would index an empty list.
    ASSERT_EQ(calls.size(), 1u);
    const auto& line = calls[0];
    EXPECT_EQ(line.Kind, "line");
    EXPECT_EQ(line.Label, "Diameter");
    EXPECT_NEAR(line.Value, 100, 1e-9);
    const TqmXYZArray middle{250, 0, 0};
    // Half the diameter of 100 on either side of x = 250, the middle of the 500 long axis.
    EXPECT_NEAR(DistanceXYZ(line.A, middle), 50, 1e-9);
    EXPECT_NEAR(DistanceXYZ(line.B, middle), 50, 1e-9);
    EXPECT_NEAR(line.A[0], 250, 1e-9);
    EXPECT_NEAR(line.B[0], 250, 1e-9);
    // At the angle 0 and at pi, each less the seam.
    double first = 0;
    double second = 0;
    ASSERT_TRUE(AngleOfPointAboutLineXYZ({0, 0, 0}, {500, 0, 0}, line.A, first));
    ASSERT_TRUE(AngleOfPointAboutLineXYZ({0, 0, 0}, {500, 0, 0}, line.B, second));
    EXPECT_NEAR(NormalizeAngleNear(0, first), NormalizeAngleNear(0, -seam), 1e-9) << seam;
    // With the seam at 0.6 the second point is expected at pi - 0.6, about 2.54.
    EXPECT_NEAR(NormalizeAngleNear(std::numbers::pi, second), std::numbers::pi - seam, 1e-9) << seam;
  }
}

TEST(DialogDimensions, APolygonsDiameterRunsAcrossOppositeFaces) {
  Ductsetyp design;
  DuctPartyp* part = AddDialogPart(design, {0, 0, 0}, {500, 0, 0}, 120, 120);
  part->GetConduit().SetSectionKind(static_cast<std::uint8_t>(TklSectionKind::RegularCylinder));
  // An even count, so that each face has one opposite.
  part->GetConduit().SetSideCount(6);
  part->GetConduit().Invalidate();
  const auto calls = ElementDimension(design, 1, "Diameter");
  ASSERT_EQ(calls.size(), 1u);
  // Symmetric about the middle of the axis, across the section.
  EXPECT_NEAR(calls[0].A[0], 250, 1e-6);
  EXPECT_NEAR(calls[0].B[0], 250, 1e-6);
  // The axis lies at y = z = 0, so the coordinates of opposite points cancel out.
  EXPECT_NEAR(calls[0].A[1] + calls[0].B[1], 0, 1e-6);
  EXPECT_NEAR(calls[0].A[2] + calls[0].B[2], 0, 1e-6);
  EXPECT_GT(calls[0].Value, 0);
}

TEST(DialogDimensions, LengthsRunBackToTheStart) {
  Ductsetyp design;
  AddDialogPart(design, {0, 0, 0}, {500, 0, 0}, 100, 100);
  // The third point moves the end 300 off in y: the slope runs hypot(500, 300), about 583.1, and
  // the oblique radius is the 300 between the second and third points.
  design.GetConduit(1)->SetAxisPoints(DialogAxis({0, 0, 0}, {500, 0, 0}, {500, 300, 0}));
  const struct {
    std::string name;
    TqmXYZArray from;
    double value;
  } cases[] = {
      {"Length", {500, 0, 0}, 500},
      {"Slope Length", {500, 300, 0}, std::hypot(500, 300)},
      {"OBLQ Radius", {0, 300, 0}, 300},
  };
  for (const auto& c : cases) {
    const auto calls = ElementDimension(design, 1, c.name);
    ASSERT_EQ(calls.size(), 1u) << c.name;
    ExpectSameXYZ(calls[0].A, c.from);
    ExpectSameXYZ(calls[0].B, {0, 0, 0});
    EXPECT_NEAR(calls[0].Value, c.value, 1e-9) << c.name;
    EXPECT_EQ(calls[0].Label, c.name);
  }
  const auto angle = ElementDimension(design, 1, "OBLQ Angle");
  ASSERT_EQ(angle.size(), 1u);
  EXPECT_EQ(angle[0].Kind, "angle");
  ExpectSameXYZ(angle[0].A, {0, 0, 0});
  // The third number of an angle record is its radius, here the same offset of 300.
  EXPECT_NEAR(angle[0].B[2], 300, 1e-9);
}

TEST(DialogDimensions, SomeKindsRecordNothing) {
  Ductsetyp design;
  AddDialogPart(design, {0, 0, 0}, {500, 0, 0}, 200, 100);
  // "OBLQ Angle" is empty because this axis is straight; the test above gets one from an offset
  // end.
  for (const std::string name : {"Z-Angle", "Sides", "Dia Taper-1", "Hght Taper-2", "Wid Taper-1", "Datum",
                                 "OBLQ Angle", "Tilt Angle"}) {
    EXPECT_TRUE(ElementDimension(design, 1, name).empty()) << name;
  }
}

TEST(DialogDimensions, TheSeamIsANumberInRadians) {
  Ductsetyp design;
  AddDialogPart(design, {0, 0, 0}, {500, 0, 0}, 100, 100)->GetConduit().SetAngleOffset(0.4);
  const auto calls = ElementDimension(design, 1, "Seam");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Kind, "float");
  // The offset must come back as set, with no conversion to degrees.
  EXPECT_DOUBLE_EQ(calls[0].Value, 0.4);
}

TEST(DialogDimensions, PairsShowTheirRelationAndDistances) {
  Ductsetyp design;
  // Three points in line make two parts of 500, so the far ends lie 1000 apart and the parallel
  // offset is 0.
  AddDialogChain(design, {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}});
  const auto relation = RelativeDimension(design, 1, 2, "Relation");
  ASSERT_EQ(relation.size(), 1u);
  EXPECT_EQ(relation[0].Kind, "label");
  EXPECT_EQ(relation[0].Text, "BEND");
  const auto end = RelativeDimension(design, 1, 2, "End Dist 12");
  ASSERT_EQ(end.size(), 1u);
  ExpectSameXYZ(end[0].A, {0, 0, 0});
  ExpectSameXYZ(end[0].B, {1000, 0, 0});
  EXPECT_NEAR(end[0].Value, 1000, 1e-9);
  const auto parallel = RelativeDimension(design, 1, 2, "Parallel Off");
  ASSERT_EQ(parallel.size(), 1u);
  EXPECT_NEAR(parallel[0].Value, 0, 1e-9);
  EXPECT_TRUE(RelativeDimension(design, 1, 2, "DistC1A").empty());
}

}  // namespace

#include "shapes/HqdChute.h"

#include "DuctImportDrawing.h"
#include "ShapeTestSupport.h"
#include "engine/KestConduit.h"
#include "engine/KestDuct.h"
#include "foundation/KelMath.h"
#include "foundation/KelStringStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

double ChuteDegrees(double radians) { return radians * 180 / std::numbers::pi; }

// The plan length of the line: its length seen from above.
double ChutePlan(const TqmLineRec& line) {
  const TqmVectorRec span = line.SpanVector();
  return std::hypot(span.X, span.Y);
}

// The angle at which the line falls below the horizontal.
double ChuteFall(const TqmLineRec& line) {
  return ChuteDegrees(std::atan2(line.StartPoint().Z - line.EndPoint().Z, ChutePlan(line)));
}

}  // namespace

TEST(SpiralChute, DefaultsStepFifteenDegreesRoundACircleOf500) {
  TklQWBSpiralChute chute;
  EXPECT_EQ(chute.Pieces(), 19);
  EXPECT_NEAR(ChuteDegrees(chute.Step()), 15, 1e-12);
  EXPECT_NEAR(ChuteDegrees(chute.HalfStep()), 7.5, 1e-12);
  EXPECT_NEAR(chute.VertexRadius(), 504.314, 5e-4);
  EXPECT_DOUBLE_EQ(chute.VertexRadius(), 500 / std::cos(DegreesToRadians(7.5)));
  EXPECT_EQ(chute.Diameter(), 500);
  ASSERT_EQ(chute.LineCount(), 19);
  // 17 full flats of 2 × 500 × tan 7.5° and two half flats.
  EXPECT_NEAR(chute.PlanLength(), 2369.74, 5e-3);
  EXPECT_NEAR(chute.PlanLength(), 2 * 18 * 500 * std::tan(DegreesToRadians(7.5)), 1e-9);
  for (int i = 1; i < 18; ++i) {
    const TqmLineRec line = chute.Line(i)->GetValue();
    const TqmPointRec middle = line.MidPoint();
    const TqmVectorRec span = line.SpanVector();
    SCOPED_TRACE(i);
    // Touches the circle at its middle: 500 from the axis, square to it.
    EXPECT_NEAR(std::hypot(middle.X, middle.Y), 500, 1e-9);
    EXPECT_NEAR(middle.X * span.X + middle.Y * span.Y, 0, 1e-6);
    EXPECT_NEAR(ChutePlan(line), 1000 * std::tan(DegreesToRadians(7.5)), 1e-9);
  }
  // From the tangent point on +X, anticlockwise through 270° to the tangent
  // point on -Y, falling to height 0.
  const TqmPointRec start = chute.Line(0)->GetValue().StartPoint();
  const TqmPointRec end = chute.Line(18)->GetValue().EndPoint();
  EXPECT_NEAR(start.X, 500, 1e-9);
  EXPECT_NEAR(start.Y, 0, 1e-9);
  EXPECT_NEAR(start.Z, chute.TotalDrop(), 1e-9);
  EXPECT_NEAR(end.X, 0, 1e-9);
  EXPECT_NEAR(end.Y, -500, 1e-9);
  EXPECT_NEAR(end.Z, 0, 1e-9);
  for (int i = 1; i < 19; ++i) {
    const TqmPointRec a = chute.Line(i - 1)->GetValue().EndPoint();
    const TqmPointRec b = chute.Line(i)->GetValue().StartPoint();
    EXPECT_NEAR(a.DistanceTo(b), 0, 1e-9) << i;
  }
}

TEST(SpiralChute, ADropDistanceFallsEvenlyWithThePlanLength) {
  TklQWBSpiralChute chute;
  ASSERT_TRUE(chute.SetDropType(0));
  ASSERT_TRUE(chute.SetDropDistance(2500));
  ASSERT_TRUE(chute.Generate());
  EXPECT_NEAR(chute.TotalDrop(), 2500, 1e-9);
  EXPECT_NEAR(chute.Line(0)->GetValue().StartPoint().Z, 2500, 1e-9);
  double along = 0;
  for (int i = 0; i < chute.LineCount(); ++i) {
    const TqmLineRec line = chute.Line(i)->GetValue();
    along += ChutePlan(line);
    EXPECT_NEAR(line.EndPoint().Z, 2500 * (1 - along / chute.PlanLength()), 1e-9) << i;
  }
  EXPECT_NEAR(chute.Line(18)->GetValue().EndPoint().Z, 0, 1e-9);
}

TEST(SpiralChute, AGradedDropRisesFromTheStartInclineToTheMidAndFallsToTheFinish) {
  TklQWBSpiralChute chute;
  ASSERT_EQ(chute.DropType(), TklQWBSpiralChute::DropKind::GradeAngle);
  ASSERT_EQ(chute.LineCount(), 19);
  EXPECT_NEAR(ChuteFall(chute.Line(0)->GetValue()), 35, 1e-9);
  EXPECT_NEAR(ChuteFall(chute.Line(18)->GetValue()), 20, 1e-9);
  // The peak lies at (60 - 35) / 2 / (60 - 20) = 31.25 % of the length
  // between the first and last middles: the steepest piece is the one whose
  // middle lies nearest it, at nearly 60°, and none is steeper.
  const double half = 500 * std::tan(DegreesToRadians(7.5));
  const double peak = 0.3125 * (chute.PlanLength() - 2 * half);
  // The middle of piece i lies (2i - 1) half flats past the first middle.
  auto fromFirstMiddle = [half](int i) { return i == 0 ? 0 : (2 * i - 1) * half; };
  int nearest = 0;
  int steepest = 0;
  for (int i = 1; i < 18; ++i) {
    if (std::abs(fromFirstMiddle(i) - peak) < std::abs(fromFirstMiddle(nearest) - peak)) nearest = i;
    if (ChuteFall(chute.Line(i)->GetValue()) > ChuteFall(chute.Line(steepest)->GetValue())) steepest = i;
  }
  EXPECT_EQ(steepest, nearest);
  EXPECT_GT(ChuteFall(chute.Line(steepest)->GetValue()), 59.5);
  EXPECT_LE(ChuteFall(chute.Line(steepest)->GetValue()), 60);
  EXPECT_NEAR(chute.DropDistance(), chute.TotalDrop(), 1e-9);
}

TEST(SpiralChute, SwitchingFromAngleToDistanceKeepsTheDropTheAngleMade) {
  TklQWBSpiralChute chute;
  ASSERT_TRUE(chute.SetDropType(1));
  ASSERT_TRUE(chute.Generate());
  const double drop = chute.PlanLength() * std::tan(DegreesToRadians(35));
  EXPECT_NEAR(chute.TotalDrop(), drop, 1e-9);
  EXPECT_NEAR(chute.DropDistance(), drop, 1e-9);
  for (int i = 0; i < chute.LineCount(); ++i) EXPECT_NEAR(ChuteFall(chute.Line(i)->GetValue()), 35, 1e-9);
  ASSERT_TRUE(chute.SetDropType(0));
  ASSERT_TRUE(chute.Generate());
  EXPECT_NEAR(chute.TotalDrop(), drop, 1e-9);
  EXPECT_NEAR(chute.Line(0)->GetValue().StartPoint().Z, drop, 1e-9);
}

// Fewer than two pieces leave no step, an incline of 90° or more no
// tangent: both are refused and the value kept. Two pieces, the least,
// are two half flats.
TEST(SpiralChute, EditsWithoutAStepOrATangentAreRefused) {
  TklQWBSpiralChute chute;
  EXPECT_FALSE(chute.SetPieces(1));
  EXPECT_FALSE(chute.SetPieces(0));
  EXPECT_FALSE(chute.SetPieces(-3));
  EXPECT_EQ(chute.Pieces(), 19);
  const struct {
    bool (TklQWBSpiralChute::*set)(double);
    double (TklQWBSpiralChute::*get)() const;
  } inclines[] = {{&TklQWBSpiralChute::SetIncline, &TklQWBSpiralChute::Incline},
                  {&TklQWBSpiralChute::SetStartIncline, &TklQWBSpiralChute::StartIncline},
                  {&TklQWBSpiralChute::SetMidIncline, &TklQWBSpiralChute::MidIncline},
                  {&TklQWBSpiralChute::SetFinishIncline, &TklQWBSpiralChute::FinishIncline}};
  for (const auto& incline : inclines) {
    const double before = (chute.*incline.get)();
    EXPECT_FALSE((chute.*incline.set)(DegreesToRadians(90)));
    EXPECT_FALSE((chute.*incline.set)(DegreesToRadians(120)));
    EXPECT_FALSE((chute.*incline.set)(DegreesToRadians(-90)));
    EXPECT_FALSE((chute.*incline.set)(std::nan("")));
    EXPECT_EQ((chute.*incline.get)(), before);
    EXPECT_TRUE((chute.*incline.set)(DegreesToRadians(89.9)));
  }
  EXPECT_FALSE(chute.SetDropType(3));
  EXPECT_FALSE(chute.SetDropType(-1));
  EXPECT_EQ(chute.DropType(), TklQWBSpiralChute::DropKind::GradeAngle);
  // Two pieces over 270° would make a half step of 135°.
  EXPECT_FALSE(chute.SetPieces(2));
  ASSERT_TRUE(chute.SetTurnAngle(DegreesToRadians(90)));
  ASSERT_TRUE(chute.SetPieces(2));
  ASSERT_TRUE(chute.Generate());
  ASSERT_EQ(chute.LineCount(), 2);
  EXPECT_NEAR(chute.PlanLength(), 2 * 500 * std::tan(DegreesToRadians(45)), 1e-9);
  // A half step of a quarter turn draws no polygon round the circle.
  EXPECT_FALSE(chute.SetTurnAngle(DegreesToRadians(360)));
  EXPECT_NEAR(ChuteDegrees(chute.TurnAngle()), 90, 1e-12);
}

TEST(SpiralChute, NoTurnMakesAnEmptyChain) {
  TklQWBSpiralChute chute;
  ASSERT_TRUE(chute.SetTurnAngle(0));
  EXPECT_FALSE(chute.Generate());
  EXPECT_EQ(chute.LineCount(), 0);
  EXPECT_EQ(chute.BuildDirect()->PartCount(), 0);
}

TEST(SpiralChute, DefaultsAreMillimetresInTheLengthUnitAndAnglesStay) {
  InchDesignScope inches;
  TklQWBSpiralChute chute;
  EXPECT_DOUBLE_EQ(chute.FlatsRadius(), 500 / 25.4);
  EXPECT_DOUBLE_EQ(chute.Diameter(), 500 / 25.4);
  EXPECT_NEAR(chute.VertexRadius(), 500 / 25.4 / std::cos(DegreesToRadians(7.5)), 1e-12);
  EXPECT_NEAR(chute.PlanLength(), 2 * 18 * 500 / 25.4 * std::tan(DegreesToRadians(7.5)), 1e-9);
  EXPECT_NEAR(ChuteDegrees(chute.TurnAngle()), 270, 1e-12);
  EXPECT_NEAR(ChuteDegrees(chute.MidIncline()), 60, 1e-12);
  EXPECT_NEAR(ChuteFall(chute.Line(0)->GetValue()), 35, 1e-9);
}

TEST(SpiralChute, BuiltDirectlyEveryPieceIsARoundPartLinkedToTheNext) {
  TklQWBSpiralChute chute;
  auto design = chute.BuildDirect();
  ASSERT_EQ(design->PartCount(), 19);
  for (int i = 1; i <= 19; ++i) {
    DuctPartyp* part = design->GetDuctPart(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(part->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cylinder));
    EXPECT_EQ(part->StartDiameter(), 500);
    EXPECT_EQ(part->FinishDiameter(), 500);
    if (i > 1) {
      EXPECT_TRUE(design->ArePartIndexesLinked(i - 1, i));
    }
    if (i > 2) {
      EXPECT_FALSE(design->ArePartIndexesLinked(i - 2, i));
    }
  }
}

// Imported, the chute's lines come to the dialog on the layer "Parts" with
// the chute's diameter as the default; OK makes a round part per line,
// linked end to end, and Cancel nothing.
TEST(SpiralChute, ImportedThroughTheDialogItsLinesLieOnTheLayerParts) {
  TklQWBSpiralChute chute;
  std::string layers;
  double diameter = 0;
  bool accept = true;
  DuctImportDialogScope dialog([&](TklDXFDuctImporter& importer) {
    TklCTLImporter* ctl = importer.CTLImporter();
    layers.clear();
    for (int i = 0; i < ctl->LayerCount(); ++i) layers += ctl->Layer(i)->GetName() + ";";
    diameter = ctl->GetDefaultDiameter();
    return accept;
  });
  auto built = chute.BuildWithImporter();
  EXPECT_EQ(layers, "Parts;");
  EXPECT_EQ(diameter, 500);
  ASSERT_TRUE(built);
  const std::unique_ptr<Ductsetyp>& design = built.Value().Design;
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->PartCount(), 19);
  for (int i = 1; i <= 19; ++i) {
    EXPECT_EQ(design->GetDuctPart(i)->GetConduit().SectionKind(), static_cast<std::uint8_t>(TklSectionKind::Cylinder));
    EXPECT_EQ(design->GetDuctPart(i)->StartDiameter(), 500);
    if (i > 1) {
      EXPECT_TRUE(design->ArePartIndexesLinked(i - 1, i)) << i;
    }
  }
  accept = false;
  auto cancelled = chute.BuildWithImporter();
  ASSERT_TRUE(cancelled);
  EXPECT_TRUE(cancelled.Value().Cancelled);
  EXPECT_EQ(cancelled.Value().Design, nullptr);
}

TEST(SpiralChute, ReversedTheChainRunsBackEachLineTurned) {
  TklQWBSpiralChute chute;
  const TqmPointRec start = chute.Line(0)->GetValue().StartPoint();
  const TqmPointRec end = chute.Line(18)->GetValue().EndPoint();
  chute.ReverseAll();
  EXPECT_NEAR(chute.Line(0)->GetValue().StartPoint().DistanceTo(end), 0, 1e-9);
  EXPECT_NEAR(chute.Line(18)->GetValue().EndPoint().DistanceTo(start), 0, 1e-9);
  EXPECT_NEAR(chute.LastEndPoint().DistanceTo(start), 0, 1e-9);
}

// Moved across by half the diameter in their vertical planes, two lines of
// an elbow in XZ no longer meet end to end; trimming takes each to where
// the moved lines cross.
TEST(SpiralChute, OffsetLinesAreTrimmedToWhereTheyMeet) {
  TklQWBSpiralChute chute;
  chute.ClearLines();
  chute.AddLineRecord(TqmLineRec{}.MakeFromCoordinates(0, 0, 0, 1000, 0, 0));
  chute.AddLineRecord(TqmLineRec{}.MakeFromCoordinates(1000, 0, 0, 1000, 0, -1000));
  EXPECT_EQ(chute.AddLineRecord(TqmLineRec{}.MakeFromCoordinates(5, 5, 5, 5, 5, 5)), nullptr);
  chute.OffsetByHalfDiameter();
  ASSERT_EQ(chute.LineCount(), 2);
  // The first rises by 250 and the second, going down, moves 250 along +X;
  // they now cross at (1250, 0, 250).
  const TqmLineRec first = chute.Line(0)->GetValue();
  const TqmLineRec second = chute.Line(1)->GetValue();
  EXPECT_NEAR(first.StartPoint().DistanceTo(TqmPointRec{}.Make(0, 0, 250)), 0, 1e-9);
  EXPECT_NEAR(first.EndPoint().DistanceTo(TqmPointRec{}.Make(1250, 0, 250)), 0, 1e-9);
  EXPECT_NEAR(second.StartPoint().DistanceTo(TqmPointRec{}.Make(1250, 0, 250)), 0, 1e-9);
  EXPECT_NEAR(second.EndPoint().DistanceTo(TqmPointRec{}.Make(1250, 0, -1000)), 0, 1e-9);
}

TEST(SpiralChute, WritesItsParameters) {
  TklQWBSpiralChute chute;
  TklStringStream stream;
  chute.WriteParameters(stream);
  EXPECT_NE(stream.Text().find("Spiral Chute Design Parameters"), std::string::npos);
  EXPECT_NE(stream.Text().find("Flats Radius="), std::string::npos);
  EXPECT_NE(stream.Text().find("Turn Angle="), std::string::npos);
  EXPECT_NE(stream.Text().find("Pieces="), std::string::npos);
  EXPECT_NE(stream.Text().find("270"), std::string::npos);
  EXPECT_NE(stream.Text().find("19"), std::string::npos);
}

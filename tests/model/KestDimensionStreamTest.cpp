/*
 * These tests check the drawing stream that turns dimensions into report text. Each call that adds
 * a dimension writes one line of prefix, name and value to the writer behind the stream, while
 * plain geometry is dropped. Groups add a header and move the writer's indentation in and out, so
 * each begin needs its end.
 */
#include "ReportLines.h"
#include "foundation/KelArc.h"
#include "foundation/KelMath.h"
#include "foundation/KelOptionStrings.h"
#include "model/KestDimensionStream.h"
#include "tests/drawing/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DimensionStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    decimals_ = TklStream::ReportDecimals();
    TklStream::SetReportDecimals(2);
    writer_.SetStoredText("P ");
  }
  void TearDown() override { TklStream::SetReportDecimals(decimals_); }

  ReportLines writer_;
  // Declared after writer_ because it is built on a reference to it; members are initialised in
  // this order and destroyed in reverse.
  DimensionStreamDatatyp stream_{writer_};
  int decimals_ = 0;
};

TEST_F(DimensionStreamTest, EachDimensionBecomesOnePrefixedLine) {
  TklStringListOptionStrings options;
  options.AddName("Flat");
  options.AddName("Round");
  // No entity is made, so null comes back. The 1 before the value selects the given 800 for the
  // report; the next call passes 0 and reports the measured length of the 3-4-5 triangle, 5.00.
  EXPECT_EQ(stream_.AddLineDimension("Width", P(0, 0, 0), P(3, 4, 0), 1, 800, nullptr, nullptr), nullptr);
  stream_.AddLineDimension("Span", P(0, 0, 0), P(3, 4, 0), 0, 800, nullptr, nullptr);
  stream_.AddFrameLineDimension("Run", TqmLineRec().MakeFromPoints(P(0, 0, 0), P(0, 0, 2.5)), 0, 9, nullptr, nullptr);
  stream_.AddFloatDimension("Gap", nullptr, 1.234, nullptr);
  stream_.AddLabelDimension("Type", "Circle");
  stream_.AddIntegerDimension("Segments", 7);
  // Options count from 0, so index 1 is Round.
  stream_.AddOptionDimension("Kind", &options, 1);
  // Angles are passed in radians and reported in degrees.
  stream_.AddArcDimension("Given", TqmArcRec().MakeDefault(), 1, DegreesToRadians(30));
  EXPECT_EQ(writer_.Lines,
            (std::vector<std::string>{"P Width: 800.00", "P Span: 5.00", "P Run: 2.50", "P Gap: 1.23", "P Type: Circle",
                                      "P Segments: 7", "P Kind: Round", "P Given: 30.00"}));
}

TEST_F(DimensionStreamTest, ArcsReportTheirSignedSweepInDegrees) {
  TqmArcRec rising;
  rising.MakeFromPlacement(IdentityMatrix, 0, DegreesToRadians(90), 5);
  TqmArcRec falling;
  // The sweep is end minus start, 45 - 90 = -45, and keeps its sign.
  falling.MakeFromPlacement(IdentityMatrix, DegreesToRadians(90), DegreesToRadians(45), 5);
  stream_.AddArcDimension("Up", rising, 0, 0);
  stream_.AddArcDimension("Down", falling, 0, 0);
  stream_.AddArcDimensionFromFrameRadiusAngles("Frame", IdentityMatrix, DegreesToRadians(10), DegreesToRadians(70), 1,
                                               0, 0);
  EXPECT_EQ(writer_.Lines, (std::vector<std::string>{"P Up: 90.00", "P Down: -45.00", "P Frame: 60.00"}));
}

TEST_F(DimensionStreamTest, AGroupIsAHeaderWithItsLinesIndented) {
  EXPECT_EQ(stream_.BeginDimensionGroup("Cap"), nullptr);
  stream_.AddFloatDimension("Diameter", nullptr, 300, nullptr);
  stream_.EndDimensionGroup();
  stream_.AddFloatDimension("Height", nullptr, 50, nullptr);
  // Geometry leaves no trace.
  stream_.DrawLine(P(0, 0, 0), P(1, 1, 1));
  // The header stands without the prefix. After the end of the group, Height is back at the outer
  // level.
  EXPECT_EQ(writer_.Lines, (std::vector<std::string>{"Group:Cap", "  P Diameter: 300.00", "P Height: 50.00"}));
  EXPECT_EQ(writer_.Level(), 0);
}

}  // namespace

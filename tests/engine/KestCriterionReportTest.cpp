/*
 * Checks the text report that a part writes about itself and the tables of match choices whose
 * words appear in it. The report tests build a small design, let one part write its lines into a
 * ReportLines collector, and compare the lines as a whole, by index, or from a line found by its
 * text. Expected numbers go through the same TklStream formatters, so the tests fix the layout and
 * the values but not the number format. The remaining tests tie the choices' positions, codes and
 * names together.
 */
#include "CriterionFixture.h"
#include "engine/KestMatchChoices.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelGlobals.h"
#include "foundation/KelMath.h"
#include "model/ReportLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string F(double value) { return TklStream::FloatText(value); }
std::string V(double x, double y, double z) { return TklStream::VectorText(TqmVectorRec{x, y, z, 0}); }

// The prefix is repeated on each line after the indentation, which is two spaces for each level of
// nesting.
std::vector<std::string> Report(const Partyp& part, const std::string& prefix = "# ") {
  ReportLines lines;
  part.WriteReport(prefix, lines);
  return lines.Lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(CriterionReport, CentreLineWithItsTwoEndNodes) {
  CritereonSetTyp design;
  // The offsets 30 and 40 give a length of 50, which returns as the distance of the second node.
  // The final true makes a centre line, which is why the object is named "Line-1" and no section
  // lines follow.
  AddStraight(design, P(0, 0, 0), P(30, 40, 0), 100, true);
  const std::vector<std::string> expected{
      "# Object: Line-1",
      "  # Length: " + F(50),
      "  # End-Point1: " + V(0, 0, 0),
      "  # End-Point2: " + V(30, 40, 0),
      "  # Number of Nodes: 2",
      "  # Node: Node-1",
      "    # Distance1: " + F(0),
      "    # Point: " + V(0, 0, 0),
      "    # Number of Links: 0",
      "  # Node: Node-2",
      "    # Distance1: " + F(50),
      "    # Point: " + V(30, 40, 0),
      "    # Number of Links: 0",
  };
  EXPECT_EQ(Report(*design.GetPart(1)), expected);
}

TEST(CriterionReport, LinksNameTheirPartnerAndRelation) {
  CritereonSetTyp design;
  AddStraight(design, P(0, 0, 0), P(100, 0, 0), 100, true);
  AddStraight(design, P(100, 0, 0), P(200, 0, 0));
  // True picks a part's finish and false its start, so the two ends at (100, 0, 0) are joined. The
  // link calls return false on success, hence ASSERT_FALSE.
  ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false));
  const std::vector<std::string> lines = Report(*design.GetPart(1));
  // The start node of part 1 has no links, so the search passes it and stops at the finish node.
  // The size check after it covers the reads up to at[3].
  const auto at = std::find(lines.begin(), lines.end(), "    # Number of Links: 1");
  ASSERT_NE(at, lines.end());
  ASSERT_GE(lines.end() - at, 4);
  EXPECT_EQ(at[1], "    # Link: 1");
  EXPECT_EQ(at[2], "      # To-Object: Part-2");
  EXPECT_EQ(at[3], "      # Link: BEND");
}

TEST(CriterionReport, SectionedPartWithoutNeighbour) {
  CritereonSetTyp design;
  AddStraight(design, P(0, 0, 0), P(100, 0, 0), 100);
  // The angle is set in radians and reported in degrees. The net angle is half of it: 30 gives 15.
  design.GetCriterion(1)->SetAxisAngle(DegreesToRadians(30));
  design.GetCriterion(1)->SetAxisPoint(1, {0, 100, 0});
  const std::vector<std::string> lines = Report(*design.GetPart(1));
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "# Object: Part-1");
  EXPECT_EQ(lines[1], "  # Length: " + F(100));
  EXPECT_EQ(lines[2], "  # Z-Angle: " + F(30));
  EXPECT_EQ(lines[3], "  # Net Angle: " + F(15));
  // The axis point lies 100 along Y from the start, and the report shows only its direction, (0,
  // 1, 0).
  EXPECT_EQ(lines[6], "  # Oblique-Vector: " + V(0, 1, 0));
  EXPECT_EQ(lines[7], "  # Match: None");
  EXPECT_EQ(lines[8], "  # End Section-1");
  // The round ends report their diameter through the dimension stream.
  EXPECT_EQ(lines[9], "    # Type: Circle");
  EXPECT_TRUE(lines[10].starts_with("    # ")) << lines[10];
  EXPECT_TRUE(lines[10].ends_with(": " + F(100))) << lines[10];
  EXPECT_TRUE(Has(lines, "  # End Section-2"));
  EXPECT_TRUE(Has(lines, "  # Number of Nodes: 2"));
  // A straight part has no oblique vector.
  design.GetCriterion(1)->SetFinishPoint({100, 0, 0});
  // Setting the finish point to the place it already had is enough to drop the oblique line, so
  // the match line moves up from index 7 to 6.
  EXPECT_EQ(Report(*design.GetPart(1))[6], "  # Match: None");
}

TEST(CriterionReport, MatchBlockWithOneOrTwoNeighbours) {
  CritereonSetTyp design;
  for (int i = 0; i < 3; ++i) AddStraight(design, P(i * 100.0, 0, 0), P(i * 100.0 + 100, 0, 0));
  ASSERT_FALSE(design.LinkPartEnds(1, true, 2, false));
  TqmMatchOptionsRec options{};
  options.MatchDisplace = 2;
  options.MatchDiameter = 1;
  // The 0 stands for no second neighbour, so the block is headed by the single partner. Displace
  // code 2 is reported as "Offset" and diameter code 1 as "Grow".
  design.SetMatchLinks(2, 1, 0, options);
  std::vector<std::string> lines = Report(*design.GetPart(2));
  auto at = std::find(lines.begin(), lines.end(), "  # Match: Part-1");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(at[1], "    # Relationship: BEND");
  EXPECT_EQ(at[2], "    # Section: Grow");
  EXPECT_EQ(at[3], "    # Displace: Offset");

  // With two neighbours the heading becomes "Ring" and the partners move to lines of their own.
  // Part 3 was never linked to part 2, so a match does not depend on a link.
  design.SetMatchLinks(2, 1, 3, options);
  lines = Report(*design.GetPart(2));
  at = std::find(lines.begin(), lines.end(), "  # Match: Ring");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(at[1], "    # Primary: Part-1");
  EXPECT_EQ(at[2], "    # Secondary: Part-3");
}

TEST(TklMatchChoices, TablesInOrderWithTheirCodes) {
  // Pairs are listed in table order, and a displacement's code is not its position: "Oblique"
  // stands at position 2 with code 0. Sections differ, as their code equals their position.
  const std::vector<std::pair<std::string, int>> displacements{{"None", 3}, {"Turn", 1}, {"Oblique", 0}, {"Offset", 2}};
  for (int i = 0; i < TklMatchChoices::kDisplacementCount; ++i) {
    const TklMatchDisplacement* choice = TklMatchChoices::Displacement(i);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetName(), displacements[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(choice->GetCode(), displacements[static_cast<std::size_t>(i)].second);
    // Pointers are compared, so looking up a code must return the very table entry it came from.
    EXPECT_EQ(TklMatchChoices::DisplacementOfCode(choice->GetCode()), choice);
  }
  const std::vector<std::string> sections{"None", "Grow", "Taper"};
  for (int i = 0; i < TklMatchChoices::kSectionCount; ++i) {
    EXPECT_EQ(TklMatchChoices::Section(i)->GetName(), sections[static_cast<std::size_t>(i)]);
    EXPECT_EQ(TklMatchChoices::Section(i)->GetCode(), i);
  }
  EXPECT_EQ(TklMatchChoices::DisplacementEntryOfCode(0), 2);
  EXPECT_EQ(TklMatchChoices::DisplacementEntryOfCode(3), 0);
  // Displacement codes run from 0 to 3 and section positions from 0 to 2; the first value past
  // either range gives null.
  EXPECT_EQ(TklMatchChoices::DisplacementOfCode(4), nullptr);
  EXPECT_EQ(TklMatchChoices::Section(3), nullptr);
  EXPECT_EQ(TklMatchChoices::NoPartName(), "None");
  EXPECT_EQ(TklMatchChoices::ObjectWord(), "Object");
}

TEST(TklMatchChoices, ANameSetLaterIsTheOneShown) {
  auto* setting =
      dynamic_cast<TklStringGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("TurnMatchDisplace"));
  // The dynamic cast gives null both for a missing setting and for one of another type, so this
  // assertion covers both.
  ASSERT_NE(setting, nullptr);
  setting->SetValue("Rotate");
  EXPECT_EQ(TklMatchChoices::Displacement(1)->GetName(), "Rotate");
  // The setting outlives the test, and the table test expects "Turn", so the name is put back.
  setting->SetValue("Turn");
}

}  // namespace

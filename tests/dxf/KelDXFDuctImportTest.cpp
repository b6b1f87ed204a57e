#include "DXFText.h"
#include "DuctImportReason.h"
#include "DuctImportDrawing.h"
#include "common/ModuleEnvironment.h"
#include "dxf/KelDXFDuctImport.h"
#include "dxf/KelDXFImport.h"
#include "engine/KestDuct.h"
#include "foundation/KelFileException.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>

namespace {

// Sets the layer's own diameter, as the layer page does.
void SetLayerDiameter(TklDXFDuctImporter& importer, const std::string& name, double diameter) {
  TklCTLImporter* ctl = importer.CTLImporter();
  for (int i = 0; i < ctl->LayerCount(); ++i) {
    if (ctl->Layer(i)->GetName() != name) continue;
    ctl->Layer(i)->SetLocal(true);
    ctl->Layer(i)->SetDiameter(diameter);
  }
}

const TqmMatchLinkRec& MatchOf(const Ductsetyp& design, int i) {
  return design.GetDuctPart(i)->GetConduit().GetMatchLink();
}

void ExpectDiameters(const Ductsetyp& design, int i, double d1, double d2) {
  EXPECT_NEAR(design.GetDuctPart(i)->StartDiameter(), d1, 1e-9) << "part " << i;
  EXPECT_NEAR(design.GetDuctPart(i)->FinishDiameter(), d2, 1e-9) << "part " << i;
}

// The lines of the import dialog's preview in the order the match did them.
std::vector<int> DoneOrder(const TklDXFDuctImporter& importer) {
  std::vector<int> order;
  for (int i = 0; i < importer.DoneCount(); ++i) order.push_back(importer.DoneLine(i)->Index());
  return order;
}

// The dialog with "Match" on: its preview's done order is kept.
DuctImportDialogScope MatchingDialog(std::vector<int>& doneOrder) {
  return DuctImportDialogScope([&doneOrder](TklDXFDuctImporter& importer) {
    importer.CTLImporter()->SetMatch(true);
    EXPECT_TRUE(importer.GenerateDesign());
    doneOrder = DoneOrder(importer);
    return true;
  });
}

// "Match" off, on with Grow, on with Taper: two collinear lines sharing an
// end, the second on a layer of diameter 300.
struct CollinearCase {
  bool Match;
  std::uint8_t Type;
};

class DXFDuctImportCollinear : public ::testing::TestWithParam<CollinearCase> {};

TEST_P(DXFDuctImportCollinear, LinksEndToEndAndMatchesTheSecondToTheFirst) {
  const CollinearCase c = GetParam();
  std::vector<int> doneOrder;
  DuctImportDialogScope dialog([&](TklDXFDuctImporter& importer) {
    importer.CTLImporter()->SetMatch(c.Match);
    importer.SetMatchType(c.Type);
    SetLayerDiameter(importer, "Big", 300);
    // The dialog's preview.
    EXPECT_TRUE(importer.GenerateDesign());
    doneOrder = DoneOrder(importer);
    return true;
  });
  TklDXFDuctImporter importer;
  auto design = importer.ImportFromProcedure(
      DuctImportDrawing().Line(DuctPoint(0, 0), DuctPoint(1000, 0)).Line(DuctPoint(1000, 0), DuctPoint(2000, 0), "Big").Procedure());
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->PartCount(), 2);
  EXPECT_TRUE(design->ArePartIndexesLinked(1, 2));
  EXPECT_TRUE(design->ArePartIndexesLinked(2, 1));
  // End 2 of the first part is linked with end 1 of the second.
  EXPECT_EQ(design->GetDuctPart(1)->GetNode(2)->LinkCount(), 1);
  EXPECT_EQ(design->GetDuctPart(2)->GetNode(1)->LinkCount(), 1);
  ExpectDiameters(*design, 1, 200, 200);
  if (!c.Match) {
    // No records, no automatic match: the second keeps its layer's diameter.
    EXPECT_TRUE(doneOrder.empty());
    for (int i : {1, 2}) {
      EXPECT_EQ(MatchOf(*design, i).Neighbour(1), 0);
      EXPECT_EQ(MatchOf(*design, i).Neighbour(2), 0);
    }
    ExpectDiameters(*design, 2, 300, 300);
    return;
  }
  // The first line is done first, by the last rule; the second is matched
  // to it with the section change chosen.
  EXPECT_EQ(doneOrder, (std::vector<int>{0, 1}));
  EXPECT_EQ(MatchOf(*design, 1).Neighbour(1), 0);
  EXPECT_EQ(MatchOf(*design, 2).Neighbour(1), design->PartIDAt(1));
  EXPECT_EQ(MatchOf(*design, 2).Neighbour(2), 0);
  EXPECT_EQ(MatchOf(*design, 2).Displacement, static_cast<int>(TklDisplacementCode::Turn));
  const bool taper = c.Type == TklDXFDuctImporter::kTaper;
  EXPECT_EQ(MatchOf(*design, 2).SectionChange, taper ? 2 : 1);
  if (taper) {
    // Tapered from the first part's diameter to its own.
    EXPECT_NEAR(design->GetDuctPart(2)->StartDiameter(), 200, 0.5);
    EXPECT_NEAR(design->GetDuctPart(2)->FinishDiameter(), 300, 1e-9);
  } else {
    ExpectDiameters(*design, 2, 200, 200);
  }
}

INSTANTIATE_TEST_SUITE_P(MatchOffGrowTaper, DXFDuctImportCollinear,
                         ::testing::Values(CollinearCase{false, 0}, CollinearCase{true, 0}, CollinearCase{true, 1},
                                           CollinearCase{true, 2}));

TEST(KelDXFDuctImport, CirclesAtBothEndsTaperTheLineWhichIsMatchedFirst) {
  // Line 1 has circles of 100 and 300 at its ends, across it; line 0 leaves
  // its end at a right angle, so the circle there is not line 0's; line 2
  // stands alone with a circle at its start only.
  std::vector<int> doneOrder;
  DuctImportDialogScope dialog = MatchingDialog(doneOrder);
  auto design = TklDXFDuctImporter::ImportProcedure(DuctImportDrawing()
                                                        .Line(DuctPoint(1000, 0), DuctPoint(1000, 1000))
                                                        .Line(DuctPoint(0, 0), DuctPoint(1000, 0))
                                                        .Circle(DuctPoint(0, 0), 'x', 100)
                                                        .Circle(DuctPoint(1000, 0), 'x', 300)
                                                        .Line(DuctPoint(0, 5000), DuctPoint(1000, 5000))
                                                        .Circle(DuctPoint(0, 5000), 'x', 150)
                                                        .Procedure());
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->PartCount(), 3);
  // The circled line first; then the line whose other end has a circle,
  // before the line next to a done one, although that comes first in the
  // drawing.
  EXPECT_EQ(doneOrder, (std::vector<int>{1, 2, 0}));
  ExpectDiameters(*design, 2, 100, 300);
  EXPECT_EQ(design->GetDuctPart(2)->GetConduit().SectionKind(), static_cast<int>(TklSectionKind::Cone));
  EXPECT_EQ(MatchOf(*design, 2).Neighbour(1), 0);
  EXPECT_EQ(MatchOf(*design, 1).Neighbour(1), design->PartIDAt(2));
  EXPECT_EQ(MatchOf(*design, 3).Neighbour(1), 0);
  ExpectDiameters(*design, 3, 150, 200);
}

// A circle at the start only: D1 from the circle, D2 from the default, the
// layer's diameter or the line's own, whichever rules.
struct StartCircleCase {
  double LayerDiameter;
  double LineDiameter;
  double D2;
};

class DXFDuctImportStartCircle : public ::testing::TestWithParam<StartCircleCase> {};

TEST_P(DXFDuctImportStartCircle, GivesD1FromTheCircleAndD2FromTheDiameterThatRules) {
  const StartCircleCase c = GetParam();
  DuctImportDialogScope dialog([&](TklDXFDuctImporter& importer) {
    if (c.LayerDiameter > 0) SetLayerDiameter(importer, "Ducts", c.LayerDiameter);
    return true;
  });
  auto design = TklDXFDuctImporter::ImportProcedure(
      DuctImportDrawing().Line(DuctPoint(0, 0, 0), DuctPoint(0, 0, 800), "Ducts", c.LineDiameter).Circle(DuctPoint(0, 0, 0), 'z', 150).Procedure());
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->PartCount(), 1);
  ExpectDiameters(*design, 1, 150, c.D2);
  EXPECT_EQ(design->GetDuctPart(1)->GetConduit().SectionKind(), static_cast<int>(TklSectionKind::Cone));
}

INSTANTIATE_TEST_SUITE_P(DefaultLayerLine, DXFDuctImportStartCircle,
                         ::testing::Values(StartCircleCase{0, 0, 200}, StartCircleCase{250, 0, 250},
                                           StartCircleCase{250, 260, 260}));

TEST(KelDXFDuctImport, EndsOnTheMiddleAndCrossingsLinkAtNodesOnTheAxis) {
  // Line 1 ends half way along line 0; line 2 crosses line 0 at a quarter.
  auto design = TklDXFDuctImporter::ImportProcedure(DuctImportDrawing()
                                                        .Line(DuctPoint(0, 0), DuctPoint(1000, 0))
                                                        .Line(DuctPoint(500, 0), DuctPoint(500, 800))
                                                        .Line(DuctPoint(250, -100), DuctPoint(250, 100))
                                                        .Procedure());
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->PartCount(), 3);
  EXPECT_EQ(design->GetDuctPart(1)->NodeCount(), 4);
  EXPECT_TRUE(design->ArePartIndexesLinked(1, 2));
  EXPECT_TRUE(design->ArePartIndexesLinked(1, 3));
  EXPECT_FALSE(design->ArePartIndexesLinked(2, 3));
  EXPECT_NEAR(design->LinkNodePositionBetween(1, 2), 0.5, 1e-12);
  EXPECT_NEAR(design->LinkNodePositionBetween(2, 1), 0.0, 1e-12);
  EXPECT_NEAR(design->LinkNodePositionBetween(1, 3), 0.25, 1e-12);
  EXPECT_NEAR(design->LinkNodePositionBetween(3, 1), 0.5, 1e-12);
  // Every part is round and welds.
  design->WeldAll();
  for (int i = 1; i <= design->PartCount(); ++i) {
    EXPECT_TRUE(design->GetDuctPart(i)->GetConduit().IsCircularKind()) << i;
    EXPECT_TRUE(design->GetDuctPart(i)->IsWelded()) << i;
  }
}

TEST(KelDXFDuctImport, EveryPartOfAMatchedTeeWithTapersWelds) {
  DuctImportDialogScope dialog([](TklDXFDuctImporter& importer) {
    importer.CTLImporter()->SetMatch(true);
    importer.SetMatchType(TklDXFDuctImporter::kTaper);
    return true;
  });
  auto design = TklDXFDuctImporter::ImportProcedure(DuctImportDrawing()
                                                        .Line(DuctPoint(0, 0), DuctPoint(1000, 0))
                                                        .Circle(DuctPoint(0, 0), 'x', 300)
                                                        .Circle(DuctPoint(1000, 0), 'x', 250)
                                                        .Line(DuctPoint(1000, 0), DuctPoint(2000, 0))
                                                        .Line(DuctPoint(1500, 0), DuctPoint(1500, 900))
                                                        .Procedure());
  ASSERT_NE(design, nullptr);
  ASSERT_EQ(design->PartCount(), 3);
  design->WeldAll();
  for (int i = 1; i <= design->PartCount(); ++i) {
    EXPECT_TRUE(design->GetDuctPart(i)->GetConduit().IsCircularKind()) << i;
    EXPECT_TRUE(design->GetDuctPart(i)->IsWelded()) << i;
  }
}

TEST(KelDXFDuctImport, ZeroLengthLinesAndGenerateOffMakeNoPartsButADesign) {
  const auto drawing = DuctImportDrawing()
                           .Line(DuctPoint(0, 0), DuctPoint(1000, 0))
                           .Line(DuctPoint(1000, 0), DuctPoint(1000, 0))
                           .Line(DuctPoint(1000, 0), DuctPoint(1000, 700))
                           .Procedure();
  auto design = TklDXFDuctImporter::ImportProcedure(drawing);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->PartCount(), 2);
  EXPECT_TRUE(design->ArePartIndexesLinked(1, 2));

  DuctImportDialogScope dialog([](TklDXFDuctImporter& importer) {
    importer.SetGenerate(false);
    return true;
  });
  TklDXFDuctImporter importer;
  design = importer.ImportFromProcedure(drawing);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->PartCount(), 0);
  EXPECT_EQ(importer.Message(), "");
}

// The file of the text in a folder of its own.
class DuctImportFile {
 public:
  explicit DuctImportFile(const std::string& text) : path_(folder_.Path() / "drawing.dxf") {
    std::ofstream(path_, std::ios::binary) << text;
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  TemporaryFolder folder_;
  std::filesystem::path path_;
};

TEST(KelDXFDuctImport, ADrawingOfPolylinesOnlySaysNoCentreLinesAndNamesWhatWasNotRead) {
  // Arcs (bulge 1) and a 2D polyline: no chains of straight lines.
  const DXFPairs lw{{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {10, "0"}, {20, "0"}, {42, "1"}, {10, "500"}, {20, "0"}};
  const DXFPairs poly{{0, "POLYLINE"}, {8, "0"}, {0, "VERTEX"}, {8, "0"}, {0, "VERTEX"}, {8, "0"}, {0, "SEQEND"}};
  DuctImportFile file(DXFText(DXFDrawing({lw, lw, poly, lw})));
  std::string reason;
  EXPECT_EQ(ImportDuctFile(file.Path(), reason), nullptr);
  EXPECT_EQ(reason, TklDXFTexts::NoCentreLines() + "\n" + TklDXFTexts::NotRead("LWPOLYLINE 3, POLYLINE 1"));
  EXPECT_EQ(reason, "No center lines were found on the selected layers.\nNot read: LWPOLYLINE 3, POLYLINE 1");
}

TEST(KelDXFDuctImport, ADrawingOfOnlyLinesOfLengthZeroGivesNoDesignAndSaysWhy) {
  // Two lines of length 0, one of them on the end of the other; nothing
  // else on any layer.
  DuctImportFile file(
      DXFText(DXFDrawing({DXFLine("Ducts", 10, 20, 30, 10, 20, 30), DXFLine("Other", 10, 20, 30, 10, 20, 30)})));
  std::string reason;
  EXPECT_EQ(ImportDuctFile(file.Path(), reason), nullptr);
  EXPECT_EQ(reason, "Every center line on the selected layers is of length 0: no part was made.");

  // One line of any length is a part.
  DuctImportFile one(DXFText(DXFDrawing({DXFLine("Ducts", 10, 20, 30, 10, 20, 30), DXFLine("Ducts", 0, 0, 0, 0, 0, 1)})));
  auto design = ImportDuctFile(one.Path(), reason);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->PartCount(), 1);
  EXPECT_EQ(reason, "");
}

TEST(KelDXFDuctImport, NoSelectedLayerGivesAnEmptyPreviewAndNoDesignAndSaysWhy) {
  DuctImportFile file(DXFText(DXFDrawing({DXFLine("Ducts", 0, 0, 0, 1000, 0, 0)})));
  bool previewEmpty = false;
  std::string previewMessage;
  DuctImportDialogScope dialog([&](TklDXFDuctImporter& importer) {
    EXPECT_TRUE(importer.GenerateDesign());
    EXPECT_EQ(importer.Message(), "");
    importer.CTLImporter()->ClearSelection();
    EXPECT_FALSE(importer.GenerateDesign());
    previewEmpty = importer.Design()->PartCount() == 0;
    previewMessage = importer.Message();
    return true;
  });
  std::string reason;
  EXPECT_EQ(ImportDuctFile(file.Path(), reason), nullptr);
  EXPECT_TRUE(previewEmpty);
  const std::string expected = TklDXFTexts::NoCentreLines() + "\n" + TklDXFTexts::LinesNotSelected("Ducts");
  EXPECT_EQ(previewMessage, expected);
  EXPECT_EQ(reason, expected);
  EXPECT_EQ(TklDXFTexts::LinesNotSelected("Ducts"), "Lines lie on layers not selected: Ducts");
}

TEST(KelDXFDuctImport, CancelOpensNothingAndAnUnreadableFileRaisesItsOpenError) {
  DuctImportFile file(DXFText(DXFDrawing({DXFLine("Ducts", 0, 0, 0, 1000, 0, 0)})));
  {
    DuctImportDialogScope dialog([](TklDXFDuctImporter&) { return false; });
    std::string reason = "before";
    EXPECT_EQ(ImportDuctFile(file.Path(), reason), nullptr);
    EXPECT_EQ(reason, "");
  }
  auto design = ImportDuctFile(file.Path());
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->PartCount(), 1);
  const std::filesystem::path missing = file.Path().parent_path() / "missing.dxf";
  const TklResult<TklDXFImported> unreadable = TklDXFDuctImporter::ImportFile(missing);
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.Reason().Failure, TklLoadFailure::CannotOpen);
  EXPECT_EQ(unreadable.Reason().Subject, missing.string());
}

TEST(KelDXFDuctImport, TheErrorReportListsDropsLinesOfLengthZeroAndLooseEnds) {
  auto cut = DXFLine("Ducts", 0, 0, 0, 5, 5, 5);
  cut.pop_back();  // no group 31: the reader drops it
  // Two lines end to end, one of length 0 at (7, 8, 9).
  DuctImportFile file(DXFText(DXFDrawing({DXFLine("Ducts", 0, 0, 0, 1000, 0, 0), cut,
                                          DXFLine("Ducts", 1000, 0, 0, 1000, 500, 0),
                                          DXFLine("Other", 7, 8, 9, 7, 8, 9)})));
  std::vector<std::string> report;
  DuctImportDialogScope dialog([&](TklDXFDuctImporter& importer) {
    EXPECT_TRUE(importer.GenerateDesign());
    report = importer.ErrorReport();
    return true;
  });
  ASSERT_NE(ImportDuctFile(file.Path()), nullptr);
  // The cut LINE starts on line 21 of the file: 4 lines of section header
  // and 16 of the first LINE before it.
  EXPECT_EQ(report, (std::vector<std::string>{"Line 21: LINE: Group 31 is missing",
                                              "An end joined to nothing on layer Ducts at 0, 0, 0",
                                              "An end joined to nothing on layer Ducts at 1000, 500, 0",
                                              "A line of length 0 on layer Other at 7, 8, 9"}));
}

TEST(KelDXFDuctImport, ALineHeldBetweenTwoDoneLinesIsMatchedToBoth) {
  // Lines 0 and 2 carry circles at both ends; line 1 joins them.
  std::vector<int> doneOrder;
  DuctImportDialogScope dialog = MatchingDialog(doneOrder);
  auto design = TklDXFDuctImporter::ImportProcedure(DuctImportDrawing()
                                                        .Line(DuctPoint(0, 0), DuctPoint(1000, 0))
                                                        .Circle(DuctPoint(0, 0), 'x', 200)
                                                        .Circle(DuctPoint(1000, 0), 'x', 250)
                                                        .Line(DuctPoint(1000, 0), DuctPoint(1000, 1000))
                                                        .Line(DuctPoint(1000, 1000), DuctPoint(2000, 1000))
                                                        .Circle(DuctPoint(1000, 1000), 'x', 300)
                                                        .Circle(DuctPoint(2000, 1000), 'x', 350)
                                                        .Procedure());
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(doneOrder, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(MatchOf(*design, 2).Neighbour(1), design->PartIDAt(1));
  EXPECT_EQ(MatchOf(*design, 2).Neighbour(2), design->PartIDAt(3));
  EXPECT_EQ(MatchOf(*design, 2).SectionChange, 2);
}

// The match order the rules give when each pass looks at every line in
// order, as the rules are written: the importer finds the same lines
// through its queues.
class ReferenceMatchOrder {
 public:
  explicit ReferenceMatchOrder(TklCTLImporter& graph) : graph_(graph), done_(graph.LineCount(), false) {}

  std::vector<int> Run() {
    for (int i = 0; i < graph_.LineCount(); ++i) {
      if (graph_.Line(i)->HasCircleDiameter()) Done(i);
    }
    for (;;) {
      bool found = false;
      for (int rule = 0; rule < 4 && !found; ++rule) {
        for (int i = 0; i < graph_.LineCount() && !found; ++i) {
          if (!done_[static_cast<std::size_t>(i)] && Passes(rule, graph_.Line(i))) found = Done(i);
        }
      }
      if (!found) return order_;
    }
  }

 private:
  bool Done(int i) {
    done_[static_cast<std::size_t>(i)] = true;
    order_.push_back(i);
    return true;
  }
  bool HasDoneNeighbour(const TklCTLNode* node) const {
    for (int j = 0; j < node->JoinedCount(); ++j) {
      TklCTLNode* other = nullptr;
      TklCTLLine* line = nullptr;
      if (node->JoinedNode(j, other, line) && done_[static_cast<std::size_t>(line->Index())]) return true;
    }
    return false;
  }
  bool Passes(int rule, const TklCTLLine* line) const {
    int withDone = 0;
    for (int i = 0; i < line->NodeCount(); ++i) withDone += HasDoneNeighbour(line->Node(i)) ? 1 : 0;
    switch (rule) {
      case 0: return withDone >= 2;
      case 1: {
        if (line->HasCircleDiameter()) return false;
        const bool start = line->StartNode()->Circle(), end = line->EndNode()->Circle();
        if (!start && !end) return false;
        const TklCTLNode* opposite = start && !end ? static_cast<const TklCTLNode*>(line->EndNode()) : line->StartNode();
        return !opposite->Connection() || HasDoneNeighbour(opposite);
      }
      case 2: return line->CircledNodeCount() == 0 && withDone >= 1;
      default: return true;
    }
  }

  TklCTLImporter& graph_;
  std::vector<bool> done_;
  std::vector<int> order_;
};

TEST(KelDXFDuctImport, TheMatchOrderIsThatOfThePlainRulesOnRandomNetworks) {
  std::mt19937 random(20261214);
  int reordered = 0;
  for (int drawingIndex = 0; drawingIndex < 30; ++drawingIndex) {
    // Lines along a coarse grid, so that they meet end to end, end on
    // middle and across; circles across some ends.
    DuctImportDrawing drawing;
    std::uniform_int_distribution<int> cell(0, 5), length(1, 3), coin(0, 3);
    for (int i = 0; i < 40; ++i) {
      const double x = cell(random) * 100.0, y = cell(random) * 100.0, d = length(random) * 100.0;
      const bool alongX = coin(random) < 2;
      const TqmPointRec a = DuctPoint(x, y), b = alongX ? DuctPoint(x + d, y) : DuctPoint(x, y + d);
      drawing.Line(a, b);
      if (coin(random) == 0) drawing.Circle(a, alongX ? 'x' : 'y', 100.0 + 10 * i);
      if (coin(random) == 0) drawing.Circle(b, alongX ? 'x' : 'y', 150.0 + 10 * i);
    }
    std::vector<int> ruled, reference;
    DuctImportDialogScope dialog([&](TklDXFDuctImporter& importer) {
      // The parts and the graph, then the match alone: the whole-design
      // match that follows it in a generation has nothing to do with the
      // order.
      EXPECT_TRUE(importer.GenerateDesign());
      importer.CTLImporter()->SetMatch(true);
      importer.MatchAll();
      ruled = DoneOrder(importer);
      reference = ReferenceMatchOrder(*importer.CTLImporter()).Run();
      return false;
    });
    EXPECT_EQ(TklDXFDuctImporter::ImportProcedure(drawing.Procedure()), nullptr);
    ASSERT_EQ(ruled.size(), 40U);
    EXPECT_EQ(std::set<int>(ruled.begin(), ruled.end()).size(), 40U);
    EXPECT_EQ(ruled, reference) << "drawing " << drawingIndex;
    reordered += std::is_sorted(ruled.begin(), ruled.end()) ? 0 : 1;
  }
  // The rules, not the drawing order, decided.
  EXPECT_GT(reordered, 20);
}

}  // namespace

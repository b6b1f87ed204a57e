#include "common/ModuleEnvironment.h"
#include "drawing/StreamSpy.h"
#include "dxf/KelCTLDXFImport.h"
#include "dxf/KelDXFImport.h"
#include "dxf/KelENTDataSource.h"
#include "foundation/KelGlobals.h"
#include "foundation/KelParallelSlices.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>

#include <sys/resource.h>

namespace {

TqmPointRec P(double x, double y, double z = 0) { return TqmPointRec{}.Make(x, y, z); }

// A data source filled in memory, an importer over it, and every callback
// written down in order.
class Graph {
 public:
  Graph() {
    callbacks_.LineCreated = [this](TklCTLLine*) { return Note("line"); };
    callbacks_.NodeCreated = [this](TklCTLNode*) { return Note("node"); };
    callbacks_.LinkEndEnd = [this](TklCTLEndNode* a, TklCTLEndNode* b) { return Note("end-end " + Name(a) + " " + Name(b)); };
    callbacks_.LinkEndMid = [this](TklCTLEndNode* a, TklCTLMidNode* b) { return Note("end-mid " + Name(a) + " " + Name(b)); };
    callbacks_.LinkMidMid = [this](TklCTLMidNode* a, TklCTLMidNode* b) { return Note("mid-mid " + Name(a) + " " + Name(b)); };
  }

  void Line(const TqmPointRec& a, const TqmPointRec& b, const std::string& layer = "L") {
    source_.AddEntity(std::make_unique<TklENTLineEntity>(TqmLineRec{}.MakeFromPoints(a, b), source_.LayerNamed(layer)));
  }
  // A circle of the diameter about the axis, centred at the world point.
  void Circle(const TqmPointRec& centre, const TqmVectorRec& axis, double diameter, const std::string& layer = "L") {
    TqmVectorRec x = ZeroVector;
    if (!axis.TryCross(XAxisVector, x)) axis.TryCross(YAxisVector, x);
    TqmVectorRec y = ZeroVector;
    axis.TryCross(x, y);
    source_.AddEntity(std::make_unique<TklENTCircleEntity>(TqmCircleRec{}.MakeFromFrame(centre, x, y, diameter / 2),
                                                           source_.LayerNamed(layer)));
  }

  TklCTLImporter& Importer() {
    if (!importer_) importer_ = std::make_unique<TklCTLImporter>(&source_, callbacks_);
    return *importer_;
  }
  bool Run() { return Importer().Run(); }
  TklCTLLine* LineAt(int i) { return Importer().Line(i); }
  TklENTDataSource& Source() { return source_; }
  TklCTLCallbacks& Callbacks() { return callbacks_; }

  // Joins only, in the order the callbacks came.
  std::vector<std::string> Joins() const {
    std::vector<std::string> joins;
    for (const auto& call : calls_) {
      if (call.find('-') != std::string::npos) joins.push_back(call);
    }
    return joins;
  }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls_.begin(), calls_.end(), call)); }

  // "line.node": the line's index and the node's index on it.
  static std::string Name(TklCTLNode* node) {
    for (int i = 0; i < node->Line()->NodeCount(); ++i) {
      if (node->Line()->Node(i) == node) return std::to_string(node->Line()->Index()) + "." + std::to_string(i);
    }
    return "?";
  }

 private:
  bool Note(const std::string& call) {
    calls_.push_back(call);
    return true;
  }

  TklENTDataSource source_;
  TklCTLCallbacks callbacks_;
  std::unique_ptr<TklCTLImporter> importer_;
  std::vector<std::string> calls_;
};

TEST(KelCTLDXFImport, EndsWithinTheToleranceShareOneConnection) {
  struct Case {
    double gap;
    bool joined;
  };
  for (const Case c : {Case{0, true}, Case{1e-10, true}, Case{9e-10, true}, Case{1e-8, false}, Case{1e-3, false}}) {
    Graph graph;
    graph.Line(P(0, 0), P(10, 0));
    graph.Line(P(10 + c.gap, 0, c.gap), P(20, 5));
    EXPECT_TRUE(graph.Run());
    EXPECT_EQ(graph.Importer().ConnectCount(), c.joined ? 1 : 0) << c.gap;
    EXPECT_EQ(graph.Joins(), c.joined ? std::vector<std::string>{"end-end 1.0 0.1"} : std::vector<std::string>{})
        << c.gap;
    EXPECT_EQ(graph.LineAt(0)->IsConnectedToLine(graph.LineAt(1)), c.joined);
    EXPECT_EQ(graph.Count("line"), 2);
    EXPECT_EQ(graph.Count("node"), 4);
  }
}

TEST(KelCTLDXFImport, ATJunctionJoinsTheEndToAMidNodeThatASecondLineShares) {
  Graph graph;
  graph.Line(P(0, 0), P(10, 0));
  graph.Line(P(5, 0), P(5, 5));
  graph.Line(P(5, 0), P(5, -5));
  graph.Run();
  TklCTLLine* main = graph.LineAt(0);
  ASSERT_EQ(main->MidNodeCount(), 1);
  EXPECT_DOUBLE_EQ(main->MidNode(0)->Fraction(), 0.5);
  ASSERT_EQ(graph.Importer().ConnectCount(), 1);
  TklCTLConnect* connection = graph.Importer().Connect(0);
  ASSERT_EQ(connection->Count(), 3);
  EXPECT_TRUE(connection->HasNode(main->MidNode(0)));
  EXPECT_EQ(main->MidNode(0)->JoinedCount(), 2);
  EXPECT_EQ(graph.Joins(), (std::vector<std::string>{"end-mid 1.0 0.2", "end-end 2.0 1.0", "end-mid 2.0 0.2"}));
}

TEST(KelCTLDXFImport, ACrossingJoinsTwoMidNodes) {
  Graph graph;
  graph.Line(P(0, 0), P(10, 0));
  graph.Line(P(4, -2), P(4, 6));
  graph.Run();
  ASSERT_EQ(graph.LineAt(0)->MidNodeCount(), 1);
  ASSERT_EQ(graph.LineAt(1)->MidNodeCount(), 1);
  EXPECT_DOUBLE_EQ(graph.LineAt(0)->MidNode(0)->Fraction(), 0.4);
  EXPECT_DOUBLE_EQ(graph.LineAt(1)->MidNode(0)->Fraction(), 0.25);
  EXPECT_TRUE(graph.LineAt(0)->MidNode(0)->IsJoinedTo(graph.LineAt(1)->MidNode(0)));
  EXPECT_EQ(graph.Joins(), std::vector<std::string>{"mid-mid 1.2 0.2"});
  // Lines that pass each other in space do not cross.
  Graph apart;
  apart.Line(P(0, 0), P(10, 0));
  apart.Line(P(4, -2, 1), P(4, 6, 1));
  apart.Run();
  EXPECT_EQ(apart.Importer().ConnectCount(), 0);
}

TEST(KelCTLDXFImport, ThreeLinesMeetingAtAPointMakeOneConnectionAndThreeJoins) {
  Graph graph;
  graph.Line(P(0, 0), P(1, 0));
  graph.Line(P(0, 1), P(0, 0));
  graph.Line(P(0, 0), P(0, 0, 1));
  graph.Run();
  ASSERT_EQ(graph.Importer().ConnectCount(), 1);
  EXPECT_EQ(graph.Importer().Connect(0)->Count(), 3);
  EXPECT_EQ(graph.Joins(), (std::vector<std::string>{"end-end 1.1 0.0", "end-end 2.0 0.0", "end-end 2.0 1.1"}));
}

TEST(KelCTLDXFImport, LinesSharingBothEndsJoinAtTheFirstPairOnly) {
  Graph graph;
  graph.Line(P(0, 0), P(10, 0));
  graph.Line(P(10, 0), P(0, 0));
  graph.Run();
  ASSERT_EQ(graph.Importer().ConnectCount(), 1);
  EXPECT_EQ(graph.Joins(), std::vector<std::string>{"end-end 1.1 0.0"});
  EXPECT_EQ(graph.LineAt(0)->EndNode()->Connection(), nullptr);
}

TEST(KelCTLDXFImport, OnlyCirclesAcrossTheLineMarkIt) {
  Graph graph;
  graph.Line(P(0, 0), P(100, 0));
  graph.Line(P(50, 0), P(50, 10));                  // a branch: the mid node at 50 exists
  graph.Circle(P(0, 0), XAxisVector, 80);          // at the start: attached to the end node
  graph.Circle(P(50, 0), XAxisVector.Negated(), 60);  // on the branch's mid node
  graph.Circle(P(80, 0), XAxisVector, 60);         // on the line: a new mid node
  graph.Circle(P(70, 0), ZAxisVector, 40);         // its plane holds the line: ignored
  graph.Circle(P(70, 5), XAxisVector, 40);         // centred off the line: ignored
  graph.Run();
  TklCTLLine* line = graph.LineAt(0);
  ASSERT_NE(line->StartNode()->Circle(), nullptr);
  EXPECT_DOUBLE_EQ(line->StartNode()->Circle()->Diameter(), 80);
  EXPECT_EQ(line->StartNode()->Circle()->Node(), line->StartNode());
  ASSERT_EQ(line->MidNodeCount(), 2);
  EXPECT_DOUBLE_EQ(line->MidNode(0)->Fraction(), 0.5);
  EXPECT_NE(line->MidNode(0)->Connection(), nullptr);
  EXPECT_DOUBLE_EQ(line->MidNode(1)->Fraction(), 0.8);
  EXPECT_EQ(line->CircledNodeCount(), 3);
  EXPECT_EQ(line->CircledMidNode(0), line->MidNode(0));
  EXPECT_EQ(line->CircledMidNode(1), line->MidNode(1));
  EXPECT_EQ(graph.LineAt(1)->CircledNodeCount(), 0);
  EXPECT_TRUE(line->HasCircleDiameter());
  StreamSpy spy;
  line->Draw(spy);
  EXPECT_EQ(spy.DrawLines, 1);
  EXPECT_EQ(spy.Calls.front(), "draw(0,0,0)(100,0,0)");
  EXPECT_GT(spy.Calls.size(), 3u);
}

TEST(KelCTLDXFImport, DiametersComeFromTheCircles) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> circles;  // fraction, diameter
    double d1, d2;
    bool answer;
  };
  const std::vector<Case> cases{
      {"none", {}, 200, 200, false},
      {"start", {{0, 80}}, 80, 200, true},
      {"end", {{1, 90}}, 200, 90, true},
      {"middle", {{0.5, 70}}, 70, 70, true},
      {"taper", {{0.25, 100}, {0.75, 200}}, 50, 250, false},
      {"steep taper stops at 0", {{0.5, 100}, {0.6, 300}}, 0, 1100, false},
      {"three", {{0, 10}, {0.5, 20}, {1, 30}}, 200, 200, false},
  };
  for (const Case& c : cases) {
    Graph graph;
    graph.Line(P(0, 0), P(100, 0));
    for (const auto& [fraction, diameter] : c.circles) graph.Circle(P(100 * fraction, 0), XAxisVector, diameter);
    graph.Run();
    double d1 = 200, d2 = 200;
    EXPECT_EQ(graph.LineAt(0)->GetDiameters(d1, d2), c.answer) << c.name;
    EXPECT_NEAR(d1, c.d1, 1e-9) << c.name;
    EXPECT_NEAR(d2, c.d2, 1e-9) << c.name;
  }
  // Two circles on a line of length 0 keep their own ends.
  Graph point;
  point.Line(P(3, 3), P(3, 3));
  point.Run();
  TklCTLLine* line = point.LineAt(0);
  line->StartNode()->SetCircle(std::make_unique<TklCTLCircle>(&point.Importer(), TqmCircleRec{}.MakeDefault()));
  line->EndNode()->SetCircle(std::make_unique<TklCTLCircle>(
      &point.Importer(), TqmCircleRec{}.MakeFromCentreAndAxis(P(3, 3), ZAxisVector, 4)));
  double d1 = 200, d2 = 200;
  line->GetDiameters(d1, d2);
  EXPECT_EQ(d1, 2);
  EXPECT_EQ(d2, 8);
}

TEST(KelCTLDXFImport, AnUncircledEndFindsItsOneCircledNeighbour) {
  for (bool secondCircle : {false, true}) {
    Graph graph;
    graph.Line(P(0, 0), P(10, 0));
    graph.Line(P(10, 0), P(10, 10));
    graph.Line(P(10, 0), P(10, 0, 10));
    graph.Circle(P(10, 0), YAxisVector, 50);  // on the second line's start only
    if (secondCircle) graph.Circle(P(10, 0, 5), ZAxisVector, 50);  // a mid node of the third line
    graph.Run();
    ASSERT_EQ(graph.Importer().ConnectCount(), 1);
    TklCTLNode* neighbour = nullptr;
    EXPECT_EQ(graph.LineAt(0)->EndNode()->SoleCircledNeighbour(neighbour), !secondCircle);
    if (!secondCircle) {
      EXPECT_EQ(neighbour, graph.LineAt(1)->StartNode());
    }
    EXPECT_FALSE(graph.LineAt(1)->StartNode()->SoleCircledNeighbour(neighbour));
    EXPECT_FALSE(graph.LineAt(0)->StartNode()->SoleCircledNeighbour(neighbour));
  }
}

TEST(KelCTLDXFImport, WithoutALineOnTheSelectedLayersRunAnswersFalse) {
  Graph graph;
  graph.Line(P(0, 0), P(1, 0), "Lines");
  graph.Circle(P(0, 0), XAxisVector, 5, "Marks");
  graph.Callbacks().SelectLayers = [](TklCTLImporter* importer) {
    importer->SelectLayer(importer->Layer(1));
    return true;
  };
  EXPECT_FALSE(graph.Run());
  EXPECT_EQ(graph.Importer().LineCount(), 0);
  EXPECT_EQ(graph.Importer().LayerCount(), 2);
  EXPECT_EQ(graph.Importer().Layer(1)->GetName(), "Marks");
  EXPECT_FALSE(graph.Importer().IsDXFLayerSelected(graph.Source().Layer(0)));
  // A selection that is refused ends the run too.
  Graph refused;
  refused.Line(P(0, 0), P(1, 0));
  refused.Callbacks().SelectLayers = [](TklCTLImporter*) { return false; };
  EXPECT_FALSE(refused.Run());
  EXPECT_EQ(refused.Importer().LineCount(), 0);
}

TEST(KelCTLDXFImport, RebuildMakesTheSameGraphAndClearLeavesNoLinkBehind) {
  Graph graph;
  graph.Line(P(0, 0), P(10, 0));
  graph.Line(P(5, -5), P(5, 5));
  graph.Line(P(10, 0), P(10, 10));
  graph.Run();
  EXPECT_EQ(graph.Source().Entity(0)->CentreLine(), graph.LineAt(0));
  const int nodes = graph.Importer().NodeCount();
  EXPECT_TRUE(graph.Importer().Rebuild());
  EXPECT_EQ(graph.Importer().NodeCount(), nodes);
  EXPECT_EQ(graph.Importer().ConnectCount(), 2);
  graph.Importer().Clear();
  EXPECT_EQ(graph.Source().Entity(0)->CentreLine(), nullptr);
  EXPECT_EQ(graph.Importer().LineCount(), 0);
  EXPECT_EQ(graph.Importer().ConnectCount(), 0);
}

TEST(KelCTLDXFImport, OptionSettersMarkOnlyRealChanges) {
  Graph graph;
  TklCTLImporter& importer = graph.Importer();
  EXPECT_EQ(importer.GetDefaultDiameter(), 200);
  importer.SetDefaultDiameter(200);
  importer.SetGenerate(true);
  importer.SetUseCircles(true);
  importer.SetMatch(false);
  EXPECT_FALSE(importer.IsChanged());
  importer.SetMatch(true);
  EXPECT_TRUE(importer.IsChanged());
  importer.SetChanged(false);
  importer.SetDefaultDiameter(150);
  EXPECT_TRUE(importer.IsChanged());
  graph.Line(P(0, 0), P(1, 0));
  graph.Run();
  TklCTLLayer* layer = importer.Layer(0);
  EXPECT_EQ(layer->GetDiameter(), 150);
  layer->SetLocal(true);
  layer->SetDiameter(90);
  EXPECT_EQ(layer->GetDiameter(), 90);
  layer->ResetLocal();
  EXPECT_EQ(layer->GetDiameter(), 150);
}

TEST(KelCTLDXFImport, TheDefaultDiameterIs200MillimetresInTheLengthUnit) {
  TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
  ASSERT_NE(setting, nullptr);
  setting->SetValue(TklUnits::InchUnit());
  const double inches = TklCTLImporter::StartDiameter();
  Graph graph;
  const double importerDefault = graph.Importer().GetDefaultDiameter();
  setting->SetValue(TklUnits::MillimetreUnit());
  TklGlobalVariableManager::Current()->SetModified(false);
  EXPECT_DOUBLE_EQ(inches, 200 / 25.4);
  EXPECT_DOUBLE_EQ(importerDefault, 200 / 25.4);
  EXPECT_EQ(TklCTLImporter::StartDiameter(), 200);
}

// A duct layout joins at most 256 nodes at one point: one more and the
// place is reported, and every line that meets there is imported unjoined,
// elsewhere too. Below the cap every pair of the nodes is joined.
TEST(KelCTLDXFImport, MoreThan256NodesAtOnePlaceAreRefusedWithAReason) {
  struct Case {
    const char* name;
    int lines;
    bool crossing;  // through the place, else ending there
    bool refused;
  };
  const TqmPointRec centre = P(1.5, -2, 0.25);
  for (const Case c : {Case{"256 ends", 256, false, false}, Case{"257 ends", 257, false, true},
                       Case{"256 crossings", 256, true, false}, Case{"257 crossings", 257, true, true}}) {
    Graph graph;
    for (int i = 0; i < c.lines; ++i) {
      const double angle = 3.0 * i / c.lines;  // distinct directions, none opposite another
      const TqmPointRec far = P(centre.X + 10 * std::cos(angle), centre.Y + 10 * std::sin(angle), centre.Z);
      const TqmPointRec near = c.crossing ? P(2 * centre.X - far.X, 2 * centre.Y - far.Y, centre.Z) : centre;
      graph.Line(near, far);
    }
    // A line joined to the far end of the first one, and a pair of lines away from them.
    const TqmPointRec far = graph.Source().EntityCount() > 0
                                ? static_cast<TklENTLineEntity*>(graph.Source().Entity(0))->Line().EndPoint()
                                : centre;
    graph.Line(far, P(100, 100, 0));
    graph.Line(P(500, 0, 0), P(600, 0, 0));
    graph.Line(P(600, 0, 0), P(600, 100, 0));
    graph.Run();
    const int n = c.lines;
    EXPECT_EQ(graph.Count("line"), n + 3) << c.name;
    EXPECT_EQ(static_cast<int>(graph.Joins().size()), c.refused ? 1 : n * (n - 1) / 2 + 2) << c.name;
    const std::vector<TklCTLReportRec>& report = graph.Importer().Report();
    if (c.refused) {
      ASSERT_EQ(report.size(), 1u) << c.name;
      EXPECT_EQ(report[0].Reason, "too many lines meet at 1.5, -2, 0.25") << c.name;
      EXPECT_TRUE(report[0].Position.SameAs(centre)) << c.name;
      EXPECT_EQ(graph.Importer().ConnectCount(), 1) << c.name;
    } else {
      EXPECT_TRUE(report.empty()) << c.name;
      EXPECT_EQ(graph.Importer().ConnectCount(), 3) << c.name;
    }
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(graph.LineAt(i)->IsRefused(), c.refused) << c.name << " " << i;
      EXPECT_EQ(graph.LineAt(i)->JoinedNodeCount() == 0, c.refused) << c.name << " " << i;
    }
    EXPECT_EQ(graph.LineAt(n)->IsConnectedToLine(graph.LineAt(0)), !c.refused) << c.name;
    EXPECT_FALSE(graph.LineAt(n + 1)->IsRefused()) << c.name;
    EXPECT_TRUE(graph.LineAt(n + 1)->IsConnectedToLine(graph.LineAt(n + 2))) << c.name;
    // A rebuild starts a fresh report.
    graph.Importer().Rebuild();
    EXPECT_EQ(graph.Importer().Report().size(), c.refused ? 1u : 0u) << c.name;
  }
}

TEST(KelCTLDXFImport, ADrawingOf257LinesFromOnePointIsImportedUnjoined) {
  TklDXFImporter reader((TestDataFolder() / "lines-257-from-one-point.dxf").string());
  EXPECT_TRUE(reader.Execute());
  long joins = 0, lines = 0;
  TklCTLCallbacks callbacks;
  callbacks.LineCreated = [&](TklCTLLine*) { return ++lines > 0; };
  callbacks.LinkEndEnd = [&](TklCTLEndNode*, TklCTLEndNode*) { return ++joins > 0; };
  TklCTLImporter importer(reader.DataSource(), callbacks);
  EXPECT_TRUE(importer.Run());
  EXPECT_EQ(lines, 257);
  EXPECT_EQ(joins, 0);
  ASSERT_EQ(importer.Report().size(), 1u);
  EXPECT_EQ(importer.Report()[0].Reason, "too many lines meet at 0, 0, 0");
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kUnderASanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kUnderASanitizer = true;
#else
constexpr bool kUnderASanitizer = false;
#endif
#else
constexpr bool kUnderASanitizer = false;
#endif

// The address space the process has taken, in bytes.
std::size_t AddressSpaceTaken() {
  std::ifstream status("/proc/self/status");
  std::string field;
  std::size_t kilobytes = 0;
  while (status >> field) {
    if (field == "VmSize:" && status >> kilobytes) return kilobytes * 1024;
  }
  return 0;
}

// A star of lines all starting at one point, as a hostile drawing has them:
// 8,000 of them are a file of 430 KB.
void AddStar(Graph& graph, int lines) {
  for (int i = 0; i < lines; ++i) {
    const double angle = 6.0 * i / lines;  // distinct directions, none opposite another
    graph.Line(P(0, 0), P(1000 * std::cos(angle), 1000 * std::sin(angle)));
  }
}

// Two fans of long lines, every line of one crossing every line of the
// other at a place of its own: side lines y = k from x = -1 to side, then
// side lines x = k from y = -1 to side. 3,000 of them are a file of 250 KB.
void AddCrossingFans(Graph& graph, int side) {
  for (int k = 0; k < side; ++k) graph.Line(P(-1, k), P(side, k));
  for (int k = 0; k < side; ++k) graph.Line(P(k, -1), P(k, side));
}

// A duct layout's centre line is crossed or met at no more than 512 places.
constexpr int kMostCrossed = 512;

// What the fans come to, related in order: the first 513 lines of each fan
// cross 513 of the other and are refused (the others' crossings keep their
// places), and so on for each whole 513; the lines left all join as always.
struct CrossingOutcome {
  int refused;  // of each fan, the first ones
  long joins;
};
CrossingOutcome CrossingFansOutcome(int side) {
  const int refused = side / (kMostCrossed + 1) * (kMostCrossed + 1);
  const long rest = side - refused;
  return {refused, rest * rest};
}

// Whether the build came to that: each refused line reported with its ends,
// every other line joined at each of its crossings.
bool IsTheCrossingOutcome(Graph& graph, int side, long joins) {
  const CrossingOutcome expected = CrossingFansOutcome(side);
  const std::vector<TklCTLReportRec>& report = graph.Importer().Report();
  if (joins != expected.joins || static_cast<int>(report.size()) != 2 * expected.refused) return false;
  std::set<std::string> reported;
  for (const TklCTLReportRec& refused : report) reported.insert(refused.Reason);
  for (int i = 0; i < 2 * side; ++i) {
    TklCTLLine* line = graph.LineAt(i);
    const bool refused = i % side < expected.refused;
    const TqmLineRec segment = line->GetLine();
    const std::string reason = "too many lines cross the line from " + TklCTLImporter::PlaceText(segment.StartPoint()) +
                               " to " + TklCTLImporter::PlaceText(segment.EndPoint());
    if (line->IsRefused() != refused || reported.contains(reason) != refused) return false;
    if (line->JoinedNodeCount() != (refused ? 0 : side - expected.refused)) return false;
  }
  return true;
}

// A graph whose joins are counted, not written down.
long RunCounting(Graph& graph) {
  long joins = 0;
  graph.Callbacks().LinkMidMid = [&](TklCTLMidNode*, TklCTLMidNode*) { return ++joins > 0; };
  graph.Callbacks().LinkEndMid = [&](TklCTLEndNode*, TklCTLMidNode*) { return ++joins > 0; };
  graph.Callbacks().LinkEndEnd = [&](TklCTLEndNode*, TklCTLEndNode*) { return ++joins > 0; };
  return graph.Run() ? joins : -1;
}

// A line crossed at 512 places joins at each as always; at 513 it is
// reported and imported unjoined, and so is every line that passes the
// bound after it; the lines that stay within it join as always.
TEST(KelCTLDXFImport, ALineCrossedAtMoreThan512PlacesIsRefusedWithAReason) {
  EXPECT_EQ(CrossingFansOutcome(kMostCrossed).refused, 0);
  EXPECT_EQ(CrossingFansOutcome(kMostCrossed).joins, 512L * 512);
  EXPECT_EQ(CrossingFansOutcome(kMostCrossed + 1).joins, 0);
  // The drawing's own bound of crossings aside: 600 lines a fan pass it.
  const TklCTLImporter::MidNodesHeldScope roomy(std::size_t{1} << 21);
  for (const int side : {kMostCrossed, kMostCrossed + 1, 600}) {
    SCOPED_TRACE(side);
    Graph graph;
    AddCrossingFans(graph, side);
    const long joins = RunCounting(graph);
    EXPECT_TRUE(IsTheCrossingOutcome(graph, side, joins)) << joins << " joins, " << graph.Importer().Report().size()
                                                          << " refused";
  }
}

// One line more crosses the first line of fans at the bound: that line
// alone is refused, reported with its ends.
TEST(KelCTLDXFImport, OneCrossingMoreRefusesOnlyTheLineItCrosses) {
  Graph graph;
  AddCrossingFans(graph, kMostCrossed);
  graph.Line(P(-0.5, -0.25), P(-0.5, 0.25));
  const long joins = RunCounting(graph);
  EXPECT_EQ(joins, 511L * 512);
  ASSERT_EQ(graph.Importer().Report().size(), 1u);
  EXPECT_EQ(graph.Importer().Report()[0].Reason, "too many lines cross the line from -1, 0, 0 to 512, 0, 0");
  EXPECT_TRUE(graph.Importer().Report()[0].Position.SameAs(P(-1, 0)));
  for (int i = 0; i <= 2 * kMostCrossed; ++i) {
    EXPECT_EQ(graph.LineAt(i)->IsRefused(), i == 0) << i;
    const int joined = i == 0 || i == 2 * kMostCrossed ? 0 : i < kMostCrossed ? 512 : 511;
    EXPECT_EQ(graph.LineAt(i)->JoinedNodeCount(), joined) << i;
  }
}

// In a child process: builds the drawing with the address space allowed
// to grow by so many bytes (not under a sanitizer, whose shadow memory
// takes the address space whole); 0 where the build came to a sound
// outcome.
int BuildWithin(Graph& graph, std::size_t growth, const std::function<bool(Graph&)>& sound) {
  if (!kUnderASanitizer) {
    const std::size_t taken = AddressSpaceTaken();
    const rlimit limit{taken + growth, RLIM_INFINITY};
    if (taken == 0 || setrlimit(RLIMIT_AS, &limit) != 0) return 2;
  }
  return graph.Run() && sound(graph) ? 0 : 1;
}

bool EveryLineRefused(Graph& graph, int from, int to) {
  for (int i = from; i < to; ++i) {
    if (!graph.LineAt(i)->IsRefused()) return false;
  }
  return true;
}

// 0 where the star's place was refused and every line imported unjoined.
int BuildStarWithin(int lines, std::size_t growth) {
  Graph graph;
  AddStar(graph, lines);
  return BuildWithin(graph, growth, [lines](Graph& built) {
    return built.Joins().empty() && built.Importer().Report().size() == 1 &&
           built.Importer().Report()[0].Reason == "too many lines meet at 0, 0, 0" &&
           EveryLineRefused(built, 0, lines);
  });
}

// A crowd of lines through one place makes as many pairs as the square of
// its lines: their facts are held a round at a time, within the drawing's
// size, and the place is refused in the round that reaches it. 8,000 lines
// from one point are built within 300 MB.
TEST(KelCTLDXFImport, EightThousandLinesFromOnePointAreRefusedWithin300MB) {
  EXPECT_EXIT(std::_Exit(BuildStarWithin(8000, std::size_t{300} << 20)), ::testing::ExitedWithCode(0), "");
}

bool IsCrowdedDrawingReason(const std::string& reason) {
  return reason.starts_with("too many lines cross one another: from the line from ");
}

// Two fans of 2,000 lines, each line crossing every line of the other: four
// million crossings, which no duct layout holds and which would take
// gigabytes. Built within 300 MB: every line of the first fan is refused,
// either crossed too often itself or crossing once the drawing holds too
// many crossings, which is reported once; nothing is joined.
TEST(KelCTLDXFImport, FourThousandLinesAllCrossingOneAnotherAreRefusedWithin300MB) {
  // Under a sanitizer no limit can be set, and the outcome is the small
  // drawing's below: what is left to show is the memory.
  if (kUnderASanitizer) GTEST_SKIP() << "the address space cannot be limited under a sanitizer";
  const auto build = [] {
    Graph graph;
    AddCrossingFans(graph, 2000);
    return BuildWithin(graph, std::size_t{300} << 20, [](Graph& built) {
      const std::vector<TklCTLReportRec>& report = built.Importer().Report();
      return built.Joins().empty() && EveryLineRefused(built, 0, 2000) &&
             std::count_if(report.begin(), report.end(), [](const TklCTLReportRec& refused) {
               return IsCrowdedDrawingReason(refused.Reason);
             }) == 1;
    });
  };
  EXPECT_EXIT(std::_Exit(build()), ::testing::ExitedWithCode(0), "");
}

// With the drawing's mid nodes bounded at so many, fans of 8 lines: the
// first fan's lines join each of their 8 crossings (two mid nodes each)
// while the bound holds them; from the line whose crossing passes it on,
// the first fan's lines are refused, the first of them reported.
TEST(KelCTLDXFImport, TheLinesCrossedPastTheDrawingsBoundAreRefusedTheFirstReported) {
  constexpr int kSide = 8;
  struct Case {
    std::size_t bound;
    int joinedLines;  // of the first fan, the first ones
  };
  for (const Case& c : {Case{2 * kSide * 1, 1}, Case{2 * kSide * 1 - 1, 0}, Case{2 * kSide * 5, 5},
                        Case{2 * kSide * 5 + 1, 5}, Case{2 * kSide * kSide - 1, kSide - 1},
                        Case{2 * kSide * kSide, kSide}}) {
    SCOPED_TRACE(c.bound);
    const TklCTLImporter::MidNodesHeldScope bound(c.bound);
    Graph graph;
    AddCrossingFans(graph, kSide);
    EXPECT_EQ(RunCounting(graph), static_cast<long>(c.joinedLines) * kSide);
    const std::vector<TklCTLReportRec>& report = graph.Importer().Report();
    if (c.joinedLines == kSide) {
      EXPECT_TRUE(report.empty());
      continue;
    }
    ASSERT_EQ(report.size(), 1u);
    const std::string first = std::to_string(c.joinedLines);
    EXPECT_EQ(report[0].Reason, "too many lines cross one another: from the line from -1, " + first + ", 0 to 8, " +
                                    first + ", 0 on, lines that cross are imported unjoined");
    EXPECT_TRUE(report[0].Position.SameAs(P(-1, c.joinedLines)));
    for (int i = 0; i < 2 * kSide; ++i) {
      EXPECT_EQ(graph.LineAt(i)->IsRefused(), i < kSide && i >= c.joinedLines) << i;
      EXPECT_EQ(graph.LineAt(i)->JoinedNodeCount(), i < kSide ? (i < c.joinedLines ? kSide : 0) : c.joinedLines)
          << i;
    }
  }
}

// The graph made by relating every ordered pair of the lines, one by one:
// what the importer's build must come to.
void RelateEveryOrderedPair(Graph& full) {
  TklCTLImporter& importer = full.Importer();
  importer.BuildLayers();
  importer.SelectAllLayers();
  for (int i = 0; i < full.Source().EntityCount(); ++i) {
    importer.CreateLine(importer.Layer(0), static_cast<TklENTLineEntity*>(full.Source().Entity(i)));
  }
  for (int a = 0; a < importer.LineCount(); ++a) {
    for (int b = 0; b < importer.LineCount(); ++b) {
      if (a != b) importer.Line(a)->Relate(importer.Line(b));
    }
  }
  importer.GenerateAll();
}

void ExpectTheSameNodes(Graph& fast, Graph& full) {
  ASSERT_EQ(fast.Importer().NodeCount(), full.Importer().NodeCount());
  for (int i = 0; i < full.Importer().NodeCount(); ++i) {
    EXPECT_TRUE(fast.Importer().Node(i)->Position().SameAs(full.Importer().Node(i)->Position())) << i;
  }
}

void ExpectTheSameGraph(Graph& fast, Graph& full) {
  EXPECT_EQ(fast.Joins(), full.Joins());
  ExpectTheSameNodes(fast, full);
}

// The graph built through the grid equals the one built by relating every
// ordered pair of lines, on a tangle of lines that touch, cross, overlap and
// nearly meet; and again with long lines through it, which coarsen the cells.
void ExpectTheGridFindsEveryContact(int longLines) {
  SCOPED_TRACE(longLines);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 12);
  std::uniform_int_distribution<int> nudge(0, 3);
  Graph fast, full;
  // Diagonals 100,000 long that pass through the tangle and end in it,
  // first: each relates to the short lines before they relate to it.
  for (int i = 0; i < longLines; ++i) {
    const TqmPointRec a = P(coordinate(random), coordinate(random), 0);
    const TqmPointRec b = P(a.X - 70000 - i, a.Y - 70000, 0);
    fast.Line(a, b);
    full.Line(a, b);
  }
  for (int i = 0; i < 150; ++i) {
    TqmPointRec a = P(coordinate(random), coordinate(random), coordinate(random) < 3 ? 1 : 0);
    TqmPointRec b = P(coordinate(random), coordinate(random), 0);
    if (nudge(random) == 0) b.X += 5e-10;
    fast.Line(a, b);
    full.Line(a, b);
  }
  fast.Run();
  RelateEveryOrderedPair(full);
  EXPECT_GT(full.Joins().size(), 100u);
  ExpectTheSameGraph(fast, full);
}

TEST(KelCTLDXFImport, TheGridFindsEveryContactOfTheFullPairing) {
  for (const int longLines : {0, 8}) ExpectTheGridFindsEveryContact(longLines);
}

// More lines in one cell than one connection may join, none of them refused:
// a stack of 257 lines a thousandth apart, crossed by one upright line and
// touched at their ends; and two lines meeting 10,000,000 away, so the
// cells lie far apart. The graph is still that of the full pairing.
void ExpectACrowdedCellAndCellsFarApartFindEveryContact() {
  Graph fast, full;
  for (Graph* graph : {&fast, &full}) {
    for (int i = 0; i < 257; ++i) graph->Line(P(0, 0, i * 1e-3), P(10, 0, i * 1e-3));
    graph->Line(P(5, 0, -1), P(5, 0, 1));
    graph->Line(P(10, 0, 0), P(10, 10, 0));
    graph->Line(P(10, 10, 0), P(0, 0, 0.256));
    graph->Line(P(1e7, 0, 0), P(1e7 + 10, 0, 0));
    graph->Line(P(1e7 + 10, 0, 0), P(1e7 + 10, 10, 0));
  }
  fast.Run();
  RelateEveryOrderedPair(full);
  // A crossing for each line of the stack, and four ends meeting.
  EXPECT_EQ(full.Joins().size(), 257u + 4);
  ExpectTheSameGraph(fast, full);
}

TEST(KelCTLDXFImport, ACrowdedCellAndCellsFarApartFindEveryContactOfTheFullPairing) {
  ExpectACrowdedCellAndCellsFarApartFindEveryContact();
}

// A build makes its lines and their end nodes side by side in blocks; a
// line of the line factory comes from the heap, its end nodes still from a
// block; lines made outside a build, and mid nodes, from the heap. The
// graph is the same as the full pairing's, made all on the heap, and a
// rebuild and the importer's end free every block (the sanitizer build
// finds none left behind).
TEST(KelCTLDXFImport, ABuildMakesItsLinesAndEndNodesInBlocks) {
  for (const bool factory : {false, true}) {
    SCOPED_TRACE(factory);
    Graph fast, full;
    if (factory) {
      fast.Callbacks().LineFactory = [](TklCTLImporter* importer, TklCTLLayer* layer, TklENTLineEntity* entity) {
        return std::make_unique<TklCTLLine>(importer, layer, entity);
      };
    }
    for (Graph* graph : {&fast, &full}) {
      for (int i = 0; i < 40; ++i) graph->Line(P(i, 0), P(i, 10));
      for (int i = 0; i < 40; ++i) graph->Line(P(-1, 0.1 * i), P(40, 0.1 * i));
    }
    for (int round = 0; round < 2; ++round) {
      if (round == 0) {
        ASSERT_TRUE(fast.Run());
      } else {
        ASSERT_TRUE(fast.Importer().Rebuild());
      }
      for (int i = 0; i < fast.Importer().LineCount(); ++i) {
        const TklCTLLine* line = fast.LineAt(i);
        EXPECT_EQ(line->MadeInBlock() != nullptr, !factory) << i;
        EXPECT_NE(line->StartNode()->MadeInBlock(), nullptr) << i;
        EXPECT_NE(line->EndNode()->MadeInBlock(), nullptr) << i;
        for (int m = 0; m < line->MidNodeCount(); ++m) EXPECT_EQ(line->MidNode(m)->MadeInBlock(), nullptr) << i;
      }
    }
    RelateEveryOrderedPair(full);
    for (int i = 0; i < full.Importer().LineCount(); ++i) {
      EXPECT_EQ(full.LineAt(i)->MadeInBlock(), nullptr);
      EXPECT_EQ(full.LineAt(i)->StartNode()->MadeInBlock(), nullptr);
    }
    EXPECT_EQ(full.Joins().size(), 40u * 40u);
    // Both builds of the fast graph sent their joins: the rebuild's are the
    // full pairing's, and so are its nodes.
    const std::vector<std::string> joins = fast.Joins();
    ASSERT_EQ(joins.size(), 2 * full.Joins().size());
    EXPECT_EQ(std::vector<std::string>(joins.begin() + static_cast<std::ptrdiff_t>(joins.size() / 2), joins.end()),
              full.Joins());
    ExpectTheSameNodes(fast, full);
  }
}

// Far from the origin, the crossing test of two lines can find their
// crossing from the second line where it misses it from the first (each
// works in its own line's frame). The pair is related from the second line
// too, at that line's turn: before its pair with a third line that crosses
// it plainly, as in the full pairing.
void ExpectACrossingFoundOnlyFromTheSecondLineJoinsInItsTurn() {
  Graph fast, full;
  for (Graph* graph : {&fast, &full}) {
    graph->Line(P(240149.89161367322, -104525.2064673429), P(240149.89161349917, -104052.06431668995));
    graph->Line(P(239807.4748340779, -104325.13211807422), P(240407.4748340779, -104313.04283095092));
    graph->Line(P(240300, -104400), P(240300, -104250));
  }
  fast.Run();
  RelateEveryOrderedPair(full);
  TqmPointRec x;
  ASSERT_FALSE(fast.LineAt(0)->CrossesAt(*fast.LineAt(1), x));
  ASSERT_TRUE(fast.LineAt(1)->CrossesAt(*fast.LineAt(0), x));
  EXPECT_EQ(full.Joins(), (std::vector<std::string>{"mid-mid 0.2 1.2", "mid-mid 2.2 1.3"}));
  ExpectTheSameGraph(fast, full);
}

TEST(KelCTLDXFImport, ACrossingFoundOnlyFromTheSecondLineJoinsInItsTurn) {
  ExpectACrossingFoundOnlyFromTheSecondLineJoinsInItsTurn();
}

// The joins of a tangle of lines that touch, cross, overlap and nearly meet
// (data/make_centre_line_tangle.py), in the order they come, are the ones
// recorded before the pairs were first tested by their boxes.
void ExpectTheJoinsOfATangleAsRecorded() {
  TklDXFImporter reader((TestDataFolder() / "centre-line-tangle.dxf").string());
  ASSERT_TRUE(reader.Execute());
  std::vector<std::string> joins;
  TklCTLCallbacks callbacks;
  callbacks.LinkEndEnd = [&](TklCTLEndNode* a, TklCTLEndNode* b) {
    joins.push_back("end-end " + Graph::Name(a) + " " + Graph::Name(b));
    return true;
  };
  callbacks.LinkEndMid = [&](TklCTLEndNode* a, TklCTLMidNode* b) {
    joins.push_back("end-mid " + Graph::Name(a) + " " + Graph::Name(b));
    return true;
  };
  callbacks.LinkMidMid = [&](TklCTLMidNode* a, TklCTLMidNode* b) {
    joins.push_back("mid-mid " + Graph::Name(a) + " " + Graph::Name(b));
    return true;
  };
  ASSERT_TRUE(TklCTLImporter::ImportFrom(reader.DataSource(), callbacks));
  std::ifstream recorded(TestDataFolder() / "centre-line-tangle.joins.txt");
  std::vector<std::string> expected;
  for (std::string line; std::getline(recorded, line);) expected.push_back(line);
  ASSERT_GT(expected.size(), 500u);
  EXPECT_EQ(joins, expected);
}

TEST(KelCTLDXFImport, TheJoinsOfATangleStayAsRecorded) { ExpectTheJoinsOfATangleAsRecorded(); }

}  // namespace

namespace {

// Side runs of lines each way, 1000 apart, every line of a run joined end to
// end with the next and crossing a run of the other direction at its middle.
void AddStreetGrid(Graph& graph, int side) {
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      graph.Line(P(j * 1000.0, i * 1000.0 + 500), P((j + 1) * 1000.0, i * 1000.0 + 500));
      graph.Line(P(i * 1000.0 + 500, j * 1000.0), P(i * 1000.0 + 500, (j + 1) * 1000.0));
    }
  }
}

}  // namespace

// A street grid large enough that its lines and end nodes are made in an
// object arena rather than in blocks: each run of lines joined end to end,
// every run crossing every run of the other direction once; a rebuild
// finds the same joins, and the importer's end frees them all.
TEST(KelCTLDXFImport, ALargeStreetGridFindsEveryJoinOfItsRunsAndCrossings) {
  constexpr int kSide = 60;
  Graph graph;
  AddStreetGrid(graph, kSide);
  ASSERT_TRUE(graph.Run());
  const std::vector<std::string> joins = graph.Joins();
  EXPECT_EQ(joins.size(), static_cast<std::size_t>(2 * kSide * (kSide - 1) + kSide * kSide));
  ASSERT_TRUE(graph.Importer().Rebuild());
  const std::vector<std::string> again = graph.Joins();
  ASSERT_EQ(again.size(), 2 * joins.size());
  EXPECT_EQ(std::vector<std::string>(again.begin() + static_cast<std::ptrdiff_t>(joins.size()), again.end()), joins);
}

namespace {

// FNV-1a over 64-bit words.
class GraphChecksum {
 public:
  void Mix(std::uint64_t value) { sum_ = (sum_ ^ value) * 0x100000001b3ull; }
  void Mix(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Mix(bits);
  }
  std::uint64_t Sum() const { return sum_; }

 private:
  std::uint64_t sum_ = 0xcbf29ce484222325ull;
};

// A node by its line's index and its place among the line's nodes.
void MixNode(GraphChecksum& sum, const TklCTLNode* node) {
  sum.Mix(static_cast<std::uint64_t>(node->Line()->Index()));
  if (const auto* end = dynamic_cast<const TklCTLEndNode*>(node)) {
    sum.Mix(static_cast<std::uint64_t>(end->EndIndex()));
  } else {
    sum.Mix(2 + static_cast<std::uint64_t>(static_cast<const TklCTLMidNode*>(node)->MidIndex()));
  }
}

// The whole graph of a street grid, pinned by a checksum taken from the
// graph before it was made faster: every join in the order it came, every
// node in the importer's order with its place to the bit, and every
// connection in order with its nodes. A faster build makes the same graph.
void ExpectTheStreetGridGraphPinnedBeforeItWasMadeFaster() {
  constexpr int kSide = 40;
  Graph graph;
  AddStreetGrid(graph, kSide);
  GraphChecksum joins;
  TklCTLCallbacks& callbacks = graph.Callbacks();
  callbacks.LinkEndEnd = [&](TklCTLEndNode* a, TklCTLEndNode* b) {
    joins.Mix(std::uint64_t{0});
    MixNode(joins, a);
    MixNode(joins, b);
    return true;
  };
  callbacks.LinkMidMid = [&](TklCTLMidNode* a, TklCTLMidNode* b) {
    joins.Mix(std::uint64_t{2});
    MixNode(joins, a);
    MixNode(joins, b);
    return true;
  };
  ASSERT_TRUE(graph.Run());
  TklCTLImporter& importer = graph.Importer();
  ASSERT_EQ(importer.ConnectCount(), 2 * kSide * (kSide - 1) + kSide * kSide);
  GraphChecksum structure;
  std::map<const TklCTLConnect*, int> connectIndex;
  for (int i = 0; i < importer.ConnectCount(); ++i) connectIndex[importer.Connect(i)] = i;
  for (int i = 0; i < importer.NodeCount(); ++i) {
    const TklCTLNode* node = importer.Node(i);
    MixNode(structure, node);
    const TqmPointRec place = node->Position();
    for (const double v : {place.X, place.Y, place.Z}) structure.Mix(v);
    structure.Mix(static_cast<std::uint64_t>(node->Connection() ? connectIndex.at(node->Connection()) + 1 : 0));
  }
  for (int i = 0; i < importer.ConnectCount(); ++i) {
    const TklCTLConnect* connect = importer.Connect(i);
    structure.Mix(static_cast<std::uint64_t>(connect->Count()));
    for (int k = 0; k < connect->Count(); ++k) MixNode(structure, connect->Node(k));
  }
  EXPECT_EQ(joins.Sum(), 0x75c5327a583de8edull);
  EXPECT_EQ(structure.Sum(), 0x9a4b2a95aa65d97bull);
}

}  // namespace

TEST(KelCTLDXFImport, AStreetGridMakesTheGraphPinnedBeforeItWasMadeFaster) {
  ExpectTheStreetGridGraphPinnedBeforeItWasMadeFaster();
}

// What the segments alone tell of the pairs is found over slices of the
// lines side by side. However the lines are sliced (a slice of one line,
// slices of a few lines on more cores than slices, a few slices), the build
// makes the graph of the full pairing: the walks of crowded cells and of
// long lines, the pairs related again from their second line, the joins a
// drawing was recorded with and the street grid pinned by its checksums.
// A place where too many lines meet is refused as it is without slices.
// The same holds when the facts are held in rounds of a few lines, down to
// a line a round.
TEST(KelCTLDXFImport, ABuildOverSlicesOfTheLinesMakesTheSameGraph) {
  struct Slicing {
    std::size_t fewest, cores;
    // The most facts held at once, in rounds; 0 for the importer's own bound.
    std::size_t facts;
  };
  for (const Slicing slicing : {Slicing{std::size_t{1} << 20, 1, 0}, Slicing{1, 3, 0}, Slicing{7, 64, 0},
                                Slicing{50, 2, 0}, Slicing{std::size_t{1} << 20, 1, 1}, Slicing{50, 2, 40}}) {
    SCOPED_TRACE(std::to_string(slicing.fewest) + " lines a slice, " + std::to_string(slicing.cores) + " cores, " +
                 std::to_string(slicing.facts) + " facts held");
    const TklParallelSlices::Scope scope(slicing.fewest, slicing.cores);
    const TklCTLImporter::FactsHeldScope facts(slicing.facts);
    for (const int longLines : {0, 8}) ExpectTheGridFindsEveryContact(longLines);
    ExpectACrowdedCellAndCellsFarApartFindEveryContact();
    ExpectACrossingFoundOnlyFromTheSecondLineJoinsInItsTurn();
    ExpectTheJoinsOfATangleAsRecorded();
    ExpectTheStreetGridGraphPinnedBeforeItWasMadeFaster();
    // 257 lines through one place, and a pair of lines joined away from it.
    Graph graph;
    for (int i = 0; i < 257; ++i) {
      const double angle = 3.0 * i / 257;
      graph.Line(P(-10 * std::cos(angle), -10 * std::sin(angle)), P(10 * std::cos(angle), 10 * std::sin(angle)));
    }
    graph.Line(P(500, 0), P(600, 0));
    graph.Line(P(600, 0), P(600, 100));
    ASSERT_TRUE(graph.Run());
    ASSERT_EQ(graph.Importer().Report().size(), 1u);
    EXPECT_EQ(graph.Importer().Report()[0].Reason, "too many lines meet at 0, 0, 0");
    EXPECT_EQ(graph.Joins(), (std::vector<std::string>{"end-end 258.0 257.1"}));
    for (int i = 0; i < 257; ++i) EXPECT_TRUE(graph.LineAt(i)->IsRefused()) << i;
  }
}


/*
 * Checks special parts, which clone a definition design and shape the clone, the designs that hold
 * such parts, and the creators that build a design from a text file. A part regenerates when its
 * definition is set, when asked to and when a dimension is edited; each time it calls
 * GeneratedChanged and then fires SignalRegenerated or has it counted alongside. Loading a file
 * looks up the creator named on the DesignType line and passes the remaining lines to the new
 * design.
 */
#include "DesignFixture.h"
#include "PartDrawingSpy.h"
#include "SignalCounter.h"
#include "common/ModuleEnvironment.h"
#include "model/KelSpecialCreator.h"
#include "model/KestSpecial.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace arc_test_KestSpecialTest {
namespace {

namespace {

// Counts the designs it shapes; a recognised special part of its own class.
class ShapedPart : public SpecialPartyp {
 public:
  // The addresses are kept for counting and comparing only; the tests do not follow them, as a
  // later regeneration replaces the design.
  void GeneratedChanged(Assemblytyp& generated) override { shaped.push_back(&generated); }
  // Exact class only: a class derived from TestDesign would not match.
  bool MatchesDesignClass(const std::type_info& cls) const override { return cls == typeid(TestDesign); }
  std::unique_ptr<Assemblytyp> CreateDesignOfClass(const std::type_info&) const override {
    return std::make_unique<TestDesign>();
  }
  std::vector<Assemblytyp*> shaped;
};

// Keeps the lines of its design file.
class LineDesign : public SpecialAssemblytyp {
 public:
  // With 0 returned for each line, loading goes on to the end and hands over the design.
  int ReadDesignLine(const std::string& line) override {
    lines.push_back(line);
    return 0;
  }
  std::vector<std::string> lines;
};

TEST(SpecialPart, RegeneratingNeedsADefinitionAndMakesANewCloneEachTime) {
  ShapedPart part;
  SignalCounter regenerated;
  regenerated.Listen(&part, TklSignalKey(&part, TKL_OPERATION(SpecialPartyp, SignalRegenerated)));
  EXPECT_FALSE(part.Regenerate());
  EXPECT_EQ(part.GetGenerated(), nullptr);
  EXPECT_EQ(regenerated.Fired, 0);

  TestDesign definition;
  definition.AddTestPart({0.0, 1.0});
  definition.AddTestPart({0.0, 2.0}, 1.0);
  // Setting the definition already regenerates, with no call to Regenerate: a clone is there and
  // the signal has fired once.
  part.SetDefinition(&definition);
  Assemblytyp* first = part.GetGenerated();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, &definition);
  EXPECT_EQ(first->PartCount(), 2);
  EXPECT_EQ(regenerated.Fired, 1);
  EXPECT_EQ(regenerated.LastArgs, std::vector<TklObject*>{&part});

  EXPECT_TRUE(part.Regenerate());
  EXPECT_NE(part.GetGenerated(), first);
  EXPECT_EQ(regenerated.Fired, 2);
  // An edit of any dimension regenerates as well.
  part.DimensionEdited(nullptr, "Radius", nullptr);
  EXPECT_EQ(regenerated.Fired, 3);
  // One each for SetDefinition, Regenerate and DimensionEdited.
  EXPECT_EQ(part.shaped.size(), 3u);
  EXPECT_EQ(part.shaped.back(), part.GetGenerated());
  EXPECT_TRUE(part.ShowSelectedRepresentation());
  EXPECT_TRUE(part.IsValid());
}

TEST(SpecialPart, PassingTheDefinitionShapesItInPlaceAndKeepsNothingGenerated) {
  ShapedPart part;
  EXPECT_FALSE(part.PassDefinition());
  TestDesign definition;
  part.SetDefinition(&definition);
  // SetDefinition has just made a clone; passing the definition shapes the definition itself and
  // leaves no clone, yet the part still has its definition.
  EXPECT_TRUE(part.PassDefinition());
  EXPECT_EQ(part.shaped.back(), &definition);
  EXPECT_EQ(part.GetGenerated(), nullptr);
  EXPECT_TRUE(part.HasDefinition());
}

TEST(SpecialPart, WithoutAGeneratedDesignItDrawsAndAddsNothing) {
  SpecialPartyp part;
  LineSpy spy;
  part.Draw(spy);
  part.DrawRepresentation(spy);
  EXPECT_TRUE(spy.Calls.empty());
  TestDesign patterns;
  part.AddPatternPartsTo(patterns);
  EXPECT_EQ(patterns.PartCount(), 0);
  EXPECT_FALSE(part.ShowSelectedRepresentation());
  EXPECT_FALSE(part.ShowRequestedRepresentation());

  // A definition freed elsewhere is forgotten.
  auto definition = std::make_unique<TestDesign>();
  part.SetDefinition(definition.get());
  // The part holds the definition without owning it and has to notice its end. The tests above
  // rely on this too: their definition is declared after the part and so is destroyed first.
  definition.reset();
  EXPECT_FALSE(part.HasDefinition());
  EXPECT_FALSE(part.Regenerate());
}

TEST(SpecialDesign, AnswersDesignClassQuestionsThroughItsFirstSpecialPart) {
  SpecialAssemblytyp design;
  EXPECT_FALSE(design.MatchesDesignClass(typeid(TestDesign)));
  EXPECT_EQ(design.CreateDesignOfClass(), nullptr);
  design.AddPart(std::make_unique<TestPart>());
  design.AddPart(std::make_unique<ShapedPart>());
  // The plain part at 1 is passed over; parts are numbered from 1.
  EXPECT_EQ(design.FirstSpecialPart(), design.GetPart(2));
  EXPECT_TRUE(design.MatchesDesignClass(typeid(TestDesign)));
  EXPECT_NE(design.CreateDesignOfClass(), nullptr);
  EXPECT_TRUE(design.IsValid());
}

TEST(SpecialCreators, FindIsExactAndDesignFilesNameTheirCreator) {
  TklSpecialCreatorManager manager;
  manager.Add(std::make_unique<TklSpecialCreator>("Chute", [] { return std::make_unique<LineDesign>(); }));
  // Duplicate names are kept and the first one added wins. If this one were found instead, the
  // load of chute.txt below would give null.
  manager.Add(std::make_unique<TklSpecialCreator>("Chute", [] { return nullptr; }));
  EXPECT_EQ(manager.Count(), 2);
  EXPECT_EQ(manager.Find("Chute"), manager.Item(0));
  EXPECT_EQ(manager.Find("chute"), nullptr);
  EXPECT_EQ(manager.CreateDesign("Dome"), nullptr);

  TemporaryFolder folder;
  // Binary mode keeps the \r\n as written on any platform. The temporary stream closes at the end
  // of its statement, so the file is complete before its path is returned.
  auto write = [&folder](const std::string& name, const std::string& text) {
    std::ofstream(folder.Path() / name, std::ios::binary) << text;
    return folder.Path() / name;
  };
  struct Case {
    const char* name;
    std::string text;
  };
  // The type line is matched by case and its value is taken as it stands, so " Chute" with the
  // space finds no creator.
  const std::vector<Case> refused{
      {"empty", ""},
      {"blank lines only", "\r\n\r\n"},
      {"wrong case", "designtype=Chute\r\nA=1\r\n"},
      {"unknown", "DesignType=Dome\r\nA=1\r\n"},
      {"not trimmed", "DesignType= Chute\r\n"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(manager.LoadDesignFile(write("design.txt", c.text)), nullptr);
  }
  EXPECT_EQ(manager.LoadDesignFile(folder.Path() / "missing.txt"), nullptr);
  // A folder is refused like a missing file, with null.
  EXPECT_EQ(manager.LoadDesignFile(folder.Path()), nullptr);

  // Blank lines are skipped, also before the type line, and so is the line starting with $. The
  // design gets neither the type line nor the line ends.
  auto design = manager.LoadDesignFile(write("chute.txt", "\r\nDesignType=Chute\r\nA=1\r\n$ note\r\n\r\nB=2\r\n"));
  ASSERT_NE(design, nullptr);
  // The cast holds because the first "Chute" creator makes a LineDesign.
  EXPECT_EQ(static_cast<LineDesign&>(*design).lines, (std::vector<std::string>{"A=1", "B=2"}));
  ASSERT_NE(TklSpecialCreatorManager::Global(), nullptr);
}

}  // namespace

}  // namespace
}  // namespace arc_test_KestSpecialTest

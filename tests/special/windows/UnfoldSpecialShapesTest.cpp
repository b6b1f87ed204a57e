// Action > Unfold All and Unfold Selected of a special window, for every
// special shape of the Start dialog: a pattern window laid out with the
// pattern parts the shape's parts give, one per piece the shape is cut
// from, ready to export. A shape whose parts give no pattern opens nothing
// and says so in the status bar and the transcript, naming the shape.

#include "SpecialWindowFixture.h"
#include "foundation/KelTranscript.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformStatusBar.h"
#include "shell/KelCreator.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "special/KelShapeCreators.h"

#include <string>
#include <vector>

namespace {

struct UnfoldedShape {
  const char* Entry;
  // The pieces the whole shape is cut from, and those of its first part.
  int Pieces;
  int FirstPartPieces;
};

// The parts as the shapes are described: one sheet for a duct, the base
// of the helix chute (one and a half turns, so two pieces that each lie
// flat) and its two sides, the dome's cap and eight panels, the
// spiral's eleven segments and the graded chute's nineteen, the vessel's shell
// and the feeder's down-pipe with two pipes each.
constexpr UnfoldedShape kUnfoldedShapes[] = {
    {"Create Ellipse", 1, 1},
    {"Create Asymmetric Oval", 1, 1},
    {"Create Symmetric Oval", 1, 1},
    {"Create Helix Chute", 2 + 2, 2},
    {"Create Dome", 1 + 8, 1 + 8},
    {"Create Spiral Chute", 11, 11},
    {"Create Pressure Vessel", 1 + 2, 1},
    {"Create Feeder", 1 + 2, 1},
    {"Create Graded Spiral Chute", 19, 19},
};

// Keeps every line written to it.
class UnfoldTranscript : public TqnTranscript {
 public:
  UnfoldTranscript() { TqnTranscript::SetCurrent(this); }
  ~UnfoldTranscript() override { TqnTranscript::SetCurrent(nullptr); }
  void Write(const std::string& text) override { open_ += text; }
  void WriteLine(const std::string& text) override {
    open_ += text;
    NewLine();
  }
  void NewLine() override {
    Lines.push_back(open_);
    open_.clear();
  }
  std::vector<std::string> Lines;

 private:
  std::string open_;
};

}  // namespace

class UnfoldSpecialShapesTest : public SpecialWindowFixture {
 protected:
  UnfoldSpecialShapesTest() : pages_("Additional CAD Pages", false) {}

  // The menu item clicked; the layout of the pattern window it added to the
  // window, nil when it added none.
  static PatternAssemblytyp* UnfoldBy(TMDICADChild* window, const char* item) {
    const int before = window->AddedWindowCount();
    Item(item)->Click();
    if (window->AddedWindowCount() != before + 1) return nullptr;
    TMDICADChild* added = window->AddedWindowAt(before);
    EXPECT_EQ(added->GetComponentFrame(), TPatternToolBarFrame::Instance());
    return dynamic_cast<PatternAssemblytyp*>(added->GetDesign());
  }

  // Closed with the pattern windows added to it: whether to close them,
  // then each one's exit question, answered Yes.
  static void CloseWithPatterns(TMDICADChild* window) {
    for (int i = 0; i <= window->AddedWindowCount(); ++i) (void)special_window_test::AnswerNext("Yes");
    CloseWindow(window);
    TklPlatformModalDriver::Clear();
  }

  BooleanSettingScope pages_;
};

TEST_F(UnfoldSpecialShapesTest, UnfoldAllAndUnfoldSelectedLayOutThePiecesOfEveryShapesParts) {
  for (const UnfoldedShape& shape : kUnfoldedShapes) {
    SCOPED_TRACE(shape.Entry);
    TMDICADChild* window = CreateFromStart(shape.Entry);
    ASSERT_NE(window, nullptr);
    Activate(window);
    Item("WeldAll1")->Click();
    ASSERT_TRUE(Item("UnfoldAll1")->Enabled());
    PatternAssemblytyp* all = UnfoldBy(window, "UnfoldAll1");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->DuctDesign(), window->GetDesign());
    EXPECT_EQ(all->PartCount(), shape.Pieces);
    // Laid out in a row: each part to the right of the one before.
    for (int i = 2; i <= all->PartCount(); ++i) {
      TqmExtentsBoxRec left, right;
      all->GetPart(i - 1)->GetExtents(left);
      all->GetPart(i)->GetExtents(right);
      EXPECT_LT(left.Max.X, right.Min.X) << i;
    }
    // The pattern window exports them.
    TMDICADChild* patterns = window->AddedWindowAt(window->AddedWindowCount() - 1);
    TklMainUtility::Instance()->SetActiveChild(patterns);
    patterns->UpdatePanelOperations();
    auto* dxf = dynamic_cast<TklPlatformMenuItem*>(TPatternToolBarFrame::Instance()->Control("DXFPatterns1"));
    ASSERT_NE(dxf, nullptr);
    EXPECT_TRUE(dxf->Enabled());

    Activate(window);
    TklParts first;
    first.AddPart(window->GetDesign()->GetPart(1));
    window->GetDesignManager()->SetSelectedParts(first);
    Activate(window);
    ASSERT_TRUE(Item("UnfoldSelected1")->Enabled());
    PatternAssemblytyp* selected = UnfoldBy(window, "UnfoldSelected1");
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->PartCount(), shape.FirstPartPieces);
    CloseWithPatterns(window);
  }
}

// The arc polygon oval is a section drawn flat, no sheet: Unfold says so
// where the user looks, and opens no empty pattern window.
TEST_F(UnfoldSpecialShapesTest, AShapeWhosePartsGiveNoPatternIsNamedAndNothingOpens) {
  TklAsymmetricOvalCreator* creator = nullptr;
  const TklCommandGroup& registry = TklCommandGroup::Registry();
  for (int i = 0; i < registry.Count() && !creator; ++i)
    creator = dynamic_cast<TklAsymmetricOvalCreator*>(registry.At(i));
  ASSERT_NE(creator, nullptr);
  TMDICADChild* window = creator->CreateArcPolygonInWindow();
  ASSERT_NE(window, nullptr);
  Activate(window);
  UnfoldTranscript transcript;
  ASSERT_TRUE(Item("UnfoldAll1")->Enabled());
  EXPECT_EQ(UnfoldBy(window, "UnfoldAll1"), nullptr);
  EXPECT_EQ(window->AddedWindowCount(), 0);
  EXPECT_EQ(window->GetDesign()->GetDescription(), "Oval");
  const std::string said = "Unfold: Oval (" + window->GetDesign()->GetPart(1)->GetName() + ") gives no pattern.";
  EXPECT_EQ(form_->StatusBar->SimpleText(), said);
  EXPECT_EQ(transcript.Lines, std::vector<std::string>{said});
  CloseWindow(window);
}

// The Ellipse Wizard's OK opens its ellipse in a window of its own, which
// unfolds to the one sheet the duct is cut from.
TEST_F(UnfoldSpecialShapesTest, TheEllipseWizardsEllipseUnfoldsToItsSheet) {
  TklEllipseCreator* creator = nullptr;
  const TklCommandGroup& registry = TklCommandGroup::Registry();
  for (int i = 0; i < registry.Count() && !creator; ++i) creator = dynamic_cast<TklEllipseCreator*>(registry.At(i));
  ASSERT_NE(creator, nullptr);
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& shown) {
    dynamic_cast<TklPlatformButton*>(shown.FindComponent("OKButton"))->Click();
  });
  const std::vector<TMDICADChild*> before = DesignWindowsClosedFreed();
  ASSERT_EQ(creator->RunWizard(), 1);
  TMDICADChild* window = NewWindow(before);
  ASSERT_NE(window, nullptr);
  Activate(window);
  Item("WeldAll1")->Click();
  PatternAssemblytyp* all = UnfoldBy(window, "UnfoldAll1");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->PartCount(), 1);
  CloseWithPatterns(window);
}

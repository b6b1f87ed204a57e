/*
 * Drives the duct window's unfold commands and checks the pattern layouts they make, starting from
 * an elbow loaded from disk. The shared fixture shows a main window, opens the elbow in it and
 * afterwards puts the process-wide settings back. A test first chooses whether layouts go to a
 * page or a window, then clicks a menu item and compares the layout with piece counts taken from
 * the design's own parts. Two tests also write DXF files and check them through a separate reader.
 */
#include "DuctTestSupport.h"
#include "common/EzdxfReadBack.h"
#include "common/ModuleEnvironment.h"
#include "commands/managers/KelDesignExport.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctToolBarFrame.h"
#include "engine/KestDuct.h"
#include "engine/KestPattern.h"
#include "engine/KestPatternExport.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelSwitches.h"
#include "model/KestParts.h"
#include "platform/KelPlatformMenu.h"
#include "patterns/KelPatternDesignManager.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "ui/KelStartupOptionsForm.h"
#include "views/KelDesignCADPanel.h"
#include "views/KelIconManager.h"
#include "views/KelPagedCADPanel.h"
#include "views/KelPanelCADSystem.h"
#include "views/KelPrintPagesIcon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The elbow lies in the engine tests' data: from a folder a/b/c the two parent steps give a, and
// the result is a/engine/data/weld/elbow.k6z.
std::filesystem::path UnfoldElbowFixture() {
  return TestDataFolder().parent_path().parent_path() / "engine" / "data" / "weld" / "elbow.k6z";
}

// The pieces the weld developed, over every part with a section.
int DevelopedPieces(const Ductsetyp& design) {
  int pieces = 0;
  // Parts are numbered from 1, so the loop includes PartCount() itself. A null part, or one
  // without a section, adds nothing.
  for (int i = 1; i <= design.PartCount(); ++i)
    if (DuctPartyp* part = design.GetDuctPart(i); part && part->HasSection()) pieces += part->PatternPieceCount();
  return pieces;
}

// Null when the panel's icon is of another kind, which is how a test tells that the page grid is
// missing.
TklPrintPagesIcon* PageGridIn(TklDesignCADPanel* panel) {
  return dynamic_cast<TklPrintPagesIcon*>(panel->GetCADSystem()->GetIconManager()->GetIcon());
}

}  // namespace

// The main window with the elbow open in a duct window, its frame bound.
class UnfoldTest : public ::testing::Test {
 protected:
  // The initializer list reads the settings before the body changes them, so the destructor has
  // the original values to restore.
  UnfoldTest()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()),
        pages_(TklPartCADComponentFrame::AdditionalCADPages()->Value()) {
    // Both settings are changed before the main window exists, so it is created and shown under
    // them.
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklSwitches::SetParameters({});
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
    TklResult<TMDICADChild*> opened = TDuctToolBarFrame::Instance()->LoadDesignFile(UnfoldElbowFixture().string());
    duct_ = opened ? opened.Value() : nullptr;
    Activate(duct_);
  }
  // The main window goes first, while the settings it ran under still hold. The modal driver is
  // cleared so that a hook no form used up cannot reach a later test.
  ~UnfoldTest() override {
    form_.reset();
    TklPlatformModalDriver::Clear();
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(pages_);
  }
  // Tests call this again after an unfold, a new selection or a change of page, before they go on
  // to use the menus.
  void Activate(TMDICADChild* window) {
    TklMainUtility::Instance()->SetActiveChild(window);
    window->UpdatePanelOperations();
  }
  static TklPlatformMenuItem* DuctItem(const std::string& name) {
    return dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->Control(name));
  }
  // The design and its manager are asked of the window at each call, not kept, so they are the
  // ones it holds at that moment.
  Ductsetyp& Design() const { return *dynamic_cast<Ductsetyp*>(duct_->GetDesign()); }
  TklDuctDesignManager& Manager() const { return *dynamic_cast<TklDuctDesignManager*>(duct_->GetDesignManager()); }

  std::vector<std::string> parameters_;
  bool dontShow_;
  bool pages_;
  std::unique_ptr<TMainForm> form_;
  TMDICADChild* duct_ = nullptr;
};

TEST_F(UnfoldTest, WithAdditionalPagesEachUnfoldAddsAnUnfoldPageOfOnePatternPartPerPiece) {
  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(true);
  TklPagedCADPanel* paged = duct_->GetPagedPanel();
  ASSERT_NE(paged, nullptr);
  // Pages count from 0, so the old count is also the index of the first new page: with 1 page
  // before, the count becomes 3 and the new pages are 1 and 2.
  const int before = paged->PageCount();
  ASSERT_TRUE(DuctItem("UnfoldAll")->Visible());
  ASSERT_TRUE(DuctItem("UnfoldAll")->Enabled());
  DuctItem("UnfoldAll")->Click();
  // The first unfold leaves its own page active, so the window's operations are updated before the
  // item is clicked again.
  Activate(duct_);
  DuctItem("UnfoldAll")->Click();
  ASSERT_EQ(paged->PageCount(), before + 2);
  for (int i : {before, before + 1}) {
    TklPanelPage* page = paged->Page(i);
    EXPECT_EQ(page->Name(), "Unfold");
    auto* panel = dynamic_cast<TklDesignCADPanel*>(page->Control());
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(dynamic_cast<TklPatternDesignManager*>(panel->GetDesignManager()), nullptr);
    auto* layout = dynamic_cast<PatternAssemblytyp*>(panel->GetDesign());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->PartCount(), DevelopedPieces(Design()));
    // Without this the comparison above would also hold with 0 on both sides.
    EXPECT_GT(layout->PartCount(), 0);
    EXPECT_EQ(panel->GetToolbarFrame(), TPatternToolBarFrame::Instance());
    ASSERT_NE(PageGridIn(panel), nullptr);
  }
  // No window of its own.
  EXPECT_EQ(DesignWindowsOf(*form_).size(), 1u);
}

TEST_F(UnfoldTest, WithoutAdditionalPagesEachUnfoldOpensAPatternWindowNumberedAmongTheDesignsViews) {
  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(false);
  DuctItem("UnfoldAll")->Click();
  Activate(duct_);
  DuctItem("UnfoldAll")->Click();
  ASSERT_EQ(duct_->AddedWindowCount(), 2);
  const std::string name = duct_->GetDesignName();
  // Captions number the views from 1 while AddedWindowAt counts from 0, so window 0 is "1 of".
  EXPECT_EQ(duct_->AddedWindowAt(0)->Caption(), "Pattern: 1 of [" + name + "]");
  EXPECT_EQ(duct_->AddedWindowAt(1)->Caption(), "Pattern: 2 of [" + name + "]");
  TMDICADChild* layout = duct_->AddedWindowAt(0);
  EXPECT_EQ(layout->GetPagedPanel(), nullptr);
  EXPECT_EQ(layout->GetComponentFrame(), TPatternToolBarFrame::Instance());
  EXPECT_EQ(layout->GetDesign()->PartCount(), DevelopedPieces(Design()));

  // Closing asks to exit the layout; No keeps it.
  auto question = std::make_shared<std::string>();
  // The hook must be in place before Close, which brings up the question. The text is held by a
  // shared pointer captured by value, so it stays valid for as long as the driver keeps the hook.
  TklPlatformModalDriver::DriveNextForm([question](TklPlatformForm& form) {
    *question = static_cast<TklMessageForm&>(form).ClipboardText();
    dynamic_cast<TklPlatformButton*>(form.FindComponent("No"))->Click();
  });
  layout->Close();
  // If no question came up the text is still empty and the search fails, so this also proves that
  // it was asked.
  EXPECT_NE(question->find("Exit the Layout<Pattern: 1 of [" + name + "]>?"), std::string::npos) << *question;
  EXPECT_EQ(duct_->AddedWindowCount(), 2);
}

TEST_F(UnfoldTest, UnfoldSelectedWaitsForASelectionAndLaysOutOnlyTheSelectedParts) {
  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(true);
  EXPECT_FALSE(DuctItem("Unfoldselected1")->Enabled());
  DuctPartyp* chosen = nullptr;
  // Ends at the first part with a section, as a part without one has no pieces to lay out.
  for (int i = 1; i <= Design().PartCount() && !chosen; ++i)
    if (Design().GetDuctPart(i)->HasSection()) chosen = Design().GetDuctPart(i);
  ASSERT_NE(chosen, nullptr);
  TklParts selection;
  selection.AddPart(chosen);
  Manager().SetSelectedParts(selection);
  // The selection was set straight on the manager, so the window's operations are updated by hand
  // before the item's state is read.
  Activate(duct_);
  ASSERT_TRUE(DuctItem("Unfoldselected1")->Enabled());
  DuctItem("Unfoldselected1")->Click();
  auto* panel = duct_->GetPagedPanel()->LastAddedDesignPanel();
  ASSERT_NE(panel, nullptr);
  auto* layout = dynamic_cast<PatternAssemblytyp*>(panel->GetDesign());
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->PartCount(), chosen->PatternPieceCount());
  // The right number of pieces could still come from another part, so each one must name the
  // chosen part as its source.
  for (int i = 1; i <= layout->PartCount(); ++i)
    EXPECT_EQ(dynamic_cast<PatternPartyp*>(layout->GetPart(i))->Source(), chosen);
}

namespace {

// "Use Global Net Angle" for the length of a test.
struct UnfoldNetAngleSetting {
  explicit UnfoldNetAngleSetting(bool value)
      : setting(dynamic_cast<TklBooleanGlobalVariable*>(
            TklGlobalVariableManager::Current()->FindByName("Use Global Net Angle"))),
        kept(setting->Value()) {
    setting->SetValue(value);
  }
  ~UnfoldNetAngleSetting() { setting->SetValue(kept); }
  // Members are initialised in the order declared, so setting must stay above kept, which is read
  // through it.
  TklBooleanGlobalVariable* setting;
  bool kept;
};

}  // namespace

TEST_F(UnfoldTest, ThePatternsWrittenAreReadBackClosedOnTheirLayersAsDeveloped) {
  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(true);
  DuctItem("UnfoldAll")->Click();
  TklDesignCADPanel* panel = duct_->GetPagedPanel()->LastAddedDesignPanel();
  auto* manager = dynamic_cast<TklPatternDesignManager*>(panel->GetDesignManager());
  ASSERT_NE(manager, nullptr);
  Assemblytyp& layout = *panel->GetDesign();
  const TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "patterns.dxf";

  // With the global net angle in use the developments are rebuilt first.
  const auto flatsBuilt = [&layout] {
    // Counts the pattern parts whose flat representation is built. It is taken after each export
    // to see what that export did.
    int built = 0;
    for (int i = 1; i <= layout.PartCount(); ++i)
      built += dynamic_cast<PatternPartyp*>(layout.GetPart(i))->FlatRepresentation()->IsBuilt() ? 1 : 0;
    return built;
  };
  {
    // The block ends this guard before the next one starts, so the next saves the original value
    // and not this false.
    const UnfoldNetAngleSetting off(false);
    ASSERT_TRUE(manager->ExportDXFPatterns(file).Ok());
    // None built here shows that the full count after the second export comes from the setting and
    // not from exporting as such.
    EXPECT_EQ(flatsBuilt(), 0);
  }
  const UnfoldNetAngleSetting on(true);
  // Writes to the same path as before, so the file read back below is the one made with the
  // setting on.
  ASSERT_TRUE(manager->ExportDXFPatterns(file).Ok());
  EXPECT_EQ(flatsBuilt(), layout.PartCount());

  // Each outline as the pattern parts draw it for output: their
  // developments at the global net angle.
  TklOutlineCollectStream developed;
  dynamic_cast<LayoutAssemblytyp&>(layout).DrawForOutput(developed);
  std::vector<TklOutlineCollectStream::OutlineRec> closed;
  // Only closed outlines are kept, here and from the file, so an open one on either side cannot
  // shift the pairing by index.
  for (const auto& outline : developed.Outlines())
    if (outline.Closed) closed.push_back(outline);
  ASSERT_FALSE(closed.empty());
  const EzdxfDrawing read = ReadWithEzdxf(file);
  ASSERT_EQ(read.Error, "");
  std::vector<EzdxfEntity> readClosed;
  for (const EzdxfEntity& entity : read.Entities)
    if (entity.Closed) readClosed.push_back(entity);
  // One index walks both lists below, so their lengths must agree first; the pairing also expects
  // the file to keep the drawing order.
  ASSERT_EQ(readClosed.size(), closed.size());
  for (std::size_t k = 0; k < closed.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(readClosed[k].Layer, closed[k].Layer);
    ASSERT_EQ(readClosed[k].VertexCount(), static_cast<int>(closed[k].Points.size()));
    for (std::size_t v = 0; v < closed[k].Points.size(); ++v) {
      // Coordinates holds three numbers for each vertex: vertex 2 starts at 6, with X at 6 and Y
      // at 7.
      EXPECT_NEAR(readClosed[k].Coordinates[3 * v], closed[k].Points[v].X, 1e-9);
      EXPECT_NEAR(readClosed[k].Coordinates[3 * v + 1], closed[k].Points[v].Y, 1e-9);
    }
  }
}

TEST_F(UnfoldTest, WhileTheUnfoldPageIsActiveTheMainWindowShowsThePatternMenusActingOnThatPage) {
  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(true);
  DuctItem("UnfoldAll")->Click();
  TklPagedCADPanel* paged = duct_->GetPagedPanel();
  TklDesignCADPanel* page = paged->LastAddedDesignPanel();
  ASSERT_EQ(duct_->GetActivePagePanel(), page);
  Activate(duct_);
  TPatternToolBarFrame* patterns = TPatternToolBarFrame::Instance();
  EXPECT_EQ(form_->ShownToolbarFrame(), patterns);
  EXPECT_EQ(form_->Menu(), patterns->LayoutMenu);
  // The pattern frame is a single shared instance, so it must be shown to point at this page's
  // panel and manager.
  EXPECT_EQ(patterns->GetDesignPanel(), page);
  EXPECT_EQ(patterns->GetLayoutDesignManager(), page->GetDesignManager());
  EXPECT_TRUE(dynamic_cast<TklPlatformMenuItem*>(patterns->Control("DXFPatterns1"))->Enabled());
  EXPECT_TRUE(dynamic_cast<TklPlatformMenuItem*>(patterns->Control("PrintPages1"))->Enabled());
  // Back on the design's own page: the duct menus again.
  paged->SetActiveSheet(paged->DesignSheet());
  Activate(duct_);
  // Null means that the design's own sheet is in front and no added page is.
  EXPECT_EQ(duct_->GetActivePagePanel(), nullptr);
  EXPECT_EQ(form_->ShownToolbarFrame(), TDuctToolBarFrame::Instance());
  EXPECT_TRUE(DuctItem("UnfoldAll")->Enabled());
}

TEST_F(UnfoldTest, TheDesignsWireAndFaceFilesAreReadBackByAnIndependentReaderWithinTheDesign) {
  const TemporaryFolder folder;
  TqmExtentsBoxRec extents;
  Design().GetExtents(extents);
  // The box bounds every check below, so the test stops here if it is not valid.
  ASSERT_TRUE(extents.Valid);
  // Pairs a file name with the export method that writes it, so both exports go through the same
  // checks.
  struct FileCase {
    const char* Name;
    TklResult<> (TklDesignExport::*Write)(const std::filesystem::path&) const;
  };
  for (const FileCase& c : {FileCase{"wire.dxf", &TklDesignExport::ExportWireDXF},
                            FileCase{"faces.dxf", &TklDesignExport::ExportFacesDXF}}) {
    SCOPED_TRACE(c.Name);
    const std::filesystem::path file = folder.Path() / c.Name;
    ASSERT_TRUE((Manager().Export().*c.Write)(file).Ok());
    const EzdxfDrawing read = ReadWithEzdxf(file);
    ASSERT_EQ(read.Error, "");
    ASSERT_FALSE(read.Entities.empty());
    for (const EzdxfEntity& entity : read.Entities) {
      EXPECT_GT(entity.VertexCount(), 1);
      for (int v = 0; v < entity.VertexCount(); ++v) {
        const double x = entity.Coordinates[3 * v], y = entity.Coordinates[3 * v + 1], z = entity.Coordinates[3 * v + 2];
        // The margin leaves room for rounding: with a maximum of 100, 100.0000005 passes and
        // 100.00001 fails.
        EXPECT_TRUE(x >= extents.Min.X - 1e-6 && x <= extents.Max.X + 1e-6) << x;
        EXPECT_TRUE(y >= extents.Min.Y - 1e-6 && y <= extents.Max.Y + 1e-6) << y;
        EXPECT_TRUE(z >= extents.Min.Z - 1e-6 && z <= extents.Max.Z + 1e-6) << z;
      }
    }
  }
}

TEST_F(UnfoldTest, ALayoutShownInAPageForThePatternFrameGetsALayoutManager) {
  TklPartCADComponentFrame::AdditionalCADPages()->SetValue(true);
  // The layout is built and shown directly, without the menu item. release() gives up this test's
  // ownership of it with the call.
  TklDesignCADPanel* page = TDuctToolBarFrame::Instance()->ShowDesignInPageOrWindow(
      "Unfold", LayoutAssemblytyp::CreateFromDesign(Design()).release(), TPatternToolBarFrame::Instance());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page, duct_->GetPagedPanel()->LastAddedDesignPanel());
  EXPECT_NE(dynamic_cast<TklLayoutDesignManager*>(page->GetDesignManager()), nullptr);
  EXPECT_EQ(page->GetDesign()->PartCount(), DevelopedPieces(Design()));
}

// The library the program ships, as it lies beside the built program: every
// parametric template opens from "New Parametric Library Design" and from
// the browser, welds without a refusal and welds again after each of its
// named dimensions is changed; every duct design of the library welds
// without a refusal.

#include "DuctTestSupport.h"
#include "common/ModuleEnvironment.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "drawing/KelValueDimensionEntities.h"
#include "engine/KestCriterion.h"
#include "duct/KelParametricToolBarFrame.h"
#include "engine/KestDuct.h"
#include "platform/KelPlatformButton.h"
#include "shapes/KelDialogType.h"
#include "shapes/KelParameterDuctAssembly.h"
#include "shell/KelDesignBrowserForm.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "shell/KelScrolledDesignsPanel.h"
#include "ui/KelStartupOptionsForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

std::filesystem::path LibraryFolder() { return std::filesystem::path(ARCLUME_LIBRARY_DIR); }

// The library's files of the extension, in name order.
std::vector<std::filesystem::path> LibraryFiles(const std::string& folder, const std::string& extension) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(LibraryFolder() / folder))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

template <class Dimension>
void CollectDimensions(TklEntities* group, std::vector<Dimension*>& found) {
  for (int i = 0; group && i < group->Count(); ++i) {
    TklEntity* entity = group->Items(i);
    if (auto* dimension = dynamic_cast<Dimension*>(entity)) found.push_back(dimension);
    CollectDimensions(entity->AsGroup(), found);
  }
}

// The dimensions the window shows, in the order it shows them.
std::vector<TklFloatDimensionEntity*> ShownDimensions(TMDICADChild* window) {
  std::vector<TklFloatDimensionEntity*> found;
  CollectDimensions(window->GetDesignManager()->GetEntities(), found);
  return found;
}

// The one whole-number dimension the window shows of the name; nil when
// there is not exactly one.
TklIntegerDimensionEntity* ShownCount(TMDICADChild* window, const std::string& name) {
  std::vector<TklIntegerDimensionEntity*> found;
  CollectDimensions(window->GetDesignManager()->GetEntities(), found);
  std::erase_if(found, [&name](const TklIntegerDimensionEntity* d) { return d->GetName() != name; });
  return found.size() == 1 ? found.front() : nullptr;
}

// Welds the design; the parts it refused, by ID and reason.
std::string Refusals(Ductsetyp& design) {
  design.WeldAll();
  std::string refused;
  for (const TklRefusedPart& part : design.RefusedParts())
    refused += "part " + std::to_string(part.PartID) + ": " + part.Reason + "\n";
  for (int i = 1; i <= design.PartCount(); ++i)
    if (!design.GetDuctPart(i)->IsWelded()) refused += "part " + std::to_string(i) + " not welded\n";
  return refused;
}

}  // namespace

class ParametricLibraryTest : public ::testing::Test {
 protected:
  ParametricLibraryTest() : dontShow_(TStartupOptionsForm::DontShowSetting()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
  }
  ~ParametricLibraryTest() override {
    form_.reset();
    TklPlatformModalDriver::Clear();
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
  }

  TMDICADChild* NewFromLibrary(const std::filesystem::path& file) {
    const std::vector<TMDICADChild*> before = DesignWindowsOf(*form_);
    StartEntryNamed("New Parametric Library Design");
    ChooseFile(file.string());
    form_->New1->Click();
    return OnlyNewWindow(before, DesignWindowsOf(*form_));
  }

  bool dontShow_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(ParametricLibraryTest, TheLibraryHoldsTheTemplatesEachBesideItsDesign) {
  std::set<std::string> names;
  for (const std::filesystem::path& file : LibraryFiles("Parametric", ".p6z")) {
    names.insert(file.stem().string());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(file).replace_extension(".k6p"))) << file;
  }
  for (const char* name : {"Bend 90 Lobster", "Tee Equal", "Tee Unequal", "Reducer Concentric", "Reducer Eccentric",
                           "Square To Round", "Offset", "Y Branch"})
    EXPECT_TRUE(names.count(name)) << name;
  EXPECT_GE(LibraryFiles("Designs", ".k6z").size(), 3u);
}

TEST_F(ParametricLibraryTest, EveryTemplateWeldsAndWeldsAgainAfterEachNamedDimensionChanges) {
  const std::vector<std::filesystem::path> templates = LibraryFiles("Parametric", ".p6z");
  ASSERT_FALSE(templates.empty());
  for (const std::filesystem::path& file : templates) {
    SCOPED_TRACE(file.filename().string());
    TMDICADChild* window = NewFromLibrary(file);
    ASSERT_NE(window, nullptr);
    auto* design = dynamic_cast<ParameterDuctAssemblytyp*>(window->GetDesign());
    ASSERT_NE(design, nullptr);
    EXPECT_FALSE(window->HasFileName());
    EXPECT_EQ(Refusals(*design->GetDuctDesign()), "");
    const std::size_t count = ShownDimensions(window).size();
    EXPECT_GT(count, 0u);
    // Each dimension a tenth larger, one after the other, as a user types
    // it; the shown dimensions are made again after every edit.
    for (std::size_t k = 0; k < count; ++k) {
      const std::vector<TklFloatDimensionEntity*> shown = ShownDimensions(window);
      ASSERT_EQ(shown.size(), count);
      TklFloatDimensionEntity* dimension = shown[k];
      SCOPED_TRACE(dimension->GetName());
      const double before = dimension->Value();
      dimension->SetValue(before * 1.1);
      EXPECT_NEAR(ShownDimensions(window)[k]->Value(), before * 1.1, 1e-6 * std::max(1.0, before));
      EXPECT_EQ(Refusals(*design->GetDuctDesign()), "");
    }
  }
}

// The lobster-back bend's segments are a dimension: a count typed rebuilds
// the bend with that many segments on the same corner and radius (450 mm at
// a right angle: both legs end 450 mm from the corner), and it welds again.
// Two segments are the fewest; one is refused and the bend stays as it was.
TEST_F(ParametricLibraryTest, TheLobsterBendsSegmentsAreADimensionThatRebuildsTheBend) {
  TMDICADChild* window = NewFromLibrary(LibraryFolder() / "Parametric" / "Bend 90 Lobster.p6z");
  ASSERT_NE(window, nullptr);
  auto* design = dynamic_cast<ParameterDuctAssemblytyp*>(window->GetDesign());
  ASSERT_NE(design, nullptr);
  Ductsetyp& ducts = *design->GetDuctDesign();
  ASSERT_NE(ShownCount(window, "Segments"), nullptr);
  EXPECT_EQ(ShownCount(window, "Segments")->Value(), 5);
  EXPECT_EQ(ducts.PartCount(), 2 + 5);
  struct Case {
    int Typed;
    int Segments;
  };
  for (const Case& step : {Case{6, 6}, Case{2, 2}, Case{1, 2}, Case{12, 12}, Case{5, 5}}) {
    SCOPED_TRACE(step.Typed);
    TklIntegerDimensionEntity* segments = ShownCount(window, "Segments");
    ASSERT_NE(segments, nullptr);
    segments->SetValue(step.Typed);
    ASSERT_NE(ShownCount(window, "Segments"), nullptr);
    EXPECT_EQ(ShownCount(window, "Segments")->Value(), step.Segments);
    ASSERT_EQ(ducts.PartCount(), 2 + step.Segments);
    // The legs keep their far ends and stop where the arc begins.
    const CritereonTyp& legA = *ducts.GetCriterion(1);
    const CritereonTyp& legB = *ducts.GetCriterion(2);
    EXPECT_NEAR(legA.GetStartPoint()[0], -600, 1e-6);
    EXPECT_NEAR(legA.GetFinishPoint()[0], -450, 1e-6);
    EXPECT_NEAR(legB.GetStartPoint()[1], 450, 1e-6);
    EXPECT_NEAR(legB.GetFinishPoint()[1], 600, 1e-6);
    EXPECT_EQ(Refusals(ducts), "");
  }
  // The other dimensions still edit the rebuilt bend.
  EXPECT_EQ(ShownDimensions(window).size(), 2u);

  // Saved with six segments and opened again: the count comes back, and the
  // bend's group is the file's last, where a reader that knows no bend
  // groups stops after every other group.
  ShownCount(window, "Segments")->SetValue(6);
  TemporaryFolder folder;
  const std::filesystem::path saved = folder.Path() / "Bend.p6z";
  ASSERT_TRUE(design->SaveToFiles(saved.string()));
  const std::vector<std::string> lines = design->GetDefinition()->TextLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Group:SPECIAL Element:1 Element:2");
  EXPECT_EQ(lines.back(), "Field:Segments");
  TMDICADChild* reopened = NewFromLibrary(saved);
  ASSERT_NE(reopened, nullptr);
  ASSERT_NE(ShownCount(reopened, "Segments"), nullptr);
  EXPECT_EQ(ShownCount(reopened, "Segments")->Value(), 6);
  auto* again = dynamic_cast<ParameterDuctAssemblytyp*>(reopened->GetDesign());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetDuctDesign()->PartCount(), 2 + 6);
  EXPECT_EQ(Refusals(*again->GetDuctDesign()), "");
}

TEST_F(ParametricLibraryTest, TheBrowserShowsEveryTemplateAndOpensTheOneChosen) {
  const std::vector<std::filesystem::path> templates = LibraryFiles("Parametric", ".p6z");
  ASSERT_FALSE(templates.empty());
  TParametricToolBarFrame::Instance()->SetLastFolder((LibraryFolder() / "Parametric").string());
  int shown = 0;
  StartEntryNamed("Browse Parametric Library Designs");
  TklPlatformModalDriver::DriveNextForm([&shown](TklPlatformForm& form) {
    auto& browser = dynamic_cast<TDesignBrowserForm&>(form);
    shown = browser.FilesPanel()->ItemCount();
    browser.FilesPanel()->SelectIndex(shown - 1);
    browser.OpenButton->Click();
  });
  const std::vector<TMDICADChild*> before = DesignWindowsOf(*form_);
  form_->New1->Click();
  EXPECT_EQ(shown, static_cast<int>(templates.size()));
  TMDICADChild* window = OnlyNewWindow(before, DesignWindowsOf(*form_));
  ASSERT_NE(window, nullptr);
  auto* design = dynamic_cast<ParameterDuctAssemblytyp*>(window->GetDesign());
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(Refusals(*design->GetDuctDesign()), "");
}

TEST_F(ParametricLibraryTest, EveryDuctDesignOfTheLibraryWeldsWithoutARefusal) {
  for (const std::filesystem::path& file : LibraryFiles("Designs", ".k6z")) {
    SCOPED_TRACE(file.filename().string());
    TklResult<std::unique_ptr<Ductsetyp>> loaded = Ductsetyp::LoadDuctDesign(file.string());
    ASSERT_TRUE(loaded) << loaded.Reason().Text();
    std::unique_ptr<Ductsetyp> design = loaded.Take();
    EXPECT_GT(design->PartCount(), 1);
    EXPECT_EQ(Refusals(*design), "");
  }
}

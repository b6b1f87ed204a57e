// The library the program ships, as it lies beside the built program: every
// parametric template opens from "New Parametric Library Desiign" and from
// the browser, welds without a refusal and welds again after each of its
// named dimensions is changed; every duct design of the library welds
// without a refusal.

#include "DuctTestSupport.h"
#include "common/ModuleEnvironment.h"
#include "drawing/KelEntities.h"
#include "drawing/KelFloatDimensionEntity.h"
#include "duct/KelParametricToolBarFrame.h"
#include "engine/KestDuct.h"
#include "platform/KelPlatformButton.h"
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

void CollectFloatDimensions(TklEntities* group, std::vector<TklFloatDimensionEntity*>& found) {
  for (int i = 0; group && i < group->Count(); ++i) {
    TklEntity* entity = group->Items(i);
    if (auto* dimension = dynamic_cast<TklFloatDimensionEntity*>(entity)) found.push_back(dimension);
    CollectFloatDimensions(entity->AsGroup(), found);
  }
}

// The dimensions the window shows, in the order it shows them.
std::vector<TklFloatDimensionEntity*> ShownDimensions(TMDICADChild* window) {
  std::vector<TklFloatDimensionEntity*> found;
  CollectFloatDimensions(window->GetDesignManager()->GetEntities(), found);
  return found;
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
    StartEntryNamed("New Parametric Library Desiign");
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

// Every DXF form a user writes from the windows, read back by an
// independent reader: a mitre elbow, an unequal tee, a cone frustum and a
// round-to-rectangle transition, welded in a duct window; the design's 3D
// wire and 3D faces from its menus, and its unfolded patterns from the
// pattern menus as lines, polylines and blocks. Each file audits clean,
// holds nothing of no length and no repeated vertex, and holds the
// segments the window draws.

#include "DuctTestSupport.h"
#include "common/EzdxfGeometry.h"
#include "common/EzdxfReadBack.h"
#include "common/ModuleEnvironment.h"
#include "common/WeldFixtureDesigns.h"
#include "duct/KelDuctToolBarFrame.h"
#include "engine/KestDuct.h"
#include "engine/KestPattern.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformMenu.h"
#include "patterns/KelPatternToolBarFrame.h"
#include "ui/KelStartupOptionsForm.h"
#include "views/KelPagedCADPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The four designs of a fabrication shop's everyday.
std::unique_ptr<Ductsetyp> CleanDXFDesign(const std::string& name) {
  auto design = std::make_unique<Ductsetyp>();
  if (name == "mitre elbow" || name == "round-to-rectangle") {
    WeldFixtureDesign(name == "mitre elbow" ? "elbow" : name, *design);
  } else if (name == "unequal tee") {
    // A branch of 100 on a main of 200, at right angles.
    const int main = design->AddPart(WeldFixturePart({0, 0, 0}, {600, 0, 0}, 200));
    const int branch = design->AddPart(WeldFixturePart({300, 300, 0}, {300, 0, 0}, 100));
    EXPECT_FALSE(design->LinkEndToPart(branch, 1, main, -1.0));
  } else if (name == "cone frustum") {
    auto cone = WeldFixturePart({0, 0, 0}, {300, 0, 0}, 200);
    cone->SetDiameter(1, 100);
    design->AddPart(std::move(cone));
  }
  return design;
}

class BooleanSettingHeld {
 public:
  BooleanSettingHeld(const char* name, bool value)
      : setting_(dynamic_cast<TklBooleanGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName(name))),
        kept_(setting_->Value()) {
    setting_->SetValue(value);
  }
  ~BooleanSettingHeld() { setting_->SetValue(kept_); }
  BooleanSettingHeld(const BooleanSettingHeld&) = delete;
  BooleanSettingHeld& operator=(const BooleanSettingHeld&) = delete;

 private:
  TklBooleanGlobalVariable* setting_;
  bool kept_;
};

}  // namespace

class CleanDXFExportTest : public ::testing::TestWithParam<const char*> {
 protected:
  CleanDXFExportTest()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()),
        pages_(TklPartCADComponentFrame::AdditionalCADPages()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklSwitches::SetParameters({});
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(true);
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
  }
  ~CleanDXFExportTest() override {
    form_.reset();
    TklPlatformModalDriver::Clear();
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
    TklPartCADComponentFrame::AdditionalCADPages()->SetValue(pages_);
  }
  static void Activate(TMDICADChild* window) {
    TklMainUtility::Instance()->SetActiveChild(window);
    window->UpdatePanelOperations();
  }
  static void Click(TklPartCADComponentFrame* frame, const char* item) {
    auto* menuItem = dynamic_cast<TklPlatformMenuItem*>(frame->FindComponent(item));
    ASSERT_NE(menuItem, nullptr) << item;
    ASSERT_TRUE(menuItem->Enabled()) << item;
    menuItem->Click();
  }
  // The file a menu item writes through its save dialog, read back; its
  // faults and its segments against those drawn.
  void ExpectWrittenAsDrawn(const std::string& name, TklPartCADComponentFrame* frame, const char* item,
                            const std::function<void(DrawnGeometry&)>& draw, bool faces) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = folder_.Path() / (name + ".dxf");
    ChooseFile(file.string());
    Click(frame, item);
    ASSERT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
    const EzdxfDrawing read = ReadWithEzdxf(file);
    ASSERT_EQ(read.Error, "");
    ASSERT_FALSE(read.Entities.empty());
    EXPECT_EQ(EzdxfFaults(read), std::vector<std::string>{});
    DrawnGeometry drawn(faces);
    draw(drawn);
    EXPECT_EQ(EzdxfSegmentDifferences(drawn.AllSegments(), EzdxfSegments(read)), std::vector<std::string>{});
  }

  std::vector<std::string> parameters_;
  bool dontShow_;
  bool pages_;
  std::unique_ptr<TMainForm> form_;
  TemporaryFolder folder_;
};

TEST_P(CleanDXFExportTest, EveryFormAuditsCleanHoldsNothingOfNoLengthAndKeepsItsGeometry) {
  const std::string design = GetParam();
  TDuctToolBarFrame* ducts = TDuctToolBarFrame::Instance();
  // Opened, it is welded.
  TMDICADChild* window = ducts->CreateDesignWindow(CleanDXFDesign(design).release());
  ASSERT_NE(window, nullptr);
  Activate(window);
  auto& duct = *dynamic_cast<Ductsetyp*>(window->GetDesign());
  for (int i = 1; i <= duct.PartCount(); ++i) ASSERT_TRUE(duct.GetDuctPart(i)->IsWelded()) << i;

  ExpectWrittenAsDrawn(design + " 3D wire", ducts, "DXF3DWire1",
                       [&duct](DrawnGeometry& drawn) { duct.DrawRepresentations(drawn); }, false);
  ExpectWrittenAsDrawn(design + " 3D face", ducts, "DXF3DFace1",
                       [&duct](DrawnGeometry& drawn) { duct.DrawFaces(drawn); }, true);

  Click(ducts, "UnfoldAll");
  TklDesignCADPanel* page = window->GetPagedPanel()->LastAddedDesignPanel();
  ASSERT_NE(page, nullptr);
  Activate(window);
  TPatternToolBarFrame* patterns = TPatternToolBarFrame::Instance();
  ASSERT_EQ(patterns->GetDesignPanel(), page);
  Assemblytyp& layout = *page->GetDesign();
  ASSERT_GT(layout.PartCount(), 0);
  // What the export writes of each part: its output drawing, at the global
  // net angle where that is set.
  const auto drawLayout = [&layout](DrawnGeometry& drawn) {
    for (int i = 1; i <= layout.PartCount(); ++i) LayoutPartyp::DrawPartForOutput(*layout.GetPart(i), drawn);
  };
  struct Form {
    const char* Name;
    bool Polylines;
    bool Blocks;
  };
  for (const Form& form : {Form{"pattern lines", false, false}, Form{"pattern polylines", true, false},
                           Form{"pattern blocks", true, true}}) {
    const BooleanSettingHeld polylines("DXF_POLYLINES", form.Polylines);
    const BooleanSettingHeld blocks("DXF_BLOCKS", form.Blocks);
    ExpectWrittenAsDrawn(design + " " + form.Name, patterns, "DXFPatterns1", drawLayout, false);
  }
}

INSTANTIATE_TEST_SUITE_P(FourDesigns, CleanDXFExportTest,
                         ::testing::Values("mitre elbow", "unequal tee", "cone frustum", "round-to-rectangle"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == ' ' || c == '-') c = '_';
                           return name;
                         });

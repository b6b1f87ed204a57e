#include "DuctTestSupport.h"
#include "common/ModuleEnvironment.h"
#include "common/WeldFixtureDesigns.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctToolBarFrame.h"
#include "engine/KestDuct.h"
#include "foundation/KelGlobalVariables.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelSwitches.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformFileDialog.h"
#include "platform/KelPlatformMDI.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformPageControl.h"
#include "ui/KelPropertyEdits.h"
#include "platform/KelPlatformTextControls.h"
#include "platform/KelPlatformToolButton.h"
#include "shell/KelMDICADChild.h"
#include "shell/KelMainForm.h"
#include "shell/KelOpenNewDesignForm.h"
#include "shell/KelStartOperationDlg.h"
#include "ui/KelMessageDialog.h"
#include "ui/KelStartupOptionsForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::filesystem::path ElbowFixture() {
  return TestDataFolder().parent_path().parent_path() / "engine" / "data" / "weld" / "elbow.k6z";
}

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool EveryPartWelded(const Ductsetyp& design) {
  int sectioned = 0;
  for (int i = 1; i <= design.PartCount(); ++i) {
    const DuctPartyp* part = design.GetDuctPart(i);
    if (!part || !part->HasSection()) continue;
    ++sectioned;
    if (part->GetShownRepresentationIndex() != DuctPartyp::kSolid) return false;
  }
  return sectioned > 0;
}

}  // namespace

// The program's main window with the duct library started, no file named.
class DuctWindowTest : public ::testing::Test {
 protected:
  DuctWindowTest()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklSwitches::SetParameters({});
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
  }
  ~DuctWindowTest() override {
    form_.reset();
    TklPlatformModalDriver::Clear();
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
  }
  std::vector<TMDICADChild*> DesignWindows() const { return DesignWindowsOf(*form_); }
  // The window becomes the active one, its frame's items showing its state.
  TDuctToolBarFrame& Activate(TMDICADChild* window) {
    TklMainUtility::Instance()->SetActiveChild(window);
    window->UpdatePanelOperations();
    return *Frame();
  }
  static TDuctToolBarFrame* Frame() { return TDuctToolBarFrame::Instance(); }
  static TklPlatformMenuItem* Item(const std::string& name) {
    return dynamic_cast<TklPlatformMenuItem*>(Frame()->Control(name));
  }
  TMDICADChild* OpenElbow() {
    TklLoadError reason;
    return Frame()->LoadDesignFile(ElbowFixture().string(), reason);
  }

  std::vector<std::string> parameters_;
  bool dontShow_;
  std::unique_ptr<TMainForm> form_;
  TemporaryFolder folder_;
};

TEST_F(DuctWindowTest, ANewUserMakesSavesReopensAndSavesAgainTheSameBytes) {
  // File > New of the main window.
  auto offered = StartEntryNamed("New 3D-CAD Design");
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TOpenNewDesignForm&>(form).OKButton->Click(); });
  form_->New1->Click();
  EXPECT_EQ(offered->Tabs, (std::vector<std::string>{"ALL", "Files"}));
  ASSERT_EQ(offered->Lines.size(), 2u);
  // The parametric library designs are listed first.
  EXPECT_EQ(offered->Lines[0], (std::vector<std::string>{"New Parametric Library Desiign", "New 3D-CAD Design"}));
  EXPECT_EQ(offered->Lines[1], offered->Lines[0]);
  std::vector<TMDICADChild*> windows = DesignWindows();
  ASSERT_EQ(windows.size(), 1u);
  auto* design = dynamic_cast<Ductsetyp*>(windows[0]->GetDesign());
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->PartCount(), 0);
  EXPECT_EQ(windows[0]->GetComponentFrame(), Frame());
  EXPECT_FALSE(windows[0]->HasFileName());

  // The user's parts, welded, saved under a name of their choice.
  WeldFixtureDesign("elbow", *design);
  auto* manager = dynamic_cast<TklDuctDesignManager*>(windows[0]->GetDesignManager());
  manager->RunWeldAll();
  Activate(windows[0]);
  const std::filesystem::path file = folder_.Path() / "my elbow.k6z";
  ChooseFile(file.string());
  Item("SaveAs1")->Click();
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string saved = FileBytes(file);
  ASSERT_TRUE(windows[0]->HasFileName());

  // File > Open of the duct window's menu.
  auto opened = StartEntryNamed("Open 3D-CAD Design");
  ChooseFile(file.string());
  Item("Open1")->Click();
  EXPECT_EQ(opened->Tabs, (std::vector<std::string>{"ALL", "Files"}));
  EXPECT_EQ(opened->Lines[0], (std::vector<std::string>{"Open Parametric Library Desiign", "Open 3D-CAD Design"}));
  windows = DesignWindows();
  ASSERT_EQ(windows.size(), 2u);
  TMDICADChild* reopened = windows[1];
  EXPECT_EQ(reopened->GetDesignName(), file.string());
  EXPECT_TRUE(EveryPartWelded(*dynamic_cast<Ductsetyp*>(reopened->GetDesign())));
  Activate(reopened);
  ASSERT_TRUE(Item("Save1")->Enabled());
  std::filesystem::remove(file);
  Item("Save1")->Click();
  EXPECT_EQ(FileBytes(file), saved);
}

TEST_F(DuctWindowTest, TheOpenFilterOffersTheFiveKindsOfDesignFile) {
  EXPECT_EQ(Frame()->GetOpenFilter(),
            "Design Files (*.k6z)|*.k6z|Parametric Files (*.k6p)|*.k6p|V5 Design Files (*.grd)|*.grd|"
            "V5 Parametric Files (*.grp)|*.grp|All Design (*.k6z;*.k6p;*.grd;*.grp)|*.k6z;*.k6p;*.grd;*.grp");
  EXPECT_EQ(Frame()->GetSaveFilter(), "Design Files (*.k6z)|*.k6z");
}

TEST_F(DuctWindowTest, ADesignFileCutShortShowsTheReadersReasonAndOpensNothing) {
  const std::string whole = FileBytes(ElbowFixture());
  const std::filesystem::path cut = folder_.Path() / "cut short.k6z";
  std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
  TklLoadError expected;
  ASSERT_EQ(TDuctToolBarFrame::LoadDuctDesign(cut.string(), expected), nullptr);
  ASSERT_TRUE(expected.Failed());
  StartEntryNamed("Open 3D-CAD Design");
  ChooseFile(cut.string());
  auto message = NextMessageText();
  form_->Open1->Click();
  EXPECT_NE(message->find("File load failed.\n" + expected.Text()), std::string::npos) << *message;
  EXPECT_TRUE(DesignWindows().empty());
  EXPECT_EQ(FileBytes(cut), whole.substr(0, whole.size() / 2));
}

TEST_F(DuctWindowTest, SaveWaitsForAFileNameSaveAsForTheSelectionOnly) {
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TOpenNewDesignForm&>(form).OKButton->Click(); });
  TMDICADChild* window = Frame()->NewDesign();
  ASSERT_NE(window, nullptr);
  TDuctToolBarFrame& frame = Activate(window);
  EXPECT_FALSE(Item("Save1")->Enabled());
  EXPECT_FALSE(dynamic_cast<TklPlatformToolButton*>(frame.Control("SaveToolButton"))->Enabled());
  EXPECT_TRUE(Item("SaveAs1")->Enabled());
  // While another command runs over the selection, neither saves.
  dynamic_cast<TklPartDesignManager*>(window->GetDesignManager())->StartPanCommand();
  window->UpdatePanelOperations();
  EXPECT_FALSE(Item("SaveAs1")->Enabled());
  EXPECT_FALSE(Item("Save1")->Enabled());
}

TEST_F(DuctWindowTest, TheMenusHideWhatNothingFillsAndTheToolbarsFollowTheirItems) {
  TMDICADChild* window = OpenElbow();
  TDuctToolBarFrame& frame = Activate(window);
  EXPECT_EQ(form_->ShownToolbarFrame(), &frame);
  EXPECT_EQ(form_->Menu(), frame.DesignMenu);
  // No creator filled the Special menu; the help commands fill Help.
  EXPECT_FALSE(Item("Special1")->Visible());
  EXPECT_TRUE(Item("Help1")->Visible());
  // Items of pieces still to come stay hidden.
  for (const char* name : {"Options1", "DXFOptions1",
                           "WeldOptions1", "Robot1", "Test1", "TwinWall1"})
    EXPECT_FALSE(Item(name)->Visible()) << name;
  // Items whose operations the manager declares show without the frame knowing them.
  for (const char* name :
       {"New1", "Open1", "WeldAll", "UnfoldAll", "Unfoldselected1", "Save1", "SaveAs1", "DXF3DWire1", "RematchDesign1",
        "CreatePart1", "MatchSelected1", "ConvertToParametric1"})
    EXPECT_TRUE(Item(name)->Visible()) << name;
  EXPECT_TRUE(Item("WeldAll")->Enabled());

  TklPlatformMenuItem* processItem = Item("ProcessToolbarMenuItem");
  ASSERT_TRUE(processItem->Checked());
  ASSERT_TRUE(frame.ProcessToolBar->Visible());
  processItem->Click();
  EXPECT_FALSE(processItem->Checked());
  EXPECT_FALSE(frame.ProcessToolBar->Visible());
  EXPECT_TRUE(frame.FileToolBar->Visible());
  processItem->Click();
  EXPECT_TRUE(processItem->Checked());
  EXPECT_TRUE(frame.ProcessToolBar->Visible());
}

TEST_F(DuctWindowTest, OpenNewDesignOffersTheUnitsOnlyWhileNoDesignWindowIsOpen) {
  bool first = false;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TOpenNewDesignForm&>(form);
    first = dialog.UnitsEnabled();
    dialog.OKButton->Click();
  });
  ASSERT_NE(Frame()->NewDesign(), nullptr);
  EXPECT_TRUE(first);
  bool second = true;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TOpenNewDesignForm&>(form);
    second = dialog.UnitsEnabled();
    dialog.CancelButton->Click();
  });
  EXPECT_EQ(Frame()->NewDesign(), nullptr);
  EXPECT_FALSE(second);
  EXPECT_EQ(DesignWindows().size(), 1u);
}

TEST_F(DuctWindowTest, ANewDesignTakesTheDesignSpaceAndTheDiameterOfTheDialog) {
  auto* diameter =
      dynamic_cast<TklFloatGlobalVariable*>(TklGlobalVariableManager::Current()->FindByName("Default_Diameter1"));
  ASSERT_NE(diameter, nullptr);
  const double kept = diameter->Value();
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm& form) {
    auto& dialog = dynamic_cast<TOpenNewDesignForm&>(form);
    dialog.XEdit->SetValue(3000);
    dialog.DiameterEdit->SetValue(220);
    dialog.OKButton->Click();
  });
  TMDICADChild* window = Frame()->NewDesign();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(diameter->Value(), 220);
  EXPECT_EQ(window->GetHomeCorner().X, 3000);
  // The transcript is a window of its own: the new window is the first child.
  EXPECT_EQ(window->Caption(), "Noname2");
  diameter->SetValue(kept);
  TOpenNewDesignForm::StopModule();
}

TEST_F(DuctWindowTest, DXFWireAsksBeforeWritingOverAFileAndReportsAFailedWrite) {
  TMDICADChild* window = OpenElbow();
  TDuctToolBarFrame& frame = Activate(window);
  const std::filesystem::path file = folder_.Path() / "wire.dxf";
  std::ofstream(file) << "kept";
  // No: nothing written.
  ChooseFile(file.string());
  auto question = std::make_shared<std::string>();
  TklPlatformModalDriver::DriveNextForm([question](TklPlatformForm& form) {
    *question = static_cast<TklMessageForm&>(form).ClipboardText();
    dynamic_cast<TklPlatformButton*>(form.FindComponent("No"))->Click();
  });
  EXPECT_FALSE(frame.DoDXF3DWire());
  EXPECT_NE(question->find("File <" + file.string() + "> already exists. Overwrite file?"), std::string::npos)
      << *question;
  EXPECT_EQ(FileBytes(file), "kept");
  // Yes: the wire model.
  ChooseFile(file.string());
  TklPlatformModalDriver::DriveNextForm(
      [](TklPlatformForm& form) { dynamic_cast<TklPlatformButton*>(form.FindComponent("Yes"))->Click(); });
  EXPECT_TRUE(frame.DoDXF3DWire());
  EXPECT_NE(FileBytes(file).find("LINE"), std::string::npos);
  // A folder that does not exist cannot take the file.
  const std::filesystem::path missing = folder_.Path() / "missing" / "face.dxf";
  ChooseFile(missing.string());
  auto failure = NextMessageText();
  EXPECT_FALSE(frame.DoDXF3DFace());
  EXPECT_NE(failure->find("Failed to save file <" + missing.string() + ">"), std::string::npos) << *failure;
  EXPECT_FALSE(std::filesystem::exists(missing));
}

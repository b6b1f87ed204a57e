/*
 * Checks the swept bend and the axial copy as a user starts them, from the menu items of a duct
 * window. The fixture opens the elbow file in the main window and keeps pointers to the window and
 * its manager; a test selects parts, looks at whether the item is enabled, clicks it and inspects
 * the design or the command that results.
 */
#include "DuctTestSupport.h"
#include "common/ModuleEnvironment.h"
#include "duct/KelDuctAxialCopyCommand.h"
#include "duct/KelDuctDesignManager.h"
#include "duct/KelDuctToolBarFrame.h"
#include "duct/KelSpecialForm.h"
#include "engine/KestDuct.h"
#include "foundation/KelLoadError.h"
#include "foundation/KelSwitches.h"
#include "model/KestParts.h"
#include "platform/KelPlatformMenu.h"
#include "ui/KelStartupOptionsForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace duct_window_special_test {

// The program's main window showing the elbow of two linked parts, 300
// long each, at right angles.
class DuctWindowSpecialTest : public ::testing::Test {
 protected:
  DuctWindowSpecialTest()
      : parameters_(TklSwitches::Parameters()), dontShow_(TStartupOptionsForm::DontShowSetting()->Value()) {
    TStartupOptionsForm::DontShowSetting()->SetValue(true);
    TklSwitches::SetParameters({});
    form_.reset(TklMessengerForm::Create<TMainForm>(nullptr));
    form_->Show();
    const auto elbow = TestDataFolder().parent_path().parent_path() / "engine" / "data" / "weld" / "elbow.k6z";
    TklResult<TMDICADChild*> opened = TDuctToolBarFrame::Instance()->LoadDesignFile(elbow.string());
    window_ = opened ? opened.Value() : nullptr;
    // A failed load leaves both pointers null, since a constructor cannot make a test fail by an
    // assertion that returns a value. Each test therefore asserts the manager before it uses
    // anything else.
    if (!window_) return;
    TklMainUtility::Instance()->SetActiveChild(window_);
    manager_ = dynamic_cast<TklDuctDesignManager*>(window_->GetDesignManager());
  }
  ~DuctWindowSpecialTest() override {
    form_.reset();
    TklPlatformModalDriver::Clear();
    TklSwitches::SetParameters(parameters_);
    TStartupOptionsForm::DontShowSetting()->SetValue(dontShow_);
  }
  static TklPlatformMenuItem* Item(const std::string& name) {
    return dynamic_cast<TklPlatformMenuItem*>(TDuctToolBarFrame::Instance()->Control(name));
  }
  // The parts selected and the window's items brought up to date.
  void Select(std::initializer_list<int> indexes) {
    TklParts parts;
    // The indexes count from 1, as the design numbers its parts.
    for (int i : indexes) parts.AddPart(manager_->GetDuctDesign()->GetPart(i));
    manager_->SetSelectedParts(parts);
    // Without this the items would still show the state of the selection before.
    window_->UpdatePanelOperations();
  }

  std::vector<std::string> parameters_;
  bool dontShow_;
  std::unique_ptr<TMainForm> form_;
  // Neither pointer owns what it points to: the window belongs to the main form, so both are of no
  // use once the form is reset.
  TMDICADChild* window_ = nullptr;
  TklDuctDesignManager* manager_ = nullptr;
};

TEST_F(DuctWindowSpecialTest, SweptBendRunsTheWizardOnTheTwoSelectedPartsAndOkBuildsTheBend) {
  ASSERT_NE(manager_, nullptr);
  ASSERT_EQ(manager_->GetDuctDesign()->PartCount(), 2);
  // One part is not enough for a bend: the item shows but cannot be clicked.
  Select({1});
  TklPlatformMenuItem* bend = Item("SweptBend1");
  ASSERT_NE(bend, nullptr);
  EXPECT_TRUE(bend->Visible());
  EXPECT_FALSE(bend->Enabled());
  Select({1, 2});
  ASSERT_TRUE(bend->Enabled());
  std::string caption;
  // The caption can be captured by reference because the wizard is answered during the click
  // below, while this test's variables still exist.
  TklPlatformModalDriver::DriveNextForm([&caption](TklPlatformForm& form) {
    auto& wizard = dynamic_cast<TSpecialForm&>(form);
    caption = wizard.Caption();
    wizard.OKButton->Click();
  });
  bend->Click();
  EXPECT_EQ(caption, "Segmented Bend Design Wizard");
  // The bend takes both parts whole: five round segments in their place.
  const Ductsetyp& design = *manager_->GetDuctDesign();
  ASSERT_EQ(design.PartCount(), 5);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(design.GetDuctPart(i)->HasSection()) << i;
}

TEST_F(DuctWindowSpecialTest, AxialCopyPicksTheAxisOfASingleSelectedPart) {
  ASSERT_NE(manager_, nullptr);
  TklPlatformMenuItem* copy = Item("AxialCopy1");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->Visible());
  // The reverse of the bend: two selected parts disable the copy, a single one enables it.
  Select({1, 2});
  EXPECT_FALSE(copy->Enabled());
  Select({2});
  ASSERT_TRUE(copy->Enabled());
  copy->Click();
  auto* command = dynamic_cast<TklDuctAxialCopySelectAxisCommand*>(manager_->GetCurrentCommand());
  ASSERT_NE(command, nullptr);
  ASSERT_EQ(command->PartsToCopy().Count(), 1);
  // The list of parts to copy counts from 0, the design from 1, so both sides mean the elbow's
  // second part.
  EXPECT_EQ(command->PartsToCopy().GetPart(0), manager_->GetDuctDesign()->GetPart(2));
}

}  // namespace duct_window_special_test

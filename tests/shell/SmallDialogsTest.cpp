/*
 * Drives the new-design dialog, the signal pool report and the integer input dialog without a
 * person. Dialog tests queue a hook before Execute; the hook edits and closes the form from inside
 * its modal run, and the outcome is checked once Execute returns. The design tests touch two
 * pieces of global state, the length unit and the remembered design space, which the fixture
 * resets. The pool tests compare captured report lines with the pool's own counts.
 */
#include "drawing/KelViewSettings.h"
#include "foundation/KelArguments.h"
#include "foundation/KelMeasurement.h"
#include "foundation/KelStream.h"
#include "foundation/KelUnit.h"
#include "foundation/KelUnitGlobalVariable.h"
#include "foundation/KelUnitModule.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformTextControls.h"
#include "shell/KelIntegerInputDlg.h"
#include "shell/KelObjectInfo.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "shell/KelOpenNewDesignForm.h"
#include "ui/KelDesignedControl.h"
#include "ui/KelPropertyEdits.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

// "Open New Design" as the New command runs it, the length unit put back
// afterwards.
class OpenNewDesignTest : public ::testing::Test {
 protected:
  OpenNewDesignTest() : unit_(TklUnits::GlobalLengthUnit()->Value()) {
    // The design space as at start.
    TOpenNewDesignForm::StopModule();
  }
  ~OpenNewDesignTest() override {
    // Clear goes first, so a hook left over by a failed test cannot fire on a later test's dialog.
    TklPlatformModalDriver::Clear();
    TklUnits::GlobalLengthUnit()->SetValue(unit_);
    TOpenNewDesignForm::StopModule();
  }
  // Gives Execute's answer: true after OK, false after Cancel. The hook has to close the form, or
  // Execute keeps waiting. The guard releases the form on return, so a test copies out what it
  // needs inside the hook.
  bool Run(std::function<void(TOpenNewDesignForm&)> hook) {
    auto* form = TklMessengerForm::Create<TOpenNewDesignForm>(nullptr);
    TklReleaseFormGuard release(form);
    TklPlatformModalDriver::DriveNextForm(
        [hook](TklPlatformForm& shown) { hook(dynamic_cast<TOpenNewDesignForm&>(shown)); });
    return form->Execute();
  }
  // Chooses the unit as a person does, by its index in the list.
  static void ChooseUnit(TOpenNewDesignForm& form, int index) {
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is sent by
    // hand.
    auto* combo = static_cast<QComboBox*>(form.DesignUnitsComboBox->Widget());
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // Finds the first index whose unit is not the one in force: 0, or 1 when the current unit stands
  // first. Without a second unit it gives -1, which the caller must check.
  static int OtherUnitIndex() {
    TklUnitGlobalVariable* setting = TklUnits::GlobalLengthUnit();
    for (int i = 0; i < setting->Measurement()->UnitCount(); ++i)
      if (setting->Measurement()->Unit(i) != setting->Value()) return i;
    return -1;
  }

  TklUnit* unit_;
};

TEST_F(OpenNewDesignTest, TheDesignSpaceStartsAtTheHomeCornerAndCancelKeepsIt) {
  const TqmPointRec home = TklViewSettings::HomeCorner();
  EXPECT_EQ(home.X, 1000);
  EXPECT_EQ(home.Y, 1400);
  EXPECT_EQ(home.Z, 500);
  TqmPointRec shown;
  EXPECT_FALSE(Run([&](TOpenNewDesignForm& form) {
    // Read before the edit, so it holds the starting space and not the 2000 entered next.
    shown = form.DesignSpace();
    form.XEdit->SetValue(2000);
    form.CancelButton->Click();
  }));
  EXPECT_EQ(shown.X, 1000);
  EXPECT_EQ(shown.Y, 1400);
  EXPECT_EQ(shown.Z, 500);
  EXPECT_EQ(TOpenNewDesignForm::RememberedDesignSpace().X, 1000);
}

TEST_F(OpenNewDesignTest, OKRemembersTheDesignSpaceForTheNextDialog) {
  EXPECT_TRUE(Run([](TOpenNewDesignForm& form) {
    form.XEdit->SetValue(2000);
    form.ZEdit->SetValue(750);
    form.OKButton->Click();
  }));
  TqmPointRec next;
  Run([&](TOpenNewDesignForm& form) {
    next = form.DesignSpace();
    // A disabled units list still starts from the last confirmed space.
    form.SetUnitsEnabled(false);
    EXPECT_FALSE(form.UnitsEnabled());
    EXPECT_FALSE(form.DesignUnitsLabel->Enabled());
    form.CancelButton->Click();
  });
  // Y was left alone in the first dialog, so it keeps the home corner's 1400 beside the two
  // confirmed values.
  EXPECT_EQ(next.X, 2000);
  EXPECT_EQ(next.Y, 1400);
  EXPECT_EQ(next.Z, 750);
}

TEST_F(OpenNewDesignTest, AChosenUnitIsInForceAtOnceAndCancelPutsThePreviousBack) {
  const int other = OtherUnitIndex();
  ASSERT_GE(other, 0);
  TklUnit* otherUnit = TklUnits::GlobalLengthUnit()->Measurement()->Unit(other);
  TklUnit* during = nullptr;
  EXPECT_FALSE(Run([&](TOpenNewDesignForm& form) {
    EXPECT_EQ(form.DesignUnitsComboBox->Item(form.DesignUnitsComboBox->ItemIndex()), unit_->Name());
    ChooseUnit(form, other);
    // Read while the dialog is still open, so it shows the choice in force before Cancel undoes
    // it.
    during = TklUnits::GlobalLengthUnit()->Value();
    form.CancelButton->Click();
  }));
  EXPECT_EQ(during, otherUnit);
  EXPECT_EQ(TklUnits::GlobalLengthUnit()->Value(), unit_);
  // OK keeps it.
  EXPECT_TRUE(Run([&](TOpenNewDesignForm& form) {
    ChooseUnit(form, other);
    form.OKButton->Click();
  }));
  EXPECT_EQ(TklUnits::GlobalLengthUnit()->Value(), otherUnit);
}

namespace {

// Keeps every line written.
class LineStream : public TklStream {
 public:
  void WriteLine(const std::string& text) override {
    Lines.push_back(text);
    TklStream::WriteLine(text);
  }
  // Goes through WriteLine so that a blank line is kept too, as an empty string.
  void NewLine() override { WriteLine(""); }
  std::vector<std::string> Lines;
};

}  // namespace

TEST(SignalPoolReport, AnEmptyPoolReportsNothingCreatedAllocatedOrAvailable) {
  LineStream stream;
  // Without the pool, lists are made and freed one by one.
  TklSIGArgs::StopPool();
  TklObjectInfo::ReportSignalPool(stream);
  TklSIGArgs::StartPool();
  EXPECT_EQ(stream.Lines, (std::vector<std::string>{"", "SIGNALS", "Created:0", "Allocated:0", "Available:0"}));
}

TEST(SignalPoolReport, EachListInUseAndEachFreeListHasALineOfItsIndexAndTag) {
  // Holding one list makes sure that there is at least one line under Allocated.
  TklSIGArgs* held = TklSIGArgs::TakeEmpty();
  LineStream stream;
  TklObjectInfo::ReportSignalPool(stream);
  ReleaseSignalArgs(held);
  // The report ran while held was still out. It has been given back since, so the used count is
  // one lower and 1 is added.
  const int used = TklSIGArgs::PoolUsedCount() + 1;
  ASSERT_GE(stream.Lines.size(), 5u);
  EXPECT_EQ(stream.Lines[2], "Created:" + std::to_string(TklSIGArgs::PoolTotalCount()));
  const std::size_t allocated = 3;
  EXPECT_EQ(stream.Lines[allocated], "Allocated:" + std::to_string(used));
  EXPECT_EQ(stream.Lines[allocated + 1], "  0:0");
  // Each used list takes one line after Allocated: with 2 in use, indexes 4 and 5 are theirs and
  // Available stands at 6.
  const std::size_t available = allocated + 1 + static_cast<std::size_t>(used);
  ASSERT_LT(available, stream.Lines.size());
  EXPECT_EQ(stream.Lines[available].rfind("Available:", 0), 0u);
  // Every list is in use or free.
  EXPECT_EQ(stream.Lines.size(), 4 + 1 + static_cast<std::size_t>(TklSIGArgs::PoolTotalCount()));
}

namespace {

// Returns the dialog's number whether or not it was confirmed; only the confirmed flag tells the
// two apart. The number is read before the guard releases the dialog.
int RunIntegerInput(std::function<void(TIntegerInputDlg&)> hook, std::int32_t start, bool& confirmed) {
  auto* dialog = TklMessengerForm::Create<TIntegerInputDlg>(nullptr);
  TklReleaseFormGuard release(dialog);
  dialog->SetPrompt("Copies");
  dialog->SetValue(start);
  TklPlatformModalDriver::DriveNextForm([hook](TklPlatformForm& form) { hook(dynamic_cast<TIntegerInputDlg&>(form)); });
  confirmed = dialog->Execute();
  return dialog->Value();
}

}  // namespace

TEST(IntegerInputDialog, OKAndEnterConfirmTheNumberCancelDoesNot) {
  struct Case {
    const char* Name;
    std::function<void(TIntegerInputDlg&)> Hook;
    bool Confirmed;
    int Value;
  };
  // Cancel still yields 12 because the dialog keeps the number set in it; Escape yields the start
  // value 3 because nothing was entered.
  const std::vector<Case> cases{
      {"OK", [](TIntegerInputDlg& d) { d.SetValue(12); d.OKButton->Click(); }, true, 12},
      {"Enter", [](TIntegerInputDlg& d) { d.NumberEdit->SetText("7"); TklPlatformInput::SendKey(d.NumberEdit, KeyReturn); }, true, 7},
      {"Cancel", [](TIntegerInputDlg& d) { d.SetValue(12); d.CancelBtn->Click(); }, false, 12},
      {"Escape", [](TIntegerInputDlg& d) { d.SendKey(KeyEscape); }, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts as the wrong answer, so the check cannot pass unless the run sets it.
    bool confirmed = !c.Confirmed;
    const int value = RunIntegerInput(c.Hook, 3, confirmed);
    EXPECT_EQ(confirmed, c.Confirmed);
    EXPECT_EQ(value, c.Value);
  }
  TklPlatformModalDriver::Clear();
}

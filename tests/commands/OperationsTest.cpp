/*
 * Checks the chain from a condition through an operation to the controls bound to it. A component
 * holds the controls of one operation and, on a refresh, shows the condition's answer in the way
 * its update kind asks for: enabled, checked, unchecked or font colour. A click goes the other way
 * and runs the operation, after which the manager refreshes its components and signals once. The
 * last tests cover objects that declare their own tables and an operation that throws.
 */
#include "commands/KelOperations.h"
#include "commands/KelOperationsObject.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformToolButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

// The state behind the conditions and a count of runs.
struct OperationsTestState : TklEventObject {
  bool value = true;
  // Counts evaluations, so a test can tell how often a refresh asked the condition.
  int asked = 0;
  int runs = 0;
  bool Holds(TklCondition*) {
    ++asked;
    return value;
  }
  void Run(TklOperation*) { ++runs; }
  // Predicate and method are bound to this object's address, so the state must outlive the
  // conditions and operations made from it.
  TklConditionPredicate Predicate() { return TklConditionPredicate(this, TKL_OPERATION(OperationsTestState, Holds)); }
  TklOperationMethod Method() { return TklOperationMethod(this, TKL_OPERATION(OperationsTestState, Run)); }
};

namespace {

struct RefreshCounter : TklEventObject {
  int count = 0;
  void Refreshed(TklEventObject*, TklSIGArgs*) { ++count; }
};

}  // namespace

class OperationsTest : public ::testing::Test {
 protected:
  // Passed as the owner to the controls that the tests create with new and do not delete. It
  // outlives the test body, so the local components bound to those controls are destroyed first.
  std::unique_ptr<TklPlatformForm> form_ = std::make_unique<TklPlatformForm>(nullptr);
  OperationsTestState state_;
};

TEST_F(OperationsTest, WithoutConditionDisabled) {
  // The null condition counts as not allowed rather than as no restriction, so both the operation
  // and its button are off.
  TklOperation operation(nullptr, "Paste", "Paste", state_.Method(), nullptr);
  EXPECT_FALSE(operation.IsEnabled());
  TklOperationComponent component(&operation);
  auto* button = new TklPlatformButton(form_.get());
  component.AddControl(button);
  component.Refresh();
  EXPECT_FALSE(button->Enabled());
}

TEST_F(OperationsTest, KindThreeToolButtonIsDownWhileFalse) {
  TklCondition condition(nullptr, "Can", "", state_.Predicate());
  TklOperation operation(nullptr, "Toggle", "", state_.Method(), &condition);
  TklOperationComponent component(&operation, UpdateUnchecked);
  auto* button = new TklPlatformToolButton(form_.get());
  component.AddControl(button);
  component.Refresh();
  EXPECT_FALSE(button->Down());
  for (bool value : {false, true, false}) {
    state_.value = value;
    // The notification alone brings the button up to date; no call to Refresh is needed. False
    // presses the button and true releases it, while it stays enabled in both cases.
    condition.NotifyChanged();
    EXPECT_EQ(button->Down(), !value);
    EXPECT_TRUE(button->Enabled());
  }
}

TEST_F(OperationsTest, KindFourColoursButtonsOnly) {
  TklCondition condition(nullptr, "Can", "", state_.Predicate());
  TklOperation operation(nullptr, "Mark", "", state_.Method(), &condition);
  TklOperationComponent component(&operation, UpdateFontColor);
  auto* button = new TklPlatformButton(form_.get());
  auto* bar = new TklPlatformMainMenu(form_.get());
  auto* item = new TklPlatformMenuItem(bar);
  // Set beforehand so that a refresh which cleared the check mark would show. This kind leaves the
  // menu item alone and only switches the button's font colour between 255 and 0.
  item->SetChecked(true);
  component.AddControl(button);
  component.AddControl(item);
  for (bool value : {true, false, true}) {
    state_.value = value;
    condition.NotifyChanged();
    EXPECT_EQ(button->FontColor(), value ? 255u : 0u);
    EXPECT_TRUE(item->Enabled());
    EXPECT_TRUE(item->Visible());
    EXPECT_TRUE(item->Checked());
  }
}

TEST_F(OperationsTest, HelpContextIsTheFirstPositive) {
  TklOperation operation(nullptr, "Help", "", state_.Method(), nullptr);
  TklOperationComponent component(&operation);
  auto* bar = new TklPlatformMainMenu(form_.get());
  auto* item = new TklPlatformMenuItem(bar);
  auto* tool = new TklPlatformToolButton(form_.get());
  auto* box = new TklPlatformCheckBox(form_.get());
  tool->SetHelpContext(120);
  box->SetHelpContext(7);
  // The item has context 0, which does not count, so nothing is shared yet. Adding the tool button
  // brings 120, which also goes back to the item. The box comes later, so its 7 is replaced by
  // 120.
  component.AddControl(item);
  EXPECT_EQ(item->HelpContext(), 0);
  component.AddControl(tool);
  component.AddControl(box);
  EXPECT_EQ(component.HelpContext(), 120);
  EXPECT_EQ(item->HelpContext(), 120);
  EXPECT_EQ(tool->HelpContext(), 120);
  EXPECT_EQ(box->HelpContext(), 120);
}

TEST_F(OperationsTest, KindTwoCheckBoxClickRunsRefreshDoesNot) {
  TklCondition condition(nullptr, "Can", "", state_.Predicate());
  TklOperation operation(nullptr, "Check", "", state_.Method(), &condition);
  TklOperationComponent component(&operation, UpdateChecked);
  auto* box = new TklPlatformCheckBox(form_.get());
  component.AddControl(box);
  state_.value = true;
  component.Refresh();
  EXPECT_TRUE(box->Checked());
  state_.value = false;
  // The refresh changes the check mark without counting as a click; otherwise updating the display
  // would run the operation. The box stays enabled although the condition is false.
  component.Refresh();
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(state_.runs, 0);
  EXPECT_TRUE(box->Enabled());
  // Toggle acts as the user's click and does run the operation.
  box->Toggle();
  EXPECT_EQ(state_.runs, 1);
}

TEST_F(OperationsTest, ManagerFindsByExactNameAndRefreshesOncePerExecution) {
  TklOperationsManager manager;
  // A separate state for the second operation, so that its runs and evaluations are counted apart
  // from the first.
  OperationsTestState other;
  auto* pasteButton = new TklPlatformButton(form_.get());
  auto* copyButton = new TklPlatformButton(form_.get());
  TklOperationComponent* paste =
      manager.AddOperationForControl(nullptr, "Paste", state_.Predicate(), state_.Method(), UpdateEnabled, pasteButton);
  manager.AddOperationForControl(nullptr, "Copy", other.Predicate(), other.Method(), UpdateEnabled, copyButton);
  EXPECT_EQ(manager.FindComponentByName("Paste"), paste);
  // The lookup is case sensitive.
  EXPECT_EQ(manager.FindComponentByName("paste"), nullptr);
  EXPECT_EQ(manager.FindComponentByControl(pasteButton), paste);
  EXPECT_EQ(manager.Conditions().Count(), 2);
  // No description was passed, so the name is used for it.
  EXPECT_EQ(manager.Operations().GetOperation(0)->Description(), "Paste");

  RefreshCounter counter;
  manager.ConnectHandler(&counter, TklSignalKey(&manager, TKL_OPERATION(TklOperationsManager, SignalRefreshed)),
                         TklHandler(&counter, TKL_OPERATION(RefreshCounter, Refreshed)));
  // Cleared because adding the operations may already have asked the conditions.
  state_.asked = 0;
  other.asked = 0;
  pasteButton->Click();
  EXPECT_EQ(state_.runs, 1);
  EXPECT_EQ(other.runs, 0);
  EXPECT_EQ(state_.asked, 1);
  // The copy condition is asked once as well, although only the paste operation ran: one execution
  // refreshes all components of the manager.
  EXPECT_EQ(other.asked, 1);
  EXPECT_EQ(counter.count, 1);
}

TEST_F(OperationsTest, ToggleComponentEnablesAndPresses) {
  OperationsTestState toggle;
  TklCondition enabled(nullptr, "Can", "", state_.Predicate());
  TklCondition pressed(nullptr, "Down", "", toggle.Predicate());
  TklOperation operation(nullptr, "Snap", "", state_.Method(), &enabled);
  // The first condition decides whether the button is enabled and the second whether it is down,
  // so a button can be pressed and disabled at once.
  TklToggleComponent component(&operation, UpdateEnabled, &pressed, UpdateChecked);
  auto* tool = new TklPlatformToolButton(form_.get());
  tool->SetStyle(TklToolButtonStyle::Check);
  component.AddControl(tool);
  state_.value = false;
  toggle.value = true;
  component.Refresh();
  EXPECT_FALSE(tool->Enabled());
  EXPECT_TRUE(tool->Down());
  state_.value = true;
  component.Refresh();
  tool->Click();
  EXPECT_EQ(state_.runs, 1);
}

namespace {

// Only the addresses of these two keys matter. Both hold 0, yet they identify different entries
// because they are separate objects.
const char kCanSaveKey = 0;
const char kSaveKey = 0;

class DeclaringObject : public TklOperationsObject {
 public:
  bool CanSave(TklCondition*) { return true; }
  void Save(TklOperation*) { ++saves; }
  void DeclareConditions() override {
    TklOperationsObject::DeclareConditions();
    GetConditions()->AddCondition(
        new TklCondition(&kCanSaveKey, "CanSave", "Can save.", TklConditionPredicate(this, TKL_OPERATION(DeclaringObject, CanSave))));
  }
  // Conditions have to be declared before operations, since the operation looks its condition up
  // in the table here. A condition not found would leave it without one, and such an operation is
  // disabled.
  void DeclareOperations() override {
    TklOperationsObject::DeclareOperations();
    GetOperations()->AddOperation(new TklOperation(&kSaveKey, "Save", "Save", TklOperationMethod(this, TKL_OPERATION(DeclaringObject, Save)),
                                                   GetConditions()->FindByIdentity(&kCanSaveKey)));
  }
  int saves = 0;
};

}  // namespace

TEST(OperationsObject, DeclaresAndRebuilds) {
  auto object = TklOperationsObject::Create<DeclaringObject>();
  ASSERT_EQ(object->GetOperations()->Count(), 1);
  TklOperation* save = object->GetOperations()->FindByIdentity(&kSaveKey);
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->IsEnabled());
  RefreshCounter rebuilt;
  object->ConnectHandler(&rebuilt,
                         TklSignalKey(object.get(), TKL_OPERATION(TklOperationsObject, SignalOperationsRebuilt)),
                         TklHandler(&rebuilt, TKL_OPERATION(RefreshCounter, Refreshed)));
  object->RebuildOperations();
  EXPECT_EQ(rebuilt.count, 1);
  EXPECT_EQ(object->GetConditions()->Count(), 1);
  EXPECT_EQ(object->GetOperations()->Count(), 1);
  // Fetched from the table again, as the save pointer was taken before the rebuild.
  object->GetOperations()->GetOperation(0)->ExecuteProtected();
  EXPECT_EQ(object->saves, 1);
  // The new object has no operations, even though it is made from one that has declared its own.
  EXPECT_EQ(object->CreateEmpty()->GetOperations()->Count(), 0);
}

TEST_F(OperationsTest, AFailedExecutionPassesItsErrorOnAndRefreshesNothing) {
  // Declared before the manager, so it is still there for as long as the manager's operation
  // refers to it.
  struct Failing : TklEventObject {
    void Run(TklOperation*) { throw std::runtime_error("operation failed"); }
  } failing;
  TklOperationsManager manager;
  auto* button = new TklPlatformButton(form_.get());
  manager.AddOperationForControl(nullptr, "Fail", state_.Predicate(),
                                 TklOperationMethod(&failing, TKL_OPERATION(Failing, Run)), UpdateEnabled, button);
  RefreshCounter counter;
  manager.ConnectHandler(&counter, TklSignalKey(&manager, TKL_OPERATION(TklOperationsManager, SignalRefreshed)),
                         TklHandler(&counter, TKL_OPERATION(RefreshCounter, Refreshed)));
  // Cleared so that any evaluation counted below must come from the failing click.
  state_.asked = 0;
  EXPECT_THROW(button->Click(), std::runtime_error);
  EXPECT_EQ(counter.count, 0);
  EXPECT_EQ(state_.asked, 0);
  // The depth must return to 0 even when the operation throws, or the manager would still count as
  // being inside an execution.
  EXPECT_EQ(manager.FiringDepth(), 0);
  // The next click still runs.
  EXPECT_THROW(button->Click(), std::runtime_error);
}

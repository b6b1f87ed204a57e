/*
 * Checks how a panel binds operations to controls and keeps the controls in step with their
 * conditions. Create leads to DefineOperations, which fills the tables of conditions, operations
 * and components, and then gives the bound controls their first state. After that a change in a
 * condition's answer reaches the controls through UpdateOperations or a new build, and the
 * messenger tells listeners about an update.
 */
#include "commands/dialogs/KelMessengerOperationPanel.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformForm.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A panel with one button bound to one operation, as the CAD panels bind
// theirs.
class ButtonPanel : public TklMessengerOperationPanel {
 public:
  explicit ButtonPanel(TklPlatformComponent* owner) : TklMessengerOperationPanel(owner) {
    // Made in the constructor because DefineOperations binds it, and Create has already run that
    // by the time it returns.
    Button = new TklPlatformButton(this);
    Button->SetParent(this);
  }
  bool CanPaste(TklCondition*) { return Allowed; }
  void Paste(TklOperation*) { ++Pasted; }
  void OtherClick(TklPlatformComponent*, TklPlatformEventArgs&) {}
  void DefineOperations() override {
    ++Defined;
    GetOperationsManager()->AddOperationForControl(
        nullptr, "Paste", TklConditionPredicate(this, TKL_OPERATION(ButtonPanel, CanPaste)),
        TklOperationMethod(this, TKL_OPERATION(ButtonPanel, Paste)), UpdateEnabled, Button);
  }
  TklPlatformButton* Button;
  bool Allowed = false;
  int Pasted = 0;
  int Defined = 0;
};

struct UpdateCounter : TklEventObject {
  int Count = 0;
  // Starts at -1 so that a signal with no arguments, which gives 0, differs from no signal at all.
  int Arguments = -1;
  void Heard(TklEventObject*, TklSIGArgs* args) {
    ++Count;
    Arguments = args->Count();
  }
  void Listen(TklMessengerOperationPanel* panel) {
    panel->GetMessenger()->ConnectHandler(
        this, TklSignalKey(panel, TKL_OPERATION(TklMessengerOperationPanel, SignalOperationsUpdated)),
        TklHandler(this, TKL_OPERATION(UpdateCounter, Heard)));
  }
};

}  // namespace

TEST(MessengerOperationPanel, CreateBuildsTheTablesAndGivesBoundControlsTheirState) {
  TklPlatformForm form(nullptr);
  auto* panel = TklMessengerOperationPanel::Create<ButtonPanel>(&form);
  EXPECT_EQ(panel->Defined, 1);
  EXPECT_EQ(panel->GetConditions()->Count(), 1);
  EXPECT_EQ(panel->GetOperations()->Count(), 1);
  EXPECT_EQ(panel->GetOperationComponents()->Count(), 1);
  // Allowed is false from the start, so the build itself must have asked the condition.
  EXPECT_FALSE(panel->Button->Enabled());
  TklOperationComponent* component = panel->FindOperationComponent(panel->Button);
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->GetOperationName(), "Paste");
  EXPECT_EQ(panel->FindOperationComponent(panel), nullptr);

  // The button is disabled at this point, yet a click made in code still runs the operation.
  panel->Button->Click();
  EXPECT_EQ(panel->Pasted, 1);

  // A second build starts from empty tables.
  panel->Allowed = true;
  // Defined goes to 2 while the tables stay at one entry. Look components up again after a build,
  // as the tables are filled anew.
  panel->BuildOperations();
  EXPECT_EQ(panel->Defined, 2);
  EXPECT_EQ(panel->GetOperations()->Count(), 1);
  EXPECT_EQ(panel->GetOperationComponents()->Count(), 1);
  EXPECT_TRUE(panel->Button->Enabled());
}

TEST(MessengerOperationPanel, UpdateRefreshesControlsAndSignalsOnceWithNoArguments) {
  TklPlatformForm form(nullptr);
  auto* panel = TklMessengerOperationPanel::Create<ButtonPanel>(&form);
  UpdateCounter counter;
  counter.Listen(panel);
  panel->Allowed = true;
  panel->UpdateOperations();
  EXPECT_TRUE(panel->Button->Enabled());
  EXPECT_EQ(counter.Count, 1);
  EXPECT_EQ(counter.Arguments, 0);
  panel->Allowed = false;
  panel->UpdateOperations();
  EXPECT_FALSE(panel->Button->Enabled());
  EXPECT_EQ(counter.Count, 2);
  // The counter is destroyed before the form, so it is disconnected while the panel's messenger
  // still exists.
  panel->GetMessenger()->DisconnectTarget(&counter);
}

TEST(MessengerOperationPanel, PanelWithoutDeclarationsBuildsEmptyTables) {
  // There is no owner here, so the test holds the panel itself.
  std::unique_ptr<TklMessengerOperationPanel> panel(TklMessengerOperationPanel::Create(nullptr));
  EXPECT_EQ(panel->GetConditions()->Count(), 0);
  EXPECT_EQ(panel->GetOperations()->Count(), 0);
  EXPECT_EQ(panel->GetOperationComponents()->Count(), 0);
  EXPECT_TRUE(panel->VerifyClickHandlers());
}

TEST(MessengerOperationPanel, VerifyClickHandlersFindsAClickTakenAwayAndChangesNothing) {
  TklPlatformForm form(nullptr);
  auto* panel = TklMessengerOperationPanel::Create<ButtonPanel>(&form);
  EXPECT_TRUE(panel->VerifyClickHandlers());
  // Replacing the handler breaks the link between button and operation. The check reports this but
  // leaves the component in its table.
  panel->Button->SetOnClick(TklPlatformEvent(panel, TKL_OPERATION(ButtonPanel, OtherClick)));
  EXPECT_FALSE(panel->VerifyClickHandlers());
  EXPECT_EQ(panel->GetOperationComponents()->Count(), 1);
}

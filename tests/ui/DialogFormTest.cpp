/*
 * Tests how a docked dialog lays out a row of its controls and how it decides whether to close.
 * RowDialog supplies the row, Host a form with a frame to dock in, and Log writes down the events
 * in order and gives the answer to OnClose. Both tests dock the dialog through SetDisplayPanel
 * first. Closing goes through when the handler answers Hide, and stops at None or when no handler
 * is set.
 */
#include "MessengerSignalCounter.h"
#include "UiEnvironment.h"

#include "platform/KelPlatformButton.h"
#include "ui/KelDialogForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class RowDialog : public TklDialogForm {
 public:
  explicit RowDialog(TklPlatformComponent* owner) : TklDialogForm(owner) {
    SetBounds(0, 0, 300, 25);
    First = new TklPlatformButton(this);
    First->SetParent(this);
    First->SetBounds(3, 4, 40, 20);
    Second = new TklPlatformButton(this);
    Second->SetParent(this);
    Second->SetBounds(50, 2, 60, 16);
  }
  // The row is rebuilt on each call, so a change of Gap takes effect at the next layout. A null
  // entry stands for an empty space, not a control.
  const std::vector<TklControlRect*>& GetControlRects() override {
    ClearRow();
    AddToRow(First);
    if (Gap) AddToRow(nullptr);
    AddToRow(Second);
    return Row();
  }
  TklPlatformButton* First;
  TklPlatformButton* Second;
  bool Gap = false;
};

// Records the dialog's events in the order they run.
class Log : public TklObject {
 public:
  void Cancelled(TklPlatformComponent*, TklPlatformEventArgs&) { Text += "cancel "; }
  void Closing(TklPlatformComponent*, TklPlatformEventArgs& args) {
    Text += "close ";
    // The answer travels back through args; None, the starting value, refuses the close.
    args.Action = Action;
  }
  void Shown(TklPlatformComponent*, TklPlatformEventArgs&) { Text += "show "; }
  std::string Text;
  TklCloseAction Action = TklCloseAction::None;
};

struct Host {
  Host() : Form(nullptr), Dock(&Form) {
    Form.SetBounds(0, 0, 400, 100);
    Dock.SetParent(&Form);
    Dock.SetBounds(0, 0, 300, 25);
  }
  // Form has to be declared before Dock, whose constructor takes its address; Dock is then also
  // destroyed first.
  TklPlatformForm Form;
  TklPlatformFrame Dock;
};

}  // namespace

TEST(DialogForm, RowIsLaidOutFromTheRightEdge) {
  Host host;
  std::unique_ptr<RowDialog> dialog(TklMessengerFrame::Create<RowDialog>(nullptr));
  dialog->SetDisplayPanel(&host.Dock);
  ASSERT_EQ(dialog->ClientWidth(), 300);
  ASSERT_EQ(dialog->ClientHeight(), 25);
  dialog->LayOutRowRightToLeft();
  // Working from the right with steps of 5: Second ends at 300 - 5 = 295 and starts at 295 - 60 =
  // 235; First ends at 235 - 5 = 230 and starts at 230 - 40 = 190.
  EXPECT_EQ(dialog->Second->Left(), 235);
  EXPECT_EQ(dialog->Second->Left() + dialog->Second->Width(), 295);
  EXPECT_EQ(dialog->First->Left(), 190);
  EXPECT_EQ(dialog->First->Left() + dialog->First->Width(), 230);
  // Centred with whole numbers: half of 25 is 12, less half the control's height, which gives 2
  // for First and 4 for Second.
  EXPECT_EQ(dialog->First->Top(), 12 - 10);
  EXPECT_EQ(dialog->Second->Top(), 12 - 8);
  dialog->Gap = true;
  dialog->LayOutRowRightToLeft();
  // The null entry costs one more step of 5, moving First from 190 to 185.
  EXPECT_EQ(dialog->First->Left(), 185);
  EXPECT_EQ(dialog->First->Left() + dialog->First->Width(), 225);
  // The designed bounds come back.
  dialog->Gap = false;
  dialog->RestoreDesignBounds();
  EXPECT_EQ(dialog->Width(), 300);
  EXPECT_EQ(dialog->First->Left(), 3);
  EXPECT_EQ(dialog->Second->Top(), 2);
  TklPlatformButton stranger(nullptr);
  // A control that does not belong to the dialog is turned down with -1.
  EXPECT_EQ(dialog->AddToRow(&stranger), -1);
  dialog->Undock();
}

TEST(DialogForm, CloseDialogAsksOnCloseBeforeUndocking) {
  Host host;
  Log log;
  std::unique_ptr<RowDialog> dialog(TklMessengerFrame::Create<RowDialog>(nullptr));
  // Connected before docking, because SetDisplayPanel is what fires OnShow.
  dialog->SetEvent("OnShow", TklPlatformEvent(&log, TKL_OPERATION(Log, Shown)));
  dialog->SetDisplayPanel(&host.Dock);
  EXPECT_EQ(log.Text, "show ");
  EXPECT_EQ(dialog->Parent(), &host.Dock);
  MessengerSignalCounter closed;
  closed.Listen(dialog->GetMessenger(), TklSignalKey(dialog.get(), TKL_OPERATION(TklDialogForm, SignalClosed)));

  // No OnClose: stays docked, fires nothing.
  dialog->CloseDialog();
  EXPECT_EQ(dialog->Parent(), &host.Dock);
  EXPECT_EQ(closed.Count, 0);

  // Cancel runs OnCancel before OnClose is asked; none keeps it docked.
  log.Text.clear();
  dialog->SetEvent("OnCancel", TklPlatformEvent(&log, TKL_OPERATION(Log, Cancelled)));
  dialog->SetEvent("OnClose", TklPlatformEvent(&log, TKL_OPERATION(Log, Closing)));
  // Marked accepted first, so that Canceled() below shows Cancel overriding it. The mark stays
  // even though the close is refused.
  dialog->MarkAccepted();
  dialog->Cancel(nullptr);
  EXPECT_EQ(log.Text, "cancel close ");
  EXPECT_TRUE(dialog->Canceled());
  EXPECT_EQ(dialog->DisplayPanel(), &host.Dock);
  EXPECT_EQ(closed.Count, 0);

  // The same handler now agrees, so the dialog fires its closed signal once and lets go of both
  // parent and panel.
  log.Action = TklCloseAction::Hide;
  dialog->CloseDialog();
  EXPECT_EQ(closed.Count, 1);
  EXPECT_EQ(dialog->Parent(), nullptr);
  EXPECT_EQ(dialog->DisplayPanel(), nullptr);
  // The counter is destroyed before the dialog, so it is disconnected while the messenger still
  // exists.
  dialog->GetMessenger()->DisconnectTarget(&closed);
}

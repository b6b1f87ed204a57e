/*
 * Exercises forms that run modally, close, get released and pass activation, focus and the Return
 * key between controls, all over real Qt widgets. Most tests queue a hook with the modal driver
 * and then call ShowModal, which does not return until the form has closed; so the hook has to be
 * queued first, and it does its pressing while the form is up. What ShowModal answers, and what
 * the hook noted in local variables, is checked afterwards. The release tests watch a flag set by
 * a form's destructor instead, and turn the event loop by hand to see when the form is really
 * freed.
 */
#include "EventRecorder.h"
#include "PlatformEnvironment.h"
#include "foundation/KelException.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformModalDriver.h"
#include "platform/KelPlatformScreen.h"
#include "platform/KelPlatformTextBrowser.h"
#include "platform/KelPlatformTextControls.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A small dialog built in code: an edit line, OK (default) and Cancel.
struct Dialog {
  TklPlatformForm Form{nullptr};
  // The three controls get the form as their owner and nothing here deletes them, so these
  // pointers hold just as long as Form does.
  TklPlatformEdit* Edit;
  TklPlatformButton* Ok;
  TklPlatformButton* Cancel;

  Dialog() {
    Form.SetName("TTextInputDlg");
    Edit = new TklPlatformEdit(&Form);
    Edit->SetParent(&Form);
    Ok = new TklPlatformButton(&Form);
    Ok->SetName("OK");
    Ok->SetParent(&Form);
    // A click hands this value to the form as its modal result, and that is what ends ShowModal
    // and becomes its answer.
    Ok->SetModalResult(ModalResultOk);
    // Return presses the default button; the Enter case and the focus cases further down rest on
    // it.
    Ok->SetDefault(true);
    Cancel = new TklPlatformButton(&Form);
    Cancel->SetName("Cancel");
    Cancel->SetParent(&Form);
    Cancel->SetModalResult(ModalResultCancel);
    // Escape presses this button. One test switches it off again to see Escape do nothing.
    Cancel->SetCancel(true);
  }
};

// Notes its own end.
class TracedForm : public TklPlatformForm {
 public:
  // The flag is held by reference and written by the destructor, so it must outlive the form. The
  // tests therefore declare it before they create the form.
  TracedForm(TklPlatformComponent* owner, bool& freed) : TklPlatformForm(owner), freed_(freed) {}
  ~TracedForm() override { freed_ = true; }

 private:
  bool& freed_;
};

// One way of ending a dialog. Press gets the dialog made for its own case, as the table is built
// before there is any dialog.
struct KeyCase {
  const char* Name;
  std::function<void(Dialog&)> Press;
  int Result;
};

}  // namespace

// Each case gets a dialog of its own, so no result or text carries over. The last case shows what
// the driver does with a hook that leaves the form open: ShowModal still returns, and answers
// Cancel. Other tests use that answer as the sign that nothing was pressed.
TEST(PlatformModalForm, ShowModalAnswersTheModalResultOfWhatWasPressed) {
  const std::vector<KeyCase> cases{
      {"OK button", [](Dialog& d) { d.Ok->Click(); }, ModalResultOk},
      {"Cancel button", [](Dialog& d) { d.Cancel->Click(); }, ModalResultCancel},
      {"Escape", [](Dialog& d) { d.Form.SendKey(KeyEscape); }, ModalResultCancel},
      {"Enter", [](Dialog& d) { d.Form.SendKey(KeyReturn); }, ModalResultOk},
      {"a person's click", [](Dialog& d) { static_cast<QPushButton*>(d.Ok->Widget())->click(); }, ModalResultOk},
      {"title-bar close", [](Dialog& d) { d.Form.Widget()->close(); }, ModalResultCancel},
      {"nothing pressed", [](Dialog&) {}, ModalResultCancel},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialog dialog;
    // Starts as false, so a hook that never ran fails the check as well.
    bool wasShowing = false;
    TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
      wasShowing = form.Showing() && form.IsModal();
      // Typed while the form is modal and read after it closed: closing hides the form but keeps
      // its controls and their contents.
      dialog.Edit->SetText("Spiral 4");
      c.Press(dialog);
    });
    EXPECT_EQ(dialog.Form.ShowModal(), c.Result);
    EXPECT_TRUE(wasShowing);
    EXPECT_FALSE(dialog.Form.Showing());
    EXPECT_FALSE(dialog.Form.IsModal());
    EXPECT_EQ(dialog.Edit->Text(), "Spiral 4");
  }
}

TEST(PlatformModalForm, EscapeWithoutACancelButtonLeavesTheFormOpen) {
  Dialog dialog;
  dialog.Cancel->SetCancel(false);
  // -1 stands for a hook that did not run or a form that is no longer modal. Only a form still
  // running without a result gives the expected ModalResultNone.
  int resultAfterEscape = -1;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    form.SendKey(KeyEscape);
    resultAfterEscape = form.IsModal() ? form.ModalResult() : -1;
    // Ends the form with a result other than Cancel. Without this click ShowModal would answer
    // Cancel, as for an untouched form, and an Escape that had closed it would look the same.
    dialog.Ok->Click();
  });
  EXPECT_EQ(dialog.Form.ShowModal(), ModalResultOk);
  EXPECT_EQ(resultAfterEscape, ModalResultNone);
}

// The exception may leave ShowModal only after the form was hidden and its modal state cleared,
// which the catch block checks. A form left modal could not be shown again, so the second run
// belongs to the test.
TEST(PlatformModalForm, AnExceptionInTheHookReachesTheCallerAfterTheFormClosed) {
  Dialog dialog;
  TklPlatformModalDriver::DriveNextForm([](TklPlatformForm&) { throw std::runtime_error("driver failed"); });
  try {
    dialog.Form.ShowModal();
    // Reached only when ShowModal returns normally, that is, when the exception was swallowed on
    // its way.
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "driver failed");
    EXPECT_FALSE(dialog.Form.Showing());
    EXPECT_FALSE(dialog.Form.IsModal());
  }
  // The form can run again.
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm&) { dialog.Ok->Click(); });
  EXPECT_EQ(dialog.Form.ShowModal(), ModalResultOk);
}

// Here the exception starts deeper: it goes from the event handler through the button's Click and
// the hook before it gets to ShowModal. It must arrive as an EklException, not as some other type.
TEST(PlatformModalForm, AnExceptionOfAClickHandlerCalledFromTheHookReachesTheCaller) {
  Dialog dialog;
  EventRecorder clicks;
  clicks.Then = [](TklPlatformEventArgs&) { throw EklException("weld failed"); };
  dialog.Ok->SetOnClick(clicks.Handler());
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm&) { dialog.Ok->Click(); });
  EXPECT_THROW(dialog.Form.ShowModal(), EklException);
  EXPECT_FALSE(dialog.Form.Showing());
}

// A close query that refuses must undo the press as well as keep the form up. The first OK click
// asks and is refused, so the form stays modal with no result; the second asks again, is allowed
// and closes with OK. That makes two calls of the query.
TEST(PlatformModalForm, CloseQueryCanKeepTheFormOpen) {
  Dialog dialog;
  EventRecorder query;
  bool allow = false;
  // Reads allow at the time of each call, so the hook can change the answer between its two
  // clicks.
  query.Then = [&](TklPlatformEventArgs& args) { args.CanClose = allow; };
  dialog.Form.SetEvent("OnCloseQuery", query.Handler());
  int stillOpen = 0;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& form) {
    dialog.Ok->Click();
    // The result has to be back at none here. If the refused OK stayed set, the form would still
    // carry the answer of a press that was turned down.
    stillOpen = form.IsModal() && form.ModalResult() == ModalResultNone;
    allow = true;
    dialog.Ok->Click();
  });
  EXPECT_EQ(dialog.Form.ShowModal(), ModalResultOk);
  EXPECT_EQ(stillOpen, 1);
  EXPECT_EQ(query.Calls, 2);
}

// Hooks are taken in the order they were queued, one for each form shown. The outer form takes the
// first, whose call of the inner ShowModal takes the second; the inner form closes with Cancel,
// and only then is the outer OK clicked.
TEST(PlatformModalForm, NestedModalFormsTakeTheNextHook) {
  Dialog outer;
  Dialog inner;
  int innerResult = 0;
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm&) {
    // Runs a whole modal form inside the outer one's hook, and returns before the next line closes
    // the outer form.
    innerResult = inner.Form.ShowModal();
    outer.Ok->Click();
  });
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm&) { inner.Cancel->Click(); });
  EXPECT_EQ(outer.Form.ShowModal(), ModalResultOk);
  EXPECT_EQ(innerResult, ModalResultCancel);
  // Nothing left in the queue proves that each of the two forms took one hook.
  EXPECT_EQ(TklPlatformModalDriver::PendingFormHooks(), 0);
}

TEST(PlatformModalForm, ShownAndClosedFormsFireTheirEvents) {
  Dialog dialog;
  EventRecorder shown, hidden, closed;
  dialog.Form.SetEvent("OnShow", shown.Handler());
  dialog.Form.SetEvent("OnHide", hidden.Handler());
  dialog.Form.SetEvent("OnClose", closed.Handler());
  dialog.Form.Show();
  EXPECT_TRUE(dialog.Form.Showing());
  EXPECT_EQ(shown.Calls, 1);
  dialog.Form.Close();  // hides by default
  EXPECT_FALSE(dialog.Form.Visible());
  EXPECT_EQ(closed.Calls, 1);
  EXPECT_EQ(hidden.Calls, 1);

  // With the action None the form refuses to close: the handler runs, but the form stays visible.
  closed.Then = [](TklPlatformEventArgs& args) { args.Action = TklCloseAction::None; };
  dialog.Form.Show();
  dialog.Form.Close();
  EXPECT_TRUE(dialog.Form.Visible());
  // The refused Close left the form up, so it is taken down here before the dialog is destroyed.
  dialog.Form.Hide();
}

// A form released from a handler of its own button must live until that handler has returned,
// since the button whose click is still running belongs to it. Leaving the owner happens at once;
// the freeing waits for the event loop.
TEST(PlatformReleaseForm, AReleasedFormIsFreedWhenTheLoopNextRunsNotInItsHandler) {
  TklPlatformForm owner(nullptr);
  bool freed = false;
  auto* form = new TracedForm(&owner, freed);
  auto* button = new TklPlatformButton(form);
  button->SetParent(form);
  EventRecorder clicks;
  // Starts as true, so the check below also fails if the handler never ran.
  bool freedInHandler = true;
  clicks.Then = [&](TklPlatformEventArgs&) {
    TklPlatformForm::ReleaseForm(form);
    // Handling messages inside the handler is the hard case: even this must not free the form
    // while its click is still on the stack.
    TklPlatformApplication::ProcessMessages();
    freedInHandler = freed;
  };
  button->SetOnClick(clicks.Handler());
  form->Show();
  // A person's click: the handler runs from the event loop.
  static_cast<QPushButton*>(button->Widget())->click();
  EXPECT_EQ(clicks.Calls, 1);
  EXPECT_FALSE(freedInHandler);
  EXPECT_FALSE(freed);
  EXPECT_EQ(owner.ComponentCount(), 0);  // it left its owner at once
  RunEventLoopOnce();
  EXPECT_TRUE(freed);
}

// ShowModal goes on using the form after the hook, so a release made there has to wait. The OK
// click that follows the release still counts and gives the result.
TEST(PlatformReleaseForm, AFormReleasedWhileModalIsFreedAfterShowModalReturns) {
  bool freed = false;
  auto* form = new TracedForm(nullptr, freed);
  auto* ok = new TklPlatformButton(form);
  ok->SetParent(form);
  ok->SetModalResult(ModalResultOk);
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm& shown) {
    TklPlatformForm::ReleaseForm(&shown);
    ok->Click();
  });
  EXPECT_EQ(form->ShowModal(), ModalResultOk);
  EXPECT_FALSE(freed);
  // The form may be asked here only because it has not been freed yet; after the loop has run, the
  // pointer is dead.
  EXPECT_TRUE(form->IsReleased());
  RunEventLoopOnce();
  EXPECT_TRUE(freed);
}

// Choosing Free in OnClose leads to the same delayed release as ReleaseForm: the form is still
// there when Close returns and goes when the loop next runs.
TEST(PlatformReleaseForm, TheFreeCloseActionReleasesTheForm) {
  TklPlatformForm owner(nullptr);
  bool freed = false;
  auto* form = new TracedForm(&owner, freed);
  EventRecorder closed;
  closed.Then = [](TklPlatformEventArgs& args) { args.Action = TklCloseAction::Free; };
  form->SetEvent("OnClose", closed.Handler());
  form->Show();
  form->Close();
  EXPECT_FALSE(freed);
  RunEventLoopOnce();
  EXPECT_TRUE(freed);
}

TEST(PlatformModalForm, ActivatingAnotherFormDeactivatesTheFirst) {
  Dialog first;
  Dialog second;
  EventRecorder activated, deactivated;
  first.Form.SetEvent("OnActivate", activated.Handler());
  first.Form.SetEvent("OnDeactivate", deactivated.Handler());
  first.Form.Show();
  first.Form.Widget()->activateWindow();
  // Activation comes through the window system and may need several rounds of messages. The loop
  // stops at the first call and gives up after 50 rounds, so a missing event fails the check
  // instead of hanging the test.
  for (int turn = 0; turn < 50 && activated.Calls == 0; ++turn) TklPlatformApplication::ProcessMessages();
  EXPECT_EQ(activated.Calls, 1);
  second.Form.Show();
  second.Form.Widget()->activateWindow();
  for (int turn = 0; turn < 50 && deactivated.Calls == 0; ++turn) TklPlatformApplication::ProcessMessages();
  EXPECT_EQ(deactivated.Calls, 1);
  // Still one: activating the second form sent the first only its OnDeactivate, with no further
  // OnActivate.
  EXPECT_EQ(activated.Calls, 1);
  first.Form.Hide();
  second.Form.Hide();
}

TEST(PlatformModalForm, TheScreenKnowsTheActiveFormAndTheFormItsFocusedControl) {
  Dialog dialog;
  dialog.Form.Show();
  dialog.Form.Widget()->activateWindow();
  for (int turn = 0; turn < 50 && TklPlatformScreen::ActiveForm() != &dialog.Form; ++turn)
    TklPlatformApplication::ProcessMessages();
  EXPECT_EQ(TklPlatformScreen::ActiveForm(), &dialog.Form);
  // Leads from a Qt widget back to the control that wraps it.
  EXPECT_EQ(TklPlatformControl::FromWidget(dialog.Ok->Widget()), dialog.Ok);

  // Counts how often the form is told that its focused control changed.
  struct FocusForm : TklPlatformForm {
    using TklPlatformForm::TklPlatformForm;
    int Changes = 0;
    void FocusedControlChanged() override { ++Changes; }
  };
  FocusForm form(nullptr);
  auto* first = new TklPlatformEdit(&form);
  first->SetParent(&form);
  auto* second = new TklPlatformEdit(&form);
  second->SetParent(&form);
  form.Show();
  form.Widget()->activateWindow();
  // The form has to be active before the focus is moved, so that the changes counted below come
  // from SetActiveControl and not from a late activation.
  for (int turn = 0; turn < 50 && TklPlatformScreen::ActiveForm() != &form; ++turn)
    TklPlatformApplication::ProcessMessages();
  form.SetActiveControl(second);
  EXPECT_EQ(form.ActiveControl(), second);
  // Showing the form and the first move may have raised the count already, so only the step from
  // here on is checked: one move, one notice.
  const int changes = form.Changes;
  form.SetActiveControl(first);
  EXPECT_EQ(form.ActiveControl(), first);
  EXPECT_EQ(form.Changes, changes + 1);
  form.Hide();
  dialog.Form.Hide();
}

// The application does not own its main form, so the form's own end must clear the pointer.
// Otherwise MainForm would go on answering an address that is no longer a form.
TEST(PlatformReleaseForm, AFreedMainFormIsNoLongerTheApplications) {
  TklPlatformApplication& application = *TklPlatformApplication::Instance();
  auto form = std::make_unique<TklPlatformForm>(nullptr);
  application.SetMainForm(form.get());
  EXPECT_EQ(application.MainForm(), form.get());
  form.reset();
  EXPECT_EQ(application.MainForm(), nullptr);
}

namespace {

// An edit that takes Return to accept what was typed, as the number edits
// of the dialogs do.
struct AcceptingEdit {
  int Accepted = 0;
  // Acts on Return alone and leaves other keys as they are. It serves as OnKeyPress and as
  // OnKeyDown, which lets the cases compare what taking the key means in each.
  void KeyPress(TklPlatformComponent*, TklPlatformEventArgs& args) {
    if (args.Key != KeyReturn) return;
    ++Accepted;
    // A key of zero tells the sender that the key is used up.
    args.Key = 0;
  }
};

}  // namespace

// Return presses the default button whatever control holds the focus; only
// a text of several lines, a button and a control that takes the key as its
// own keep it.
TEST(PlatformModalForm, ReturnPressesTheDefaultButtonWhateverControlHasTheFocus) {
  // Make readies the control that gets the focus and returns it. Result tells where Return went:
  // OK means that it pressed the default button, Cancel that the control kept it and the hook
  // ended with the form still open.
  struct FocusCase {
    const char* Name;
    std::function<TklPlatformControl*(Dialog&)> Make;
    int Result;
  };
  AcceptingEdit accepting;
  const std::vector<FocusCase> cases{
      {"an edit line", [](Dialog& d) { return d.Edit; }, ModalResultOk},
      {"an edit that accepts its text with Return",
       [&accepting](Dialog& d) {
         // Using the key up in OnKeyPress does not keep it from the default button: the text is
         // accepted and the dialog closes with OK as well.
         d.Edit->SetEvent("OnKeyPress", TklPlatformEvent(&accepting, TKL_OPERATION(AcceptingEdit, KeyPress)));
         return d.Edit;
       },
       ModalResultOk},
      {"a drop-down list",
       [](Dialog& d) {
         auto* box = new TklPlatformComboBox(&d.Form);
         box->SetParent(&d.Form);
         box->SetStyle(TklComboBoxStyle::DropDownList);
         box->Add("mm");
         return box;
       },
       ModalResultOk},
      {"a drop-down that takes typing",
       [](Dialog& d) {
         auto* box = new TklPlatformComboBox(&d.Form);
         box->SetParent(&d.Form);
         box->SetStyle(TklComboBoxStyle::DropDown);
         return box;
       },
       ModalResultOk},
      {"a list",
       [](Dialog& d) {
         auto* list = new TklPlatformListBox(&d.Form);
         list->SetParent(&d.Form);
         list->Add("one");
         return list;
       },
       ModalResultOk},
      {"a check box",
       [](Dialog& d) {
         auto* check = new TklPlatformCheckBox(&d.Form);
         check->SetParent(&d.Form);
         return check;
       },
       ModalResultOk},
      {"a text of several lines, which takes Return as a new line",
       [](Dialog& d) {
         auto* memo = new TklPlatformMemo(&d.Form);
         memo->SetParent(&d.Form);
         return memo;
       },
       ModalResultCancel},
      {"an edit that takes Return as its own, as an in-place editor accepting a value",
       [&accepting](Dialog& d) {
         d.Edit->SetEvent("OnKeyPress", TklPlatformEvent(&accepting, TKL_OPERATION(AcceptingEdit, KeyPress)));
         // The same handler as in the second case; this mark alone turns the result from OK to
         // Cancel.
         TklPlatformForm::SetTakesReturn(d.Edit, true);
         return d.Edit;
       },
       ModalResultCancel},
      {"an edit that takes Return as its own and passes on a text it cannot use",
       [](Dialog& d) {
         // No handler uses the key up here, yet the default button stays unpressed: the mark
         // decides, not what became of the key.
         TklPlatformForm::SetTakesReturn(d.Edit, true);
         return d.Edit;
       },
       ModalResultCancel},
      {"an edit whose key-down takes Return",
       [&accepting](Dialog& d) {
         // OnKeyDown comes early enough to stop the default button, unlike OnKeyPress in the
         // second case, though the handler is the same.
         d.Edit->SetEvent("OnKeyDown", TklPlatformEvent(&accepting, TKL_OPERATION(AcceptingEdit, KeyPress)));
         return d.Edit;
       },
       ModalResultCancel},
  };
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialog dialog;
    TklPlatformControl* focus = c.Make(dialog);
    int runs = 0;
    TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm&) {
      dialog.Form.SetActiveControl(focus);
      // Where the keyboard delivers the key: the focus proxy's widget.
      QWidget* target = focus->Widget();
      while (target->focusProxy()) target = target->focusProxy();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      // Delivered at once and not queued, so Return has had its whole effect before the hook ends.
      QCoreApplication::sendEvent(target, &press);
      ++runs;
    });
    EXPECT_EQ(dialog.Form.ShowModal(), c.Result);
    // Guards the Cancel cases, whose result alone would not show that the key was ever sent.
    EXPECT_EQ(runs, 1);
  }
  // Each accepting edit accepted the text.
  EXPECT_EQ(accepting.Accepted, 3);
}

// A page keeps Return: the link with the keyboard focus is followed, and
// the dialog's default button is not pressed.
TEST(PlatformModalForm, ReturnOnAPageFollowsTheFocusedLinkAndPressesNoDefaultButton) {
  Dialog dialog;
  auto* page = new TklPlatformTextBrowser(&dialog.Form);
  page->SetParent(&dialog.Form);
  page->SetHtml("<p>See <a href=\"next.html\">the next page</a>.</p>");
  std::string followed;
  // Records the link's address, so the test can tell a followed link from a Return that was merely
  // ignored.
  page->SetLinkHandler([&followed](const std::string& address) { followed = address; });
  TklPlatformModalDriver::DriveNextForm([&](TklPlatformForm&) {
    dialog.Form.SetActiveControl(page);
    // Tab brings the keyboard focus to the page's link.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(page->Widget(), &tab);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(page->Widget(), &press);
  });
  // Cancel because nothing closed the dialog before the hook ended; had Return reached the default
  // button, this would be OK.
  EXPECT_EQ(dialog.Form.ShowModal(), ModalResultCancel);
  EXPECT_EQ(followed, "next.html");
}

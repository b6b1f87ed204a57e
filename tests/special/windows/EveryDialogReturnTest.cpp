// Return presses the default button of every dialog the program registers,
// whatever control holds the focus: the one that has it when the dialog
// opens, and each other control a user can move the focus to. Only a text
// of several lines one can type in and a control with a use of its own for
// the key (an editor accepting its value, the number of an input dialog,
// a page's links) keep it.

#include "RegisteredDialogs.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformControl.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformScreen.h"
#include "ui/KelTextInputDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the presses of the default button instead of running them.
struct PressCounter {
  int Presses = 0;
  void Press(TklPlatformComponent*, TklPlatformEventArgs&) { ++Presses; }
};

// A text of several lines that can be typed in, or a control that says
// Return is its own.
bool KeepsReturn(const TklPlatformControl* control) {
  const auto* memo = dynamic_cast<const TklPlatformMemo*>(control);
  return (memo && !memo->ReadOnly()) || TklPlatformForm::TakesReturn(control);
}

// The control a widget is (a part of); none for the window itself.
const TklPlatformControl* ControlOf(const QWidget* widget) {
  for (; widget && !widget->isWindow(); widget = widget->parentWidget())
    if (const TklPlatformControl* control = TklPlatformControl::FromWidget(widget)) return control;
  return nullptr;
}

// Every control of the tree a user can give the focus to by Tab or a click,
// buttons left out (the default one presses itself, the others pass the key
// on), and the controls that keep Return as their own.
void CollectFocusable(TklPlatformControl& control, std::vector<TklPlatformControl*>& found) {
  for (int i = 0; i < control.ControlCount(); ++i) {
    TklPlatformControl* child = control.Control(i);
    if (!child || !child->Widget() || !child->Widget()->isVisible()) continue;
    const bool keeps = dynamic_cast<TklPlatformButton*>(child) || KeepsReturn(child);
    if (child->CanFocus() && !keeps) found.push_back(child);
    CollectFocusable(*child, found);
  }
}

// Return where the keyboard sends it while the control has the focus.
void PressReturnIn(TklPlatformControl* control) {
  QWidget* target = control->Widget();
  while (target->focusProxy()) target = target->focusProxy();
  target->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(target, &press);
}

}  // namespace

TEST(EveryDialog, ReturnPressesTheDefaultButtonWhateverControlHasTheFocus) {
  int withDefault = 0;
  LookAtEachRegisteredForm([&withDefault](TklMessengerForm& form) {
    TklPlatformButton* button = form.DefaultButton();
    if (!button) return;
    ++withDefault;
    PressCounter counter;
    button->SetModalResult(ModalResultNone);
    button->SetOnClick(TklPlatformEvent(&counter, TKL_OPERATION(PressCounter, Press)));
    // The text input refuses Return on an empty text with a beep (its own
    // test); it holds a text here.
    if (auto* input = dynamic_cast<TTextInputDlg*>(&form)) input->SetInputText("Dansk");
    form.Widget()->activateWindow();
    for (int turn = 0; turn < 50 && TklPlatformScreen::ActiveForm() != &form; ++turn)
      TklPlatformApplication::ProcessMessages();
    // The control the dialog opens with, or the dialog itself; unless that
    // control keeps Return as its own (the number of an input dialog).
    QWidget* opening = QApplication::focusWidget();
    if (!opening || opening->window() != form.Widget()) opening = form.Widget();
    if (!KeepsReturn(ControlOf(opening))) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(opening, &press);
      EXPECT_EQ(counter.Presses, 1) << "opening with the focus in " << opening->metaObject()->className() << " \""
                                    << opening->objectName().toStdString() << "\"";
    }
    std::vector<TklPlatformControl*> focusable;
    CollectFocusable(form, focusable);
    for (TklPlatformControl* control : focusable) {
      const int before = counter.Presses;
      PressReturnIn(control);
      EXPECT_EQ(counter.Presses, before + 1) << "the focus in " << control->Name();
    }
  });
  // Open New Design, Start, Options, About, the colour dialog, the part
  // designer, the DXF import, the start-up options, the application and
  // radio option dialogs, and those whose OK became their default: the text,
  // number, whole-number and vector inputs, Create Node (Add), Print Pages,
  // the printer pages arrangement, the special design wizard and the web
  // browser dialog.
  EXPECT_GE(withDefault, 19);
}

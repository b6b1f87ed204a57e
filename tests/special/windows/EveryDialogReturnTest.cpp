// Return presses the default button of every dialog the program registers,
// whatever control holds the focus: the one that has it when the dialog
// opens, and each other control a user can move the focus to. Only a text
// of several lines and an in-place editor accepting its value keep the key.

#include "RegisteredDialogs.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformControl.h"
#include "platform/KelPlatformForm.h"
#include "platform/KelPlatformInput.h"
#include "platform/KelPlatformKeys.h"
#include "platform/KelPlatformMemo.h"
#include "platform/KelPlatformScreen.h"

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

// Every control of the tree a user can give the focus to by Tab or a click,
// buttons left out (the default one presses itself, the others pass the key
// on), and the controls that keep Return as their own.
void CollectFocusable(TklPlatformControl& control, std::vector<TklPlatformControl*>& found) {
  for (int i = 0; i < control.ControlCount(); ++i) {
    TklPlatformControl* child = control.Control(i);
    if (!child || !child->Widget() || !child->Widget()->isVisible()) continue;
    const bool keeps = dynamic_cast<TklPlatformButton*>(child) || dynamic_cast<TklPlatformMemo*>(child) ||
                       TklPlatformForm::TakesReturn(child);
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
    form.Widget()->activateWindow();
    for (int turn = 0; turn < 50 && TklPlatformScreen::ActiveForm() != &form; ++turn)
      TklPlatformApplication::ProcessMessages();
    // The control the dialog opens with, or the dialog itself.
    QWidget* opening = QApplication::focusWidget();
    if (!opening || opening->window() != form.Widget()) opening = form.Widget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(opening, &press);
    EXPECT_EQ(counter.Presses, 1) << "opening with the focus in " << opening->metaObject()->className() << " \""
                                  << opening->objectName().toStdString() << "\"";
    std::vector<TklPlatformControl*> focusable;
    CollectFocusable(form, focusable);
    for (TklPlatformControl* control : focusable) {
      const int before = counter.Presses;
      PressReturnIn(control);
      EXPECT_EQ(counter.Presses, before + 1) << "the focus in " << control->Name();
    }
  });
  // Open New Design, Start, Options, About, the design browser, the colour
  // dialog, the part designer, the DXF import and the start-up options.
  EXPECT_GE(withDefault, 9);
}

/*
 * Remembers the designed bounds of a dialog's controls, docks the dialog into a host panel and
 * reports its closing. RememberDesign fills the list of rectangles from which rows are built, laid
 * out and restored, so a control has to be remembered before AddToRow can find it. Cancel leads
 * into CloseDialog, where the OnClose handler's answer decides whether the closed signal fires and
 * SetDisplayPanel takes the dialog out.
 */
#include "ui/KelDialogForm.h"

#include "foundation/KelArguments.h"

TklDialogForm::TklDialogForm(TklPlatformComponent* owner) : TklMessengerFrame(owner) {
  for (const char* event : {"OnShow", "OnClose", "OnHide", "OnClosed", "OnAction", "OnDialogDock", "OnCancel"})
    DeclareEvent(event);
}

TklDialogForm::~TklDialogForm() { Undock(); }

int TklDialogForm::RememberControlBounds(TklPlatformControl* control) {
  // rects_ owns the rectangle and remembered_ only points to it. A control at left 10 with width
  // 75 is stored with right 85.
  rects_.push_back(std::make_unique<TklControlRect>(control, control->Left(), control->Top(),
                                                    control->Left() + control->Width(),
                                                    control->Top() + control->Height()));
  remembered_.push_back(rects_.back().get());
  return static_cast<int>(remembered_.size()) - 1;
}

void TklDialogForm::RememberDesign() {
  RememberControlBounds(this);
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TklPlatformControl*>(Component(i))) RememberControlBounds(control);
}

const std::vector<TklControlRect*>& TklDialogForm::GetControlRects() { return remembered_; }

int TklDialogForm::AddToRow(TklPlatformControl* control) {
  if (!control) {
    row_.push_back(nullptr);
    return static_cast<int>(row_.size()) - 1;
  }
  int last = -1;
  for (TklControlRect* rect : remembered_)
    if (rect->Control == control) {
      row_.push_back(rect);
      last = static_cast<int>(row_.size()) - 1;
    }
  return last;
}

void TklDialogForm::RestoreDesignBounds() {
  for (TklControlRect* rect : remembered_)
    rect->Control->SetBounds(rect->Left, rect->Top, rect->Right - rect->Left, rect->Bottom - rect->Top);
}

void TklDialogForm::LayOutRowRightToLeft() {
  int x = ClientWidth();
  const int h = ClientHeight();
  const std::vector<TklControlRect*>& rects = GetControlRects();
  // With a client width of 400, a last control 75 wide lands at 320; a gap then moves x to 315,
  // and a control 60 wide lands at 250.
  for (auto it = rects.rbegin(); it != rects.rend(); ++it) {
    TklControlRect* rect = *it;
    if (!rect) {
      x -= 5;
      continue;
    }
    const int w = rect->Right - rect->Left;
    const int t = rect->Bottom - rect->Top;
    const int left = x - 5 - w;
    rect->Control->SetBounds(left, h / 2 - t / 2, w, t);
    x = left;
  }
}

void TklDialogForm::SetDisplayPanel(TklPlatformControl* panel) {
  // Only a docked dialog is detached, and one that is being undocked returns before OnShow.
  if (displayPanel_) SetParent(nullptr);
  displayPanel_ = panel;
  if (!panel) return;
  SetAlign(TklAlign::Client);
  SetParent(panel);
  FireEvent("OnShow");
}

void TklDialogForm::DoAction(TklPlatformComponent*) { FireEvent("OnAction"); }

void TklDialogForm::Cancel(TklPlatformComponent*) {
  MarkCanceled();
  FireEvent("OnCancel");
  CloseDialog();
}

void TklDialogForm::CloseDialog() {
  TklPlatformEventArgs args;
  args.Action = TklCloseAction::None;
  FireEvent("OnClose", args);
  if (args.Action != TklCloseAction::Hide && args.Action != TklCloseAction::Free) return;
  // Listeners are told first, while DisplayPanel still answers the old panel.
  SignalClosed();
  Undock();
}

void TklDialogForm::FireOwn(const TklSignalKey& signal, TklSIGArgs* callerArgs) {
  // The caller's arguments are released, not passed on: listeners receive the dialog itself as the
  // one argument.
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeOne(this), signal);
}

void TklDialogForm::SignalPrimary(TklSIGArgs* callerArgs) {
  FireOwn(TklSignalKey(this, TKL_OPERATION(TklDialogForm, SignalPrimary)), callerArgs);
}

void TklDialogForm::SignalSecondary(TklSIGArgs* callerArgs) {
  FireOwn(TklSignalKey(this, TKL_OPERATION(TklDialogForm, SignalSecondary)), callerArgs);
}

void TklDialogForm::SignalClosed(TklSIGArgs* callerArgs) {
  FireOwn(TklSignalKey(this, TKL_OPERATION(TklDialogForm, SignalClosed)), callerArgs);
}

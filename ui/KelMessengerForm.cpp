/*
 * Runs the shared life cycle of the program's windows: finishing a form after construction,
 * passing activation down to the panels and frames it owns, placing it on the screen, showing it
 * modally and dropping its messenger when it closes. A process-wide stack of form pointers records
 * which forms are modal; ShowModal, the push and pop calls, the destructor and the module start
 * and stop all change that one stack. Activation walks component ownership, while wheel turns and
 * the search for a default button walk the parent-child control tree. Panels and frames can also
 * be put into a plain form of their own, whose closing deletes them.
 */
#include "ui/KelMessengerForm.h"

#include "foundation/KelArguments.h"
#include "foundation/KelString.h"
#include "platform/KelPlatformApplication.h"
#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformModalResult.h"
#include "platform/KelPlatformToolButton.h"
#include "ui/KelPanelRepainter.h"
#include "ui/KelTranslationManager.h"

#include <algorithm>
#include <vector>

namespace {

// The messenger forms inside ShowModal, innermost last.
std::vector<TklMessengerForm*>& ModalForms() {
  // Built on the first call and handed out by reference, so every caller changes the same list. It
  // holds bare pointers and owns no form.
  static std::vector<TklMessengerForm*> forms;
  return forms;
}

// A plain form that shows the control client-aligned and frees it on close.
template <class Control>
TklPlatformForm* ShowControlInOwnForm(Control* control) {
  // The form has no owner; closing it is what frees it, through the action CloseHostForm sets. It
  // takes the control's size before the control is client-aligned, since from then on the control
  // follows the form's size.
  auto* form = new TklPlatformForm(nullptr);
  form->SetClientSize(control->Width(), control->Height());
  control->SetParent(form);
  control->SetAlign(TklAlign::Client);
  // The handler is bound to the control, so the control must live until the form closes.
  form->SetEvent("OnClose", TklPlatformEvent(control, TKL_OPERATION(Control, HostFormClose)));
  form->Show();
  return form;
}

// Runs inside the control's own HostFormClose, so nothing may touch the control once this returns,
// and the control must have been made with new. It is unparented before the delete, so the form,
// freed afterwards, no longer holds it.
template <class Control>
void CloseHostForm(Control* control, TklPlatformEventArgs& args) {
  args.Action = TklCloseAction::Free;
  control->SetParent(nullptr);
  delete control;
}

}  // namespace

// Without a translation manager the component keeps its design texts.
void TranslateComponent(TklPlatformComponent* component) {
  if (TklTranslationManager* manager = TklTranslationManager::Instance()) manager->TranslateComponent(component);
}

// ---------------------------------------------------------------------------
// TklComponent

namespace {

// Over ownership: a messenger panel or frame is (de)activated, which reaches
// what it owns itself; a form is left alone, being (de)activated by its own
// window or document area (the main window owns every child window: walked,
// each child's panels in turn would take the menus, the last one keeping
// them whichever child is active); any other component is walked.
void WalkActivation(TklPlatformComponent* control, bool activate) {
  for (int i = 0; i < control->ComponentCount(); ++i) {
    TklPlatformComponent* component = control->Component(i);
    if (auto* panel = dynamic_cast<TklMessengerPanel*>(component)) activate ? panel->Activated() : panel->Deactivated();
    else if (auto* frame = dynamic_cast<TklMessengerFrame*>(component)) activate ? frame->Activated() : frame->Deactivated();
    else if (!dynamic_cast<TklPlatformForm*>(component)) WalkActivation(component, activate);
  }
}

}  // namespace

void TklComponent::ActivateChildren(TklPlatformComponent* control) { WalkActivation(control, true); }

void TklComponent::DeactivateChildren(TklPlatformComponent* control) { WalkActivation(control, false); }

TklPlatformForm* TklComponent::FindOwningForm(TklPlatformControl* control) {
  return control ? control->ParentForm() : nullptr;
}

std::string TklComponent::SubstituteText(const std::string& text, const std::string& placeholder,
                                         const std::string& value) {
  // Searching for an empty string succeeds at position 0 and would put the value in front of the
  // text, so an empty placeholder counts as not found. With "%1" and "Bob", "%1 and %1" becomes
  // "Bob and %1".
  const std::size_t at = placeholder.empty() ? std::string::npos : text.find(placeholder);
  if (at == std::string::npos) return text;
  std::string result = text;
  result.replace(at, placeholder.size(), value);
  return result;
}

void TklComponent::SubstituteInMenuTexts(TklPlatformComponent* control, const std::string& placeholder,
                                         const std::string& value) {
  for (int i = 0; i < control->ComponentCount(); ++i) {
    TklPlatformComponent* component = control->Component(i);
    if (auto* item = dynamic_cast<TklPlatformMenuItem*>(component)) {
      // The result overwrites the caption, so the placeholder is used up: a later call with
      // another value changes nothing unless the text still contains it.
      item->SetCaption(SubstituteText(item->Caption(), placeholder, value));
      item->SetHint(SubstituteText(item->Hint(), placeholder, value));
    } else if (auto* button = dynamic_cast<TklPlatformToolButton*>(component)) {
      button->SetCaption(SubstituteText(button->Caption(), placeholder, value));
      button->SetHint(SubstituteText(button->Hint(), placeholder, value));
    }
  }
}

// ---------------------------------------------------------------------------
// TklMessengerForm

TklMessengerForm::TklMessengerForm(TklPlatformComponent* owner) : TklTranslatedControl(owner) {}

TklMessengerForm::~TklMessengerForm() {
  // A form freed while shown modally leaves the stack.
  auto& forms = ModalForms();
  // Removes every entry for this form, as PushModalForm accepts the same form more than once. The
  // guard in ShowModal then finds nothing left to remove.
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

namespace {

// The first button in the control's tree that the predicate holds for.
template <class Predicate>
TklPlatformButton* FirstButton(const TklPlatformControl* control, Predicate predicate) {
  // Depth first: a child is tested before its own children, and its whole subtree before the next
  // sibling.
  for (int i = 0; i < control->ControlCount(); ++i) {
    TklPlatformControl* child = control->Control(i);
    if (auto* button = dynamic_cast<TklPlatformButton*>(child); button && predicate(*button)) return button;
    if (TklPlatformButton* found = FirstButton(child, predicate)) return found;
  }
  return nullptr;
}

// The button that stands for OK: one whose press closes the form with OK,
// or the one the design names so (its handler closing the form itself,
// after checking what was typed).
bool IsOKButton(const TklPlatformButton& button) {
  // The name is compared in lower case, so "OKButton" and "OkButton" both match.
  return button.ModalResult() == ModalResultOk || TklString::ToLower(button.Name()) == "okbutton";
}

}  // namespace

// Called by Finish after the constructor has ended, so the virtual calls made from here reach the
// most derived class.
void TklMessengerForm::Construct(bool translated) {
  TklTranslatedControl::Construct(translated);
  // Set only after the base has finished, so a show triggered from Constructed does not reach
  // HandleShow. An untranslated form never routes its show there.
  routesShow_ = translated;
  // Built, translated and given whatever its Constructed adds: a design
  // with no default of its own makes OK the one Return presses.
  if (!FirstButton(this, [](const TklPlatformButton& button) { return button.Default(); }))
    if (TklPlatformButton* ok = FirstButton(this, IsOKButton)) ok->SetDefault(true);
}

void TklMessengerForm::HandleShow() {
  if (!onShow_) return;
  TklPlatformEventArgs args;
  onShow_(this, args);
}

void TklMessengerForm::DoShow() {
  TklPlatformForm::DoShow();
  if (routesShow_) HandleShow();
}

void TklMessengerForm::DoClose(TklCloseAction& action) {
  // The base goes first because it receives the action by reference and may change it; the tests
  // below must see the final choice. Any action other than Hide or Free leaves the children
  // active.
  TklPlatformForm::DoClose(action);
  if (action == TklCloseAction::Hide || action == TklCloseAction::Free) TklComponent::DeactivateChildren(this);
  // Observers see the window go before the platform frees it.
  if (action == TklCloseAction::Free) ReleaseMessenger();
}

void TklMessengerForm::Activate() {
  TklPlatformForm::Activate();
  Activated();
}

void TklMessengerForm::Deactivate() {
  TklPlatformForm::Deactivate();
  Deactivated();
}

TklScreenRect TklMessengerForm::GetBoundsRect() const { return {Left(), Top(), Left() + Width(), Top() + Height()}; }

void TklMessengerForm::SetBoundsRect(const TklScreenRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

// Counts the right and bottom edges as part of the window: a rectangle whose Width() is 99 gives a
// window 100 wide.
void TklMessengerForm::SetBoundsInclusive(const TklScreenRect& r) {
  SetBounds(r.Left, r.Top, r.Width() + 1, r.Height() + 1);
}

void TklMessengerForm::SetTopLeft(int x, int y) { SetBounds(x, y, Width(), Height()); }

void TklMessengerForm::CenterOnScreen() {
  // Clamped at 0 so that a form larger than the screen keeps its top left corner visible: height
  // 1200 on a screen of 1080 gives 540 - 600 = -60, hence 0.
  const int top = std::max(TklPlatformScreen::Height() / 2 - Height() / 2, 0);
  const int left = std::max(TklPlatformScreen::Width() / 2 - Width() / 2, 0);
  SetBounds(left, top, Width(), Height());
}

void TklMessengerForm::FillWorkArea(int margin) {
  const TklScreenRect area = TklPlatformScreen::WorkArea();
  // The margin is kept on both sides, hence twice in the size: a work area 1920 wide with margin
  // 10 gives a width of 1900.
  SetBounds(area.Left + margin, area.Top + margin, area.Width() - 2 * margin, area.Height() - 2 * margin);
}

void TklMessengerForm::CenterOnForm(const TklPlatformForm* form) {
  if (!form) return;
  // Half the other form's height down from its top, then half this form's height back up: top 100,
  // height 800 and own height 400 give 100 + 400 - 200 = 300. Only negative positions are
  // corrected.
  const int top = std::max(form->Top() + form->Height() / 2 - Height() / 2, 0);
  const int left = std::max(form->Left() + form->Width() / 2 - Width() / 2, 0);
  SetBounds(left, top, Width(), Height());
}

void TklMessengerForm::CenterOnMainForm() {
  // A missing main form is ignored by CenterOnForm.
  if (TklPlatformApplication* application = TklPlatformApplication::Instance()) CenterOnForm(application->MainForm());
}

int TklMessengerForm::ShowModal() {
  // Declared before the stack guard, so it is destroyed after it: the form leaves the stack while
  // the repainter still exists.
  TklModalPanelRepainter repainter;
  PushModalForm(this);
  // The stack holds exactly the forms inside ShowModal, also after an error.
  struct Pop {
    TklMessengerForm* Form;
    ~Pop() {
      // Searches from the innermost entry instead of popping the last one, since PopModalForm or
      // the form's destructor may already have removed it. The pointer is only compared, never
      // followed, so a freed form does no harm here.
      auto& forms = ModalForms();
      auto found = std::find(forms.rbegin(), forms.rend(), Form);
      // A reverse iterator's base() lies one element further on, so it is advanced first. With the
      // stack A, B and B found, next(found).base() points at B, while found.base() would be the
      // end.
      if (found != forms.rend()) forms.erase(std::next(found).base());
    }
  } pop{this};
  return TklPlatformForm::ShowModal();
}

void TklMessengerForm::PushModalForm(TklMessengerForm* form) { ModalForms().push_back(form); }

TklMessengerForm* TklMessengerForm::PopModalForm() {
  auto& forms = ModalForms();
  // Nothing is removed in this case; the active form is only answered.
  if (forms.empty()) return dynamic_cast<TklMessengerForm*>(TklPlatformScreen::ActiveForm());
  TklMessengerForm* top = forms.back();
  forms.pop_back();
  return top;
}

TklMessengerForm* TklMessengerForm::TopModalForm() {
  const auto& forms = ModalForms();
  if (forms.empty()) return dynamic_cast<TklMessengerForm*>(TklPlatformScreen::ActiveForm());
  return forms.back();
}

// Counts stacked forms only, so it can be 0 while TopModalForm still answers the active form.
int TklMessengerForm::ModalFormCount() { return static_cast<int>(ModalForms().size()); }

void TklMessengerForm::StartModule() { ModalForms().clear(); }

void TklMessengerForm::StopModule() { ModalForms().clear(); }

void TklMessengerForm::ReleaseForm(TklPlatformForm* form) {
  // The cast yields null for a plain form, which goes straight to the platform's release.
  if (auto* messengerForm = dynamic_cast<TklMessengerForm*>(form)) messengerForm->ReleaseMessenger();
  TklPlatformForm::ReleaseForm(form);
}

bool TklMessengerForm::DoMouseWheel(TklShiftState shift, int delta, int x, int y) {
  return RouteMouseWheel(shift, delta, this, x, y);
}

bool TklMessengerForm::RouteMouseWheel(TklShiftState shift, int delta, TklPlatformControl* control, int x, int y) {
  for (int i = 0; i < control->ControlCount(); ++i) {
    TklPlatformControl* child = control->Control(i);
    // A hidden child, or one without a widget, is skipped together with everything inside it.
    if (!child->Widget() || !child->Visible()) continue;
    int cx = x;
    int cy = y;
    // Converts copies, because the recursion needs the screen point unchanged: each level converts
    // it again for its own children.
    child->ScreenToClient(cx, cy);
    // Edges included.
    if (cx < 0 || cy < 0 || cx > child->ClientWidth() || cy > child->ClientHeight()) continue;
    if (auto* panel = dynamic_cast<TklMessengerPanel*>(child)) {
      // The panel itself comes before its children and gets the client point, while the routing
      // below gets the screen point. If both decline, the loop goes on to later siblings.
      if (panel->HandleMouseWheel(shift, delta, cx, cy)) return true;
      if (panel->RouteMouseWheel(shift, delta, x, y)) return true;
    } else if (RouteMouseWheel(shift, delta, child, x, y)) {
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// TklMessengerFrame

TklPlatformForm* TklMessengerFrame::ShowInOwnForm() { return ShowControlInOwnForm(this); }

// Deletes this frame; it must be the last use of it.
void TklMessengerFrame::HostFormClose(TklPlatformComponent*, TklPlatformEventArgs& args) { CloseHostForm(this, args); }

// ---------------------------------------------------------------------------
// TklMessengerPanel

TklMessengerPanel::TklMessengerPanel(TklPlatformComponent* owner) : TklMessengerControl(owner) {
  // Panels are made directly and never translated.
  CreateMessenger();
}

TklPlatformForm* TklMessengerPanel::ShowInOwnForm() { return ShowControlInOwnForm(this); }

void TklMessengerPanel::HostFormClose(TklPlatformComponent*, TklPlatformEventArgs& args) { CloseHostForm(this, args); }

// The search starts at the parent, so a panel without a parent answers false.
bool TklMessengerPanel::IsOnForm() const { return Parent() && Parent()->ParentForm(); }

// Declining lets RouteMouseWheel go on to the panel's children.
bool TklMessengerPanel::HandleMouseWheel(TklShiftState, int, int, int) { return false; }

// ---------------------------------------------------------------------------
// TklMessengerMenuItem

TklMessengerMenuItem* TklMessengerMenuItem::CreateMenuItem(const std::string& caption, const std::string& shortCut,
                                                           bool checked, bool enabled, TklPlatformEvent onClick,
                                                           int helpContext, const std::string& name) {
  // With no owner given, the new item is the caller's to place in a menu or free.
  auto* item = new TklMessengerMenuItem(nullptr);
  item->SetCaption(caption);
  item->SetShortCut(shortCut);
  item->SetChecked(checked);
  item->SetEnabled(enabled);
  item->SetOnClick(onClick);
  item->SetHelpContext(helpContext);
  item->SetName(name);
  return item;
}

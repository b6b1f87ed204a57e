/*
 * Ties named operations to platform controls and keeps the state of those controls in step with
 * conditions. A changed condition makes its operation signal, and the component bound to that
 * operation then sets its controls anew. A click runs the other way: the component executes the
 * operation and signals, the collection passes this on, and its listener refreshes the components,
 * since one operation may change what others allow. The manager creates the three kinds of object
 * together and frees them in reverse order of dependence. Operations and components watch for the
 * destruction of what they point to and drop the pointer when it happens.
 */
#include "commands/KelOperations.h"

#include "platform/KelPlatformButton.h"
#include "platform/KelPlatformCheckBox.h"
#include "platform/KelPlatformComponent.h"
#include "platform/KelPlatformMenu.h"
#include "platform/KelPlatformToolButton.h"

#include <algorithm>
#include <utility>

// --- TklOperation

TklOperation::TklOperation(const void* identity, std::string name, std::string description,
                           TklOperationMethod execute, TklCondition* condition)
    : identity_(identity), name_(std::move(name)), description_(std::move(description)), execute_(execute) {
  // Goes through SetCondition instead of an initializer so that the destroy observer and the
  // change handler are set up along with the pointer.
  SetCondition(condition);
}

// Detaches from a condition that may live on, which would otherwise still signal to the freed
// operation.
TklOperation::~TklOperation() { SetCondition(nullptr); }

// The old condition is released completely before the new one is taken, so passing the same
// condition again leaves one connection, not two. No change is signalled here: bound controls keep
// their state until the next refresh or NotifyChanged.
void TklOperation::SetCondition(TklCondition* condition) {
  if (condition_) {
    condition_->DisconnectHandler(this, TklSignalKey(condition_, TKL_OPERATION(TklCondition, SignalChanged)),
                                  TklHandler(this, TKL_OPERATION(TklOperation, HandleConditionChanged)));
    condition_->RemoveDestroyObserver(this);
  }
  condition_ = condition;
  if (condition_) {
    condition_->AddDestroyObserver(this);
    condition_->ConnectHandler(this, TklSignalKey(condition_, TKL_OPERATION(TklCondition, SignalChanged)),
                               TklHandler(this, TKL_OPERATION(TklOperation, HandleConditionChanged)));
  }
}

// Only the pointer is dropped, as there is nothing left to disconnect from. The operation counts
// as disabled from then on, but controls show this only after a refresh.
void TklOperation::ObjectDestroyed(TklEventObject* object) {
  if (object == condition_) condition_ = nullptr;
  TklEventObject::ObjectDestroyed(object);
}

// An operation without a condition is disabled, not free to run.
bool TklOperation::IsEnabled() { return condition_ && condition_->Evaluate(); }

// The condition is not consulted, so a caller that must respect it has to ask IsEnabled first. The
// function receives this operation as its argument.
void TklOperation::Execute() {
  if (execute_) execute_(this);
}

void TklOperation::ExecuteProtected() {
  CallProtected([this] { Execute(); });
}

// Lets code that knows a predicate's outcome has changed force the bound controls to be evaluated
// again without a signal from the condition.
void TklOperation::NotifyChanged() { SignalChanged(); }

// The condition's arguments are not passed on; listeners hear a fresh signal from the operation
// and need not know the condition.
void TklOperation::HandleConditionChanged(TklEventObject*, TklSIGArgs*) { SignalChanged(); }

void TklOperation::SignalChanged(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklOperation, SignalChanged)));
}

// --- TklOperations

std::unique_ptr<TklOperations> TklOperations::CloneOperations() const {
  auto copy = std::make_unique<TklOperations>();
  copy->AddAll(*this);
  return copy;
}

// Null entries are skipped, and with duplicate identities the first in collection order is
// returned.
TklOperation* TklOperations::FindByIdentity(const void* identity) const {
  for (int i = 0; i < Count(); ++i) {
    TklOperation* operation = GetOperation(i);
    if (operation && operation->HasIdentity(identity)) return operation;
  }
  return nullptr;
}

// --- TklOperationComponent

TklOperationComponent::TklOperationComponent(TklOperation* operation, std::uint8_t updateKind)
    : updateKind_(updateKind) {
  SetOperation(operation);
}

TklOperationComponent::~TklOperationComponent() { SetOperation(nullptr); }

// Follows the same release-then-attach order as TklOperation::SetCondition. The controls are not
// refreshed, so after a swap they show the old operation's state until Refresh runs.
void TklOperationComponent::SetOperation(TklOperation* operation) {
  if (operation_) {
    operation_->DisconnectHandler(this, TklSignalKey(operation_, TKL_OPERATION(TklOperation, SignalChanged)),
                                  TklHandler(this, TKL_OPERATION(TklOperationComponent, HandleOperationChanged)));
    operation_->RemoveDestroyObserver(this);
  }
  operation_ = operation;
  if (operation_) {
    operation_->AddDestroyObserver(this);
    operation_->ConnectHandler(this, TklSignalKey(operation_, TKL_OPERATION(TklOperation, SignalChanged)),
                               TklHandler(this, TKL_OPERATION(TklOperationComponent, HandleOperationChanged)));
  }
}

void TklOperationComponent::ObjectDestroyed(TklEventObject* object) {
  if (object == operation_) operation_ = nullptr;
  TklEventObject::ObjectDestroyed(object);
}

std::string TklOperationComponent::GetOperationName() const { return operation_ ? operation_->Name() : std::string(); }

// The control kinds listed here are also the ones AddControl gives a click handler; another kind,
// or null, is merely stored.
bool TklOperationComponent::TakesHelpContext(const TklPlatformComponent* control) {
  return dynamic_cast<const TklPlatformMenuItem*>(control) || dynamic_cast<const TklPlatformPressButton*>(control) ||
         dynamic_cast<const TklPlatformButton*>(control) || dynamic_cast<const TklPlatformCheckBox*>(control);
}

// Returns the control's index in this component. The control's enabled, visible or checked state
// is not set here but by the next Refresh. Adding the same control twice stores it twice.
int TklOperationComponent::AddControl(TklPlatformComponent* control) {
  controls_.push_back(control);
  int index = static_cast<int>(controls_.size()) - 1;
  if (!TakesHelpContext(control)) return index;
  // The first positive help context becomes the component's and is not replaced by later ones.
  // With two controls at 0 already bound, adding one with 12 sets all three to 12; a fourth that
  // comes with 30 is then changed to 12.
  if (helpContext_ == 0 && control->HelpContext() > 0) {
    helpContext_ = control->HelpContext();
    // The controls bound before share the context they lacked.
    for (TklPlatformComponent* bound : controls_) {
      if (TakesHelpContext(bound)) bound->SetHelpContext(helpContext_);
    }
  }
  control->SetOnClick(ClickHandler());
  if (helpContext_ > 0) control->SetHelpContext(helpContext_);
  return index;
}

bool TklOperationComponent::ContainsControl(const TklPlatformComponent* control) const {
  return std::find(controls_.begin(), controls_.end(), control) != controls_.end();
}

// The first cast that matches decides, so a control that is both a press button and a button is
// treated as a press button. A kind that the control does not support changes no state, yet the
// click handler is still assigned. Null and unlisted controls match no branch and are left alone.
void TklOperationComponent::ApplyState(TklPlatformComponent* control, std::uint8_t kind,
                                       const TklPlatformEvent& click, bool value) {
  if (auto* item = dynamic_cast<TklPlatformMenuItem*>(control)) {
    switch (kind) {
      case UpdateEnabled: item->SetEnabled(value); break;
      case UpdateVisible: item->SetVisible(value); break;
      case UpdateChecked: item->SetChecked(value); break;
      case UpdateUnchecked: item->SetChecked(!value); break;
      default: break;
    }
    item->SetOnClick(click);
  } else if (auto* box = dynamic_cast<TklPlatformCheckBox*>(control)) {
    // Setting Checked would run the operation.
    box->ClearEvent("OnClick");
    switch (kind) {
      case UpdateEnabled: box->SetEnabled(value); break;
      case UpdateVisible: box->SetVisible(value); break;
      case UpdateChecked: box->SetChecked(value); break;
      case UpdateUnchecked: box->SetChecked(!value); break;
      default: break;
    }
    box->SetOnClick(click);
  } else if (auto* press = dynamic_cast<TklPlatformPressButton*>(control)) {
    switch (kind) {
      case UpdateEnabled: press->SetEnabled(value); break;
      case UpdateVisible: press->SetVisible(value); break;
      // A press button shows the checked kinds through its down state: with UpdateUnchecked a
      // false value presses it.
      case UpdateChecked: press->SetDown(value); break;
      case UpdateUnchecked: press->SetDown(!value); break;
      case UpdateFontColor:
        // Among press buttons only speed buttons take the font colour; others stay as they are.
        if (dynamic_cast<TklPlatformSpeedButton*>(press)) press->SetFontColor(value ? TrueColor() : FalseColor());
        break;
      default: break;
    }
    press->SetOnClick(click);
  } else if (auto* button = dynamic_cast<TklPlatformButton*>(control)) {
    switch (kind) {
      case UpdateEnabled: button->SetEnabled(value); break;
      case UpdateVisible: button->SetVisible(value); break;
      case UpdateFontColor: button->SetFontColor(value ? TrueColor() : FalseColor()); break;
      default: break;
    }
    button->SetOnClick(click);
  }
}

// The condition is evaluated once, so the controls cannot disagree within one pass. A missing
// operation counts as false, which disables under UpdateEnabled but checks the control under
// UpdateUnchecked. Nothing is signalled, so refreshing a whole collection does not start another
// refresh.
void TklOperationComponent::Refresh() {
  bool enabled = operation_ && operation_->IsEnabled();
  TklPlatformEvent click = ClickHandler();
  for (TklPlatformComponent* control : controls_) ApplyState(control, updateKind_, click, enabled);
}

// The clicked control is ignored, so the controls of one component all act alike. This protected
// call also covers the listeners of SignalExecuted, which the operation's own one does not.
void TklOperationComponent::HandleClick(TklPlatformComponent*, TklPlatformEventArgs&) {
  CallProtected([this] { Execute(); });
}

// The signal follows the operation, so the refresh it causes sees the results, and it is sent even
// without an operation. The component is used after the call and must not be freed by the
// operation it runs.
void TklOperationComponent::Execute() {
  if (operation_) operation_->ExecuteProtected();
  SignalExecuted();
}

void TklOperationComponent::SignalRefreshed(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklOperationComponent, SignalRefreshed)));
}

void TklOperationComponent::SignalExecuted(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklOperationComponent, SignalExecuted)));
}

// The controls are set before the signal, so listeners find them up to date. The collection
// connects to SignalExecuted and not to this signal, so a changed condition refreshes just the
// components of its operations.
void TklOperationComponent::HandleOperationChanged(TklEventObject*, TklSIGArgs*) {
  Refresh();
  SignalRefreshed();
}

// A control that matches none of the casts, null included, gives an empty event.
TklPlatformEvent TklOperationComponent::GetControlClickHandler(const TklPlatformComponent* control) {
  if (dynamic_cast<const TklPlatformMenuItem*>(control) || dynamic_cast<const TklPlatformButton*>(control) ||
      dynamic_cast<const TklPlatformPressButton*>(control)) {
    return control->OnClick();
  }
  return {};
}

// --- TklToggleComponent

TklToggleComponent::TklToggleComponent(TklOperation* operation, std::uint8_t updateKind, TklCondition* toggle,
                                       std::uint8_t toggleKind)
    : TklOperationComponent(operation, updateKind), toggle_(toggle), toggleKind_(toggleKind) {
  // The toggle is watched for destruction only, not for changes: its new value reaches the
  // controls at the next Refresh.
  if (toggle_) toggle_->AddDestroyObserver(this);
}

TklToggleComponent::~TklToggleComponent() {
  if (toggle_) toggle_->RemoveDestroyObserver(this);
}

// The base call is still needed, because the destroyed object may be the operation, which the base
// class forgets.
void TklToggleComponent::ObjectDestroyed(TklEventObject* object) {
  if (object == toggle_) toggle_ = nullptr;
  TklOperationComponent::ObjectDestroyed(object);
}

bool TklToggleComponent::EvaluateToggle() { return toggle_ && toggle_->Evaluate(); }

// Two states are applied to each control, and the order matters: the first call assigns an empty
// click handler and the second puts the real one back. With toggle kind UpdateChecked, update kind
// UpdateEnabled, a true toggle and a disabled operation, a menu item ends up checked but disabled.
// If both kinds are equal, the operation's value wins.
void TklToggleComponent::Refresh() {
  TklOperation* operation = GetOperation();
  TklPlatformEvent click = ClickHandler();
  for (int i = 0; i < ControlCount(); ++i) {
    TklPlatformComponent* control = GetControl(i);
    ApplyState(control, toggleKind_, {}, EvaluateToggle());
    ApplyState(control, UpdateKind(), click, operation && operation->IsEnabled());
  }
}

// --- TklOperationComponents

TklOperationComponents::TklOperationComponents() : TklCollection(typeid(TklOperationComponent)) {
  // The collection starts as its own listener, so one used without a manager refreshes itself
  // after an execution. TklOperationsManager replaces this listener with its own.
  SetListener(this, TklHandler(this, TKL_OPERATION(TklOperationComponents, HandleRefreshRequest)));
}

TklOperationComponents::~TklOperationComponents() { ClearListener(); }

std::unique_ptr<TklOperationComponents> TklOperationComponents::CloneComponents() const {
  auto copy = std::make_unique<TklOperationComponents>();
  copy->AddAll(*this);
  return copy;
}

// The component must not be null, as it is dereferenced right after being added. This connection
// is what turns a click on one control into a refresh of the collection.
int TklOperationComponents::AddComponent(TklOperationComponent* component) {
  int index = Add(component);
  component->ConnectHandler(this, TklSignalKey(component, TKL_OPERATION(TklOperationComponent, SignalExecuted)),
                            TklHandler(this, TKL_OPERATION(TklOperationComponents, HandleComponentSignal)));
  return index;
}

// Components whose operation is gone are skipped, and the first match wins when a name occurs
// twice.
TklOperationComponent* TklOperationComponents::FindByOperationName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    TklOperationComponent* component = GetComponent(i);
    if (component && component->GetOperation() && component->GetOperation()->HasName(name)) return component;
  }
  return nullptr;
}

TklOperationComponent* TklOperationComponents::FindByControl(const TklPlatformComponent* control) const {
  for (int i = 0; i < Count(); ++i) {
    TklOperationComponent* component = GetComponent(i);
    if (component && component->ContainsControl(control)) return component;
  }
  return nullptr;
}

// Without a gate the pass runs; a gate that returns false suppresses it entirely. A suppressed
// pass is not made up later by this method.
void TklOperationComponents::RefreshAll() {
  if (refreshGate_ && !refreshGate_()) return;
  for (int i = 0; i < Count(); ++i) {
    if (TklOperationComponent* component = GetComponent(i)) component->Refresh();
  }
}

// There is one listener slot, and the earlier listener is disconnected first. Target and handler
// are stored because the disconnect needs the same pair again.
void TklOperationComponents::SetListener(TklEventObject* target, const TklHandler& handler) {
  ClearListener();
  listenerTarget_ = target;
  listener_ = handler;
  ConnectHandler(target, TklSignalKey(this, TKL_OPERATION(TklOperationComponents, SignalComponentChanged)), handler);
}

// Must disconnect before the fields are reset, since it reads them. A second call does nothing, so
// the manager's destructor and then the collection's can both call it.
void TklOperationComponents::ClearListener() {
  if (!listenerTarget_) return;
  DisconnectHandler(listenerTarget_, TklSignalKey(this, TKL_OPERATION(TklOperationComponents, SignalComponentChanged)),
                    listener_);
  listenerTarget_ = nullptr;
  listener_ = {};
}

void TklOperationComponents::SignalComponentChanged(TklSIGArgs* callerArgs) {
  Fire(callerArgs ? callerArgs : TklSIGArgs::Take(),
       TklSignalKey(this, TKL_OPERATION(TklOperationComponents, SignalComponentChanged)));
}

// The component that executed becomes the single argument, so a listener can tell which one it was
// although the collection is now the sender.
void TklOperationComponents::HandleComponentSignal(TklEventObject* sender, TklSIGArgs*) {
  SignalComponentChanged(TklSIGArgs::TakeOne(sender));
}

void TklOperationComponents::HandleRefreshRequest(TklEventObject*, TklSIGArgs*) { RefreshAll(); }

// --- TklOperationsManager

TklOperationsManager::TklOperationsManager()
    : conditions_(std::make_unique<TklConditions>()),
      operations_(std::make_unique<TklOperations>()),
      components_(std::make_unique<TklOperationComponents>()) {
  // Takes the place of the collection's own listener, so that a refresh after an execution also
  // sends the manager's signals.
  components_->SetListener(this, TklHandler(this, TKL_OPERATION(TklOperationsManager, HandleComponentsChanged)));
}

// The listener goes first so that no signal sent while the items are freed can reach a manager
// under destruction.
TklOperationsManager::~TklOperationsManager() {
  components_->ClearListener();
  ClearAll();
}

// Users go before what they use: a component's destructor disconnects from its operation, and an
// operation's from its condition, so each must still find the other alive. The listener stays in
// place, and the tables can be filled again.
void TklOperationsManager::ClearAll() {
  components_->FreeItems();
  operations_->FreeItems();
  conditions_->FreeItems();
}

// SignalRefreshed is sent even when the collection's gate has suppressed the pass.
void TklOperationsManager::RefreshComponents() {
  components_->RefreshAll();
  SignalRefreshed();
}

TklOperationComponent* TklOperationsManager::FindComponentByControl(const TklPlatformComponent* control) const {
  return components_->FindByControl(control);
}

TklOperationComponent* TklOperationsManager::FindComponentByName(const std::string& name) const {
  return components_->FindByOperationName(name);
}

// The returned component has no controls yet and stays with the manager, whose ClearAll frees it.
// The name also serves as the operation's description. Duplicate names are not refused; a later
// lookup by name finds the component added first.
TklOperationComponent* TklOperationsManager::AddOperation(const void* identity, const std::string& name,
                                                          TklConditionPredicate predicate, TklOperationMethod execute,
                                                          std::uint8_t updateKind) {
  auto* condition = new TklCondition(nullptr, "Canacmdname", "Canacmdname", predicate);
  conditions_->AddCondition(condition);
  auto* operation = new TklOperation(identity, name, name, execute, condition);
  operations_->AddOperation(operation);
  auto* component = new TklOperationComponent(operation, updateKind);
  components_->AddComponent(component);
  return component;
}

TklOperationComponent* TklOperationsManager::AddOperationForControl(const void* identity, const std::string& name,
                                                                    TklConditionPredicate predicate,
                                                                    TklOperationMethod execute,
                                                                    std::uint8_t updateKind,
                                                                    TklPlatformComponent* control) {
  TklOperationComponent* component = AddOperation(identity, name, predicate, execute, updateKind);
  component->AddControl(control);
  return component;
}

// Both controls share one component and hence one state, click handler and help context: if the
// first has context 0 and the second 7, both end with 7.
TklOperationComponent* TklOperationsManager::AddOperationForControls(
    const void* identity, const std::string& name, TklConditionPredicate predicate, TklOperationMethod execute,
    std::uint8_t updateKind, TklPlatformComponent* first, TklPlatformComponent* second) {
  TklOperationComponent* component = AddOperation(identity, name, predicate, execute, updateKind);
  component->AddControl(first);
  component->AddControl(second);
  return component;
}

// Listeners of SignalExecuted run before the refresh, so changes they make to what the predicates
// read are already reflected in the controls.
void TklOperationsManager::HandleComponentsChanged(TklEventObject*, TklSIGArgs*) {
  SignalExecuted();
  RefreshComponents();
}

void TklOperationsManager::SignalRefreshed(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklOperationsManager, SignalRefreshed)));
}

void TklOperationsManager::SignalExecuted(TklSIGArgs* callerArgs) {
  FireOneArg(this, callerArgs, TklSignalKey(this, TKL_OPERATION(TklOperationsManager, SignalExecuted)));
}

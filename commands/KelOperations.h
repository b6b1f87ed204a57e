#pragma once
// Operations: named actions a person starts from a menu item, tool button,
// button or check box, each with the condition that says whether it may run.
// An operation component binds one operation to any number of controls: it
// takes over their click events and sets their enabled, visible, checked or
// pressed state, or their font colour, from the condition whenever the
// condition announces a change. An operations manager owns a condition
// table, an operation table and a component collection and builds all three
// for one operation in one call.
//
// Windowed: binds platform controls.

#include "commands/KelConditions.h"
#include "drawing/KelColor.h"
#include "platform/KelPlatformEvents.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TklOperation;
class TklPlatformComponent;

using TklOperationMethod = TklBoundOperation<void(TklOperation* operation)>;

class TklOperation : public TklEventObject {
 public:
  // Stores the values, then SetCondition; the condition is not owned.
  TklOperation(const void* identity, std::string name, std::string description, TklOperationMethod execute,
               TklCondition* condition);
  ~TklOperation() override;

  const void* Identity() const { return identity_; }
  const std::string& Name() const { return name_; }
  const std::string& Description() const { return description_; }
  virtual void SetDescription(const std::string& description) { description_ = description; }
  virtual void SetName(const std::string& name) { name_ = name; }
  virtual TklCondition* GetCondition() const { return condition_; }
  // Stops listening to the old condition and listens to the new one.
  virtual void SetCondition(TklCondition* condition);
  // True only with a condition that holds.
  virtual bool IsEnabled();
  // Runs the method; the condition is not asked.
  virtual void Execute();
  // Execute inside the firing bracket: deferred work runs when it closes,
  // also when an exception leaves it.
  virtual void ExecuteProtected();
  // Exact, case-sensitive.
  virtual bool HasName(const std::string& name) const { return name_ == name; }
  virtual bool HasIdentity(const void* identity) const { return identity_ == identity; }
  virtual void NotifyChanged();
  virtual void HandleConditionChanged(TklEventObject* sender, TklSIGArgs* args);
  // Fires with the operation as argument.
  void SignalChanged(TklSIGArgs* callerArgs = nullptr) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  const void* identity_;
  std::string name_;
  std::string description_;
  TklOperationMethod execute_;
  TklCondition* condition_ = nullptr;
};

class TklOperations : public TklCollection {
 public:
  TklOperations() : TklCollection(typeid(TklOperation)) {}
  virtual std::unique_ptr<TklOperations> CloneOperations() const;
  virtual int AddOperation(TklOperation* operation) { return Add(operation); }
  virtual TklOperation* GetOperation(int index) const { return ItemAs<TklOperation>(index); }
  // The first whose HasIdentity holds; none when absent.
  virtual TklOperation* FindByIdentity(const void* identity) const;
};

// What the operation's state drives on each control.
enum TklUpdateKind : std::uint8_t {
  UpdateEnabled = 0,
  UpdateVisible = 1,
  UpdateChecked = 2,
  UpdateUnchecked = 3,
  UpdateFontColor = 4,
};

class TklOperationComponent : public TklEventObject {
 public:
  explicit TklOperationComponent(TklOperation* operation, std::uint8_t updateKind = UpdateEnabled);
  ~TklOperationComponent() override;

  virtual TklOperation* GetOperation() const { return operation_; }
  virtual void SetOperation(TklOperation* operation);
  virtual std::string GetOperationName() const;
  std::uint8_t UpdateKind() const { return updateKind_; }
  int HelpContext() const { return helpContext_; }
  virtual TklColor TrueColor() const { return 0x000000FF; }
  virtual TklColor FalseColor() const { return 0; }
  // Applies the value to the control as the kind says, then sets its click
  // event (a check box's click is off meanwhile). Other classes: untouched.
  virtual void ApplyState(TklPlatformComponent* control, std::uint8_t kind, const TklPlatformEvent& click,
                          bool value);
  // Binds a control; returns its position.
  virtual int AddControl(TklPlatformComponent* control);
  virtual int ControlCount() const { return static_cast<int>(controls_.size()); }
  virtual TklPlatformComponent* GetControl(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
  virtual bool ContainsControl(const TklPlatformComponent* control) const;
  virtual void Refresh();
  // The click event of every bound control.
  virtual void HandleClick(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // The operation's ExecuteProtected, then SignalExecuted.
  virtual void Execute();
  virtual void SignalRefreshed(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalExecuted(TklSIGArgs* callerArgs = nullptr);
  virtual void HandleOperationChanged(TklEventObject* sender, TklSIGArgs* args);
  // The click event of a menu item, button or tool button; empty otherwise.
  static TklPlatformEvent GetControlClickHandler(const TklPlatformComponent* control);
  void ObjectDestroyed(TklEventObject* object) override;

 protected:
  TklPlatformEvent ClickHandler() { return TklPlatformEvent(this, TKL_OPERATION(TklOperationComponent, HandleClick)); }

 private:
  static bool TakesHelpContext(const TklPlatformComponent* control);
  std::vector<TklPlatformComponent*> controls_;  // not owned
  TklOperation* operation_ = nullptr;
  std::uint8_t updateKind_;
  int helpContext_ = 0;
};

// A second condition drives a second property, usually the checked or
// pressed state, while the operation's condition drives the first.
class TklToggleComponent : public TklOperationComponent {
 public:
  TklToggleComponent(TklOperation* operation, std::uint8_t updateKind, TklCondition* toggle,
                     std::uint8_t toggleKind);
  ~TklToggleComponent() override;
  // False without a toggle condition.
  virtual bool EvaluateToggle();
  void Refresh() override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklCondition* toggle_;
  std::uint8_t toggleKind_;
};

class TklOperationComponents : public TklCollection {
 public:
  // Listens to itself with HandleRefreshRequest.
  TklOperationComponents();
  ~TklOperationComponents() override;

  virtual std::unique_ptr<TklOperationComponents> CloneComponents() const;
  // Appends and listens to the component's executions.
  virtual int AddComponent(TklOperationComponent* component);
  virtual TklOperationComponent* GetComponent(int index) const { return ItemAs<TklOperationComponent>(index); }
  // Exact name comparison; none when absent.
  virtual TklOperationComponent* FindByOperationName(const std::string& name) const;
  virtual bool ContainsOperationName(const std::string& name) const { return FindByOperationName(name) != nullptr; }
  virtual TklOperationComponent* FindByControl(const TklPlatformComponent* control) const;
  // Sets every bound control's state and click to its operation, unless
  // the gate says the controls are not this collection's to set now.
  virtual void RefreshAll();
  // Controls shared by several collections (one frame's menus and keys for
  // every window of a design type) take the state and click of the one
  // refreshed last: the collection of a window behind the one in front
  // must leave them alone, or a click would act on a design the user
  // cannot see. While the gate answers false, RefreshAll does nothing;
  // none: it always refreshes.
  void SetRefreshGate(std::function<bool()> gate) { refreshGate_ = std::move(gate); }
  // One listener at a time: the previous connection goes.
  virtual void SetListener(TklEventObject* target, const TklHandler& handler);
  virtual void ClearListener();
  virtual void SignalComponentChanged(TklSIGArgs* callerArgs = nullptr);
  virtual void HandleComponentSignal(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleRefreshRequest(TklEventObject* sender, TklSIGArgs* args);

 private:
  TklEventObject* listenerTarget_ = nullptr;
  TklHandler listener_;
  std::function<bool()> refreshGate_;
};

class TklOperationsManager : public TklEventObject {
 public:
  TklOperationsManager();
  // Frees the components, then the operations, then the conditions.
  ~TklOperationsManager() override;

  TklConditions& Conditions() const { return *conditions_; }
  TklOperations& Operations() const { return *operations_; }
  TklOperationComponents& Components() const { return *components_; }

  virtual void ClearAll();
  virtual void RefreshComponents();
  virtual TklOperationComponent* FindComponentByControl(const TklPlatformComponent* control) const;
  virtual TklOperationComponent* FindComponentByName(const std::string& name) const;
  // A condition with the predicate, an operation enabled by it and a
  // component with the update kind, each added to its table.
  virtual TklOperationComponent* AddOperation(const void* identity, const std::string& name,
                                              TklConditionPredicate predicate, TklOperationMethod execute,
                                              std::uint8_t updateKind);
  virtual TklOperationComponent* AddOperationForControl(const void* identity, const std::string& name,
                                                        TklConditionPredicate predicate, TklOperationMethod execute,
                                                        std::uint8_t updateKind, TklPlatformComponent* control);
  virtual TklOperationComponent* AddOperationForControls(const void* identity, const std::string& name,
                                                         TklConditionPredicate predicate,
                                                         TklOperationMethod execute, std::uint8_t updateKind,
                                                         TklPlatformComponent* first, TklPlatformComponent* second);
  // A control's operation ran: SignalExecuted, then the controls refreshed.
  virtual void HandleComponentsChanged(TklEventObject* sender, TklSIGArgs* args);
  virtual void SignalRefreshed(TklSIGArgs* callerArgs = nullptr);
  // Signal [manager]: a control's operation ran; the controls are refreshed
  // after it, so they show what its listeners did.
  virtual void SignalExecuted(TklSIGArgs* callerArgs = nullptr);

 private:
  std::unique_ptr<TklConditions> conditions_;
  std::unique_ptr<TklOperations> operations_;
  std::unique_ptr<TklOperationComponents> components_;
};

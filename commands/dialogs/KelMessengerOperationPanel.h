#pragma once
// A messenger panel that owns an operations manager, so that a panel can
// declare named conditions and operations and bind them to its controls.
// Make it through Create, which builds the tables once the object is whole
// (a constructor cannot reach a subclass's declarations).
//
// Windowed: a panel.

#include "commands/KelOperations.h"
#include "ui/KelMessengerForm.h"

#include <memory>
#include <utility>

// What a panel and a form that own an operations manager share: the
// tables, their building in three steps and the refresh of the bound
// controls.
template <class Base>
class TklOperationsOwner : public Base {
 public:
  explicit TklOperationsOwner(TklPlatformComponent* owner)
      : Base(owner), manager_(std::make_unique<TklOperationsManager>()) {}
  // The manager goes first, then the window.
  ~TklOperationsOwner() override { manager_.reset(); }

  virtual TklOperationsManager* GetOperationsManager() const { return manager_.get(); }
  virtual TklConditions* GetConditions() const { return &manager_->Conditions(); }
  virtual TklOperations* GetOperations() const { return &manager_->Operations(); }
  virtual TklOperationComponents* GetOperationComponents() const { return &manager_->Components(); }
  // Empties the tables, declares them again and gives every bound control
  // its state.
  virtual void BuildOperations() {
    ClearOperationTables();
    DefineConditions();
    DefineOperations();
    BindOperationControls();
    manager_->Components().RefreshAll();
  }
  // Empty here; a subclass declares and binds its own.
  virtual void DefineConditions() {}
  virtual void DefineOperations() {}
  virtual void BindOperationControls() {}
  // Refreshes every bound control; the manager then signals.
  virtual void UpdateOperations() { manager_->RefreshComponents(); }
  virtual void ClearOperationTables() {
    if (manager_) manager_->ClearAll();
  }
  // The binding of a control, or none.
  virtual TklOperationComponent* FindOperationComponent(const TklPlatformComponent* control) const {
    return manager_->FindComponentByControl(control);
  }

 protected:
  // The manager's refreshed signal, heard through the window's messenger.
  void ListenToManager(const TklHandler& handler) {
    manager_->ConnectHandler(this->GetMessenger(),
                             TklSignalKey(manager_.get(), TKL_OPERATION(TklOperationsManager, SignalRefreshed)),
                             handler);
  }

 private:
  std::unique_ptr<TklOperationsManager> manager_;
};

class TklMessengerOperationPanel : public TklOperationsOwner<TklMessengerPanel> {
 public:
  // The manager, its refreshed signal heard through the panel's messenger.
  explicit TklMessengerOperationPanel(TklPlatformComponent* owner);

  template <class Panel = TklMessengerOperationPanel, class... Args>
  static Panel* Create(TklPlatformComponent* owner, Args&&... args) {
    auto* panel = new Panel(owner, std::forward<Args>(args)...);
    try {
      panel->BuildOperations();
    } catch (...) {
      delete panel;
      throw;
    }
    return panel;
  }

  // Handler of the manager's refreshed signal.
  virtual void OperationsUpdated(TklEventObject* sender, TklSIGArgs* args);
  // True when every bound control of the panel still runs its operation on
  // a click; nothing changes.
  virtual bool VerifyClickHandlers() const;
  // Signal [] through the panel's messenger.
  virtual void SignalOperationsUpdated(TklSIGArgs* callerArgs = nullptr);
};

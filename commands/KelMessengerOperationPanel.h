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

class TklMessengerOperationPanel : public TklMessengerPanel {
 public:
  // The manager, its refreshed signal heard through the panel's messenger.
  explicit TklMessengerOperationPanel(TklPlatformComponent* owner);
  // The manager goes first, then the panel.
  ~TklMessengerOperationPanel() override;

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

  virtual TklOperationsManager* GetOperationsManager() const { return manager_.get(); }
  virtual TklConditions* GetConditions() const { return &manager_->Conditions(); }
  virtual TklOperations* GetOperations() const { return &manager_->Operations(); }
  virtual TklOperationComponents* GetOperationComponents() const { return &manager_->Components(); }
  // Empties the tables, declares them again and gives every bound control
  // its state.
  virtual void BuildOperations();
  // Empty here; a subclass declares and binds its own.
  virtual void DefineConditions() {}
  virtual void DefineOperations() {}
  virtual void BindOperationControls() {}
  // Refreshes every bound control; the manager then signals.
  virtual void UpdateOperations();
  // Handler of the manager's refreshed signal.
  virtual void OperationsUpdated(TklEventObject* sender, TklSIGArgs* args);
  // True when every bound control of the panel still runs its operation on
  // a click; nothing changes.
  virtual bool VerifyClickHandlers() const;
  virtual void ClearOperationTables();
  // The binding of a control, or none.
  virtual TklOperationComponent* FindOperationComponent(const TklPlatformComponent* control) const;
  // Signal [] through the panel's messenger.
  virtual void SignalOperationsUpdated(TklSIGArgs* callerArgs = nullptr);

 private:
  std::unique_ptr<TklOperationsManager> manager_;
};

#pragma once
// A form that owns an operations manager: it declares named conditions and
// operations and binds them to its menu items and buttons, once it is whole
// (built, translated and with its messenger).

#include "commands/KelOperations.h"
#include "ui/KelMessengerForm.h"

#include <memory>

class TklMessengerOperationForm : public TklMessengerForm {
 public:
  explicit TklMessengerOperationForm(TklPlatformComponent* owner);
  // The bound controls let go first, then the manager, then the form.
  ~TklMessengerOperationForm() override;

  virtual TklOperationsManager* GetOperationsManager() const { return manager_.get(); }
  virtual TklConditions* GetConditions() const { return &manager_->Conditions(); }
  virtual TklOperations* GetOperations() const { return &manager_->Operations(); }
  virtual TklOperationComponents* GetOperationComponents() const { return &manager_->Components(); }
  // Empties the tables, declares them again, binds, and gives every bound
  // control its state.
  virtual void BuildOperations();
  virtual void DefineConditions() {}
  virtual void DefineOperations() {}
  virtual void BindOperationControls() {}
  // Refreshes every bound control; the manager then signals.
  virtual void UpdateOperations();
  // Handler of the manager's refreshed signal.
  virtual void OperationsUpdated(TklEventObject* sender, TklSIGArgs* args);
  // Every binding lets go of the controls this form owns.
  virtual void ReleaseBoundControls();
  virtual TklOperationComponent* FindOperationComponent(const TklPlatformComponent* control) const;
  // Signal [] through the form's messenger.
  virtual void SignalOperationsUpdated(TklSIGArgs* callerArgs = nullptr);
  virtual TklPlatformMainMenu* GetMainMenu() const { return Menu(); }

 protected:
  void Constructed() override;

 private:
  std::unique_ptr<TklOperationsManager> manager_;
};

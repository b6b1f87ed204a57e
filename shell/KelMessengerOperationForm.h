#pragma once
// A form that owns an operations manager: it declares named conditions and
// operations and binds them to its menu items and buttons, once it is whole
// (built, translated and with its messenger).

#include "commands/KelMessengerOperationPanel.h"

class TklMessengerOperationForm : public TklOperationsOwner<TklMessengerForm> {
 public:
  explicit TklMessengerOperationForm(TklPlatformComponent* owner) : TklOperationsOwner(owner) {}
  // The bound controls let go first, then the manager, then the form.
  ~TklMessengerOperationForm() override { ReleaseBoundControls(); }

  // Handler of the manager's refreshed signal.
  virtual void OperationsUpdated(TklEventObject* sender, TklSIGArgs* args);
  // Every binding lets go of the controls this form owns.
  virtual void ReleaseBoundControls() { ClearOperationTables(); }
  // Signal [] through the form's messenger.
  virtual void SignalOperationsUpdated(TklSIGArgs* callerArgs = nullptr);
  virtual TklPlatformMainMenu* GetMainMenu() const { return Menu(); }

 protected:
  // Listens to the manager, then builds the tables.
  void Constructed() override;
};

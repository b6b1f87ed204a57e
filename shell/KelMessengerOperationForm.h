#pragma once
// A form that owns an operations manager: it declares named conditions and
// operations and binds them to its menu items and buttons, once it is whole
// (built, translated and with its messenger).

#include "commands/dialogs/KelMessengerOperationPanel.h"

class TklStream;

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

  // Developer listings. To a stream: the visible menu items and buttons no
  // operation binds, the form's captions, the menu's help contexts.
  virtual void DumpOperations(TklStream& stream);
  virtual void DumpForm(TklStream& stream);
  virtual void DumpHelpContexts(TklStream& stream);
  // To the transcript: the menu's help contexts, its help constants (each
  // "HELP_DEFAULT"), and its help topics.
  virtual void DumpMenuHelp1();
  virtual void DumpMenuHelpKeywords();
  virtual void DumpMenuHelp3();
  // The transcript emptied first.
  virtual void DumpOperationsToTranscript();
  virtual void DumpFormToTranscript();

 protected:
  // Listens to the manager, then builds the tables.
  void Constructed() override;
};

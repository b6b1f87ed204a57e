/*
 * Passes the manager's refreshed signal on as a signal of the panel itself, so listeners need not
 * know the manager, and checks whether the bound controls still carry their click handlers.
 */
#include "commands/dialogs/KelMessengerOperationPanel.h"

TklMessengerOperationPanel::TklMessengerOperationPanel(TklPlatformComponent* owner) : TklOperationsOwner(owner) {
  // Connected once the base has made the manager, which ListenToManager needs.
  ListenToManager(TklHandler(this, TKL_OPERATION(TklMessengerOperationPanel, OperationsUpdated)));
}

void TklMessengerOperationPanel::OperationsUpdated(TklEventObject*, TklSIGArgs*) { SignalOperationsUpdated(); }

bool TklMessengerOperationPanel::VerifyClickHandlers() const {
  const TklOperationComponents& components = *GetOperationComponents();
  for (int i = 0; i < components.Count(); ++i) {
    TklOperationComponent* component = components.GetComponent(i);
    for (int j = 0; j < component->ControlCount(); ++j) {
      const TklPlatformEvent click = TklOperationComponent::GetControlClickHandler(component->GetControl(j));
      // Controls without a click event of their own (check boxes, other
      // classes) are bound in another way.
      if (!click.IsAssigned()) continue;
      const TklPlatformEvent own(component, TKL_OPERATION(TklOperationComponent, HandleClick));
      // Both parts count: the right operation on another component also fails.
      if (!click.SameOperation(own) || click.Object() != own.Object()) return false;
    }
  }
  return true;
}

void TklMessengerOperationPanel::SignalOperationsUpdated(TklSIGArgs* callerArgs) {
  // The caller's arguments are released unused; the signal goes out with empty ones.
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeEmpty(), TklSignalKey(this, TKL_OPERATION(TklMessengerOperationPanel, SignalOperationsUpdated)));
}

#include "shell/KelMessengerOperationForm.h"

void TklMessengerOperationForm::Constructed() {
  TklOperationsOwner::Constructed();
  ListenToManager(TklHandler(this, TKL_OPERATION(TklMessengerOperationForm, OperationsUpdated)));
  BuildOperations();
}

void TklMessengerOperationForm::OperationsUpdated(TklEventObject*, TklSIGArgs*) { SignalOperationsUpdated(); }

void TklMessengerOperationForm::SignalOperationsUpdated(TklSIGArgs* callerArgs) {
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeEmpty(),
             TklSignalKey(this, TKL_OPERATION(TklMessengerOperationForm, SignalOperationsUpdated)));
}

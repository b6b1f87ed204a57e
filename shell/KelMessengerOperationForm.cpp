#include "shell/KelMessengerOperationForm.h"

TklMessengerOperationForm::TklMessengerOperationForm(TklPlatformComponent* owner)
    : TklMessengerForm(owner), manager_(std::make_unique<TklOperationsManager>()) {}

TklMessengerOperationForm::~TklMessengerOperationForm() {
  ReleaseBoundControls();
  manager_.reset();
}

void TklMessengerOperationForm::Constructed() {
  TklMessengerForm::Constructed();
  manager_->ConnectHandler(GetMessenger(),
                           TklSignalKey(manager_.get(), TKL_OPERATION(TklOperationsManager, SignalRefreshed)),
                           TklHandler(this, TKL_OPERATION(TklMessengerOperationForm, OperationsUpdated)));
  BuildOperations();
}

void TklMessengerOperationForm::BuildOperations() {
  manager_->ClearAll();
  DefineConditions();
  DefineOperations();
  BindOperationControls();
  manager_->Components().RefreshAll();
}

void TklMessengerOperationForm::UpdateOperations() { manager_->RefreshComponents(); }

void TklMessengerOperationForm::OperationsUpdated(TklEventObject*, TklSIGArgs*) { SignalOperationsUpdated(); }

void TklMessengerOperationForm::ReleaseBoundControls() {
  // The bindings would otherwise keep clicks of controls that go with the form.
  if (manager_) manager_->ClearAll();
}

TklOperationComponent* TklMessengerOperationForm::FindOperationComponent(const TklPlatformComponent* control) const {
  return manager_->FindComponentByControl(control);
}

void TklMessengerOperationForm::SignalOperationsUpdated(TklSIGArgs* callerArgs) {
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeEmpty(),
             TklSignalKey(this, TKL_OPERATION(TklMessengerOperationForm, SignalOperationsUpdated)));
}

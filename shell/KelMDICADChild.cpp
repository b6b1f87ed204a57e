#include "shell/KelMDICADChild.h"

#include "shell/KelMainUtility.h"

TMDICADChild::TMDICADChild(TklPlatformComponent* owner) : TMDIChild(owner) { SetName("MDICADChild"); }

TMDICADChild::~TMDICADChild() {
  // The messenger goes first, so the main window has forgotten this child.
  going_ = true;
  ReleaseMessenger();
  if (TklMainUtility* utility = TklMainUtility::Instance()) utility->ClearWhenNoDesignWindow();
}

void TMDICADChild::Activate() {
  TMDIChild::Activate();
  if (TklMainUtility* utility = TklMainUtility::Instance()) utility->SetActiveChild(this);
}

void TMDICADChild::SignalToolbarFrameChanged(TklSIGArgs* callerArgs) {
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeOne(this), TklSignalKey(this, TKL_OPERATION(TMDICADChild, SignalToolbarFrameChanged)));
}

void TMDICADChild::SignalCommandDialogChanged(TklSIGArgs* callerArgs) {
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeOne(this), TklSignalKey(this, TKL_OPERATION(TMDICADChild, SignalCommandDialogChanged)));
}

void TMDICADChild::SignalDockedControlChanged(TklSIGArgs* callerArgs) {
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeOne(this), TklSignalKey(this, TKL_OPERATION(TMDICADChild, SignalDockedControlChanged)));
}

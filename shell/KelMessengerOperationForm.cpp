/*
 * Passes the operations manager's refresh on to the form's listeners and writes developer listings
 * of its controls and menu. Constructed listens to the manager before it builds the tables; a
 * refresh then reaches OperationsUpdated, which fires the form's own signal. The listings that
 * take a stream do the work, and the transcript variants hand them or the help writer the current
 * transcript.
 */
#include "shell/KelMessengerOperationForm.h"

#include "commands/KelHelpDebug.h"
#include "foundation/KelTranscript.h"

void TklMessengerOperationForm::Constructed() {
  TklOperationsOwner::Constructed();
  // Connected before the tables are built, so a refresh signalled during the build would already
  // be heard.
  ListenToManager(TklHandler(this, TKL_OPERATION(TklMessengerOperationForm, OperationsUpdated)));
  BuildOperations();
}

void TklMessengerOperationForm::OperationsUpdated(TklEventObject*, TklSIGArgs*) { SignalOperationsUpdated(); }

void TklMessengerOperationForm::SignalOperationsUpdated(TklSIGArgs* callerArgs) {
  // The caller's arguments are given back, not forwarded: listeners receive an empty set.
  ReleaseSignalArgs(callerArgs);
  FireSignal(TklSIGArgs::TakeEmpty(),
             TklSignalKey(this, TKL_OPERATION(TklMessengerOperationForm, SignalOperationsUpdated)));
}

void TklMessengerOperationForm::DumpOperations(TklStream& stream) {
  TklHelpDebug::ListUnboundControls(stream, *this, *GetOperationComponents());
}

void TklMessengerOperationForm::DumpForm(TklStream& stream) { TklHelpDebug::ListControlCaptions(stream, *this); }

void TklMessengerOperationForm::DumpHelpContexts(TklStream& stream) {
  // A form without a main menu writes nothing.
  if (TklPlatformMainMenu* menu = GetMainMenu()) TklHelpDebug::WriteMainMenuHelpContexts(stream, *menu);
}

void TklMessengerOperationForm::DumpMenuHelp1() { DumpHelpContexts(*TqnTranscript::Current()); }

void TklMessengerOperationForm::DumpMenuHelpKeywords() {
  if (TklPlatformMainMenu* menu = GetMainMenu())
    TklHelpDebug::WriteMainMenuHelpConstants(*TqnTranscript::Current(), *menu, "HELP_DEFAULT");
}

void TklMessengerOperationForm::DumpMenuHelp3() {
  if (TklPlatformMainMenu* menu = GetMainMenu()) TklHelpDebug::WriteMainMenuHelpTopics(*TqnTranscript::Current(), *menu);
}

void TklMessengerOperationForm::DumpOperationsToTranscript() {
  TqnTranscript* transcript = TqnTranscript::Current();
  transcript->ResetLineState();
  DumpOperations(*transcript);
}

void TklMessengerOperationForm::DumpFormToTranscript() {
  TqnTranscript* transcript = TqnTranscript::Current();
  transcript->ResetLineState();
  DumpForm(*transcript);
}

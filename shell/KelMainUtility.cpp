/*
 * Keeps the one service object through which other modules reach the main window, and two global
 * variables, in a single state built on first use. StartModule installs the base object,
 * SetInstance swaps in another, and StopModule drops it, after which Instance returns null.
 */
#include "shell/KelMainUtility.h"

#include "foundation/KelGlobalVariables.h"
#include "shell/options/KelOptionsForm.h"

namespace {

struct TklMainUtilityState {
  std::unique_ptr<TklMainUtility> Utility;
  TklIntegerGlobalVariable* MDITranscript = nullptr;
  TklIntegerGlobalVariable* ParameterEditorVisibility = nullptr;
};

TklMainUtilityState& MainUtilityState() {
  static TklMainUtilityState state;
  return state;
}

}  // namespace

void TklMainUtility::ShowOptions() { TOptionsForm::Instance()->ShowModal(); }

TklMainUtility* TklMainUtility::Instance() { return MainUtilityState().Utility.get(); }

void TklMainUtility::SetInstance(std::unique_ptr<TklMainUtility> utility) {
  // A null argument installs a fresh base object, so Instance never turns null through this call
  // and callers keep a working default.
  MainUtilityState().Utility = utility ? std::move(utility) : std::make_unique<TklMainUtility>();
}

TklIntegerGlobalVariable* TklMainUtility::MDITranscript() { return MainUtilityState().MDITranscript; }

TklIntegerGlobalVariable* TklMainUtility::ParameterEditorVisibility() {
  return MainUtilityState().ParameterEditorVisibility;
}

void TklMainUtility::StartModule() {
  TklMainUtilityState& state = MainUtilityState();
  state.Utility = std::make_unique<TklMainUtility>();
  state.MDITranscript = TklIntegerGlobalVariable::Create(1, "MDI Transcript");
  state.ParameterEditorVisibility = TklIntegerGlobalVariable::Create(1, "Parameter Editor Visibility");
}

void TklMainUtility::StopModule() { MainUtilityState().Utility.reset(); }

#pragma once
// The design manager of every window that shows a three-dimensional design
// of parts: a selection command runs while no other command does and its
// state drives the named conditions; the manager adds scaling, rotating,
// unlinking and deleting parts, the snap requests the point pickers answer,
// context menus for the selection and reports to the transcript. It holds
// the clipboard and design-file insertion (Clipboard()), the export of the
// design as a DXF drawing (Export()) and the starting of other programs on
// it (Launcher()).
//
// Non-visual: the dialogs it shows are reached only from the windowed
// KelPartDesignDialogs.cpp.

#include "commands/managers/KelDesignClipboard.h"
#include "commands/managers/KelDesignManager.h"
#include "foundation/KelResult.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

struct TklLoadError;
class TklCondition;
class TklDesignExport;
class TklOperation;
class TklProgramLauncher;
class TklSelectMultipleObjectsCommand;
class TSelectDimensionForm;
class TSelectObjectsForm;

class TklPartDesignManager : public TklDesignManager {
 public:
  // The identities of the snap requests, as the point pickers are asked
  // about them (QueryOperationEnabled and QueryOperationChecked).
  static constexpr const char* kSnapCentreLineRequest = "SignalSnapCentreLineRequested";
  static constexpr const char* kSnapNodeRequest = "SignalSnapNodeRequested";
  static constexpr const char* kSnapPointRequest = "SignalSnapPointRequested";
  static constexpr const char* kSnapFaceRequest = "SignalSnapFaceRequested";
  static constexpr const char* kAxisSnapRequest = "SignalAxisSnapRequested";
  static constexpr const char* kAngleSnapRequest = "SignalAngleSnapRequested";
  static constexpr const char* kPerpendicularSnapRequest = "SignalPerpendicularSnapRequested";
  static constexpr const char* kAlignLinkedSnapRequest = "SignalAlignLinkedSnapRequested";

  explicit TklPartDesignManager(std::uint32_t options = 0, TklMillisecondClock clock = {});
  ~TklPartDesignManager() override;
  // Declares the tables, then attaches the design (which may be none).
  static std::unique_ptr<TklPartDesignManager> CreateFor(Assemblytyp* design, std::uint32_t options = 0,
                                                         TklMillisecondClock clock = {});

  // Module start-up: the keyed texts and "ProcessDesignOnChildWindow" and
  // "ProcessDesignOnBrowser".
  static void RegisterModule();
  static void ForgetModule();
  static bool ProcessDesignOnChildWindow();
  static bool ProcessDesignOnBrowser();
  // The current wording of one of the module's keyed texts; the default
  // before start-up.
  static std::string TextOf(const std::string& key);

  // Context menus, assigned by the toolbar frame that builds the window.
  TklEventObject* NoneSelectedMenu = nullptr;
  TklEventObject* OneSelectedMenu = nullptr;
  TklEventObject* SeveralSelectedMenu = nullptr;
  TklEventObject* ActivePointMenu = nullptr;

  // Selection.
  virtual TklSelectMultipleObjectsCommand* GetSelectCommand() const { return selectCommand_; }
  // Moves the five handlers from the old select command to the new one.
  virtual void SetSelectCommand(TklSelectMultipleObjectsCommand* command);
  // The selected parts and every part physically linked to them; the list
  // stays the manager's.
  virtual TklParts& SelectedAndLinkedParts();
  // Class-level queries of the design class; no design class answers one.
  virtual std::intptr_t DesignClassInfo() const { return 0; }
  virtual std::intptr_t DesignClassInfoFor(std::intptr_t argument) const {
    (void)argument;
    return 0;
  }
  virtual void StartDimensionSelectCommand(TSelectDimensionForm* form);
  virtual void StartObjectSelectCommand(TSelectObjectsForm* form);
  virtual void StartSingleSelectCommand(TSelectDimensionForm* form);

  // Commands of the view and the design.
  void ZoomWindowRequest() override;
  virtual void StartPanCommand();
  virtual void StartMeasureCommand();
  virtual void StartSpinCommand();
  virtual void StartRotateCommand();
  virtual void StartUnlinkCommand();

  // The clipboard and design-file insertion of the window.
  TklDesignClipboard& Clipboard() { return *clipboard_; }
  // A window whose clipboard takes another design than the one it shows
  // gives its own; none keeps the one held.
  void SetClipboard(std::unique_ptr<TklDesignClipboard> clipboard);

  virtual void UseNoneSelectedMenu();
  virtual void UseOneSelectedMenu();
  virtual void UseManySelectedMenu();

  // Snap requests: each forwarder fires its signal.
  virtual void ForwardSnapCentreLineRequest() { SignalSnapCentreLineRequested(); }
  virtual void ForwardSnapNodeRequest() { SignalSnapNodeRequested(); }
  virtual void ForwardSnapPointRequest() { SignalSnapPointRequested(); }
  virtual void ForwardAxisSnapRequest() { SignalAxisSnapRequested(); }
  virtual void ForwardAngleSnapRequest() { SignalAngleSnapRequested(); }
  virtual void ForwardPerpendicularSnapRequest() { SignalPerpendicularSnapRequested(); }
  virtual void ForwardAlignLinkedSnapRequest() { SignalAlignLinkedSnapRequested(); }

  // Editing. The dialogs of scaling, unlinking and deleting are windowed;
  // what they decide runs through the operations below them.
  virtual void ScaleDesign();
  // Refuses a factor that is not finite or not above 0: false, nothing
  // changed. Otherwise scales the design about its bounding-box centre.
  virtual bool ScaleDesignBy(double factor);
  virtual void UnlinkSelected();
  // The choice of the unlink options dialog: 0 unlink and drag, 1 unlink
  // from the rest, any other the links among the selected parts. Answers
  // whether the unlinked message is due.
  virtual bool UnlinkSelectedBy(int choice);
  virtual void FreeSelectedParts();

  // Reports to the current transcript.
  virtual void ReportDesignToTranscript() { ReportDesign(); }
  virtual void ReportSelectedToTranscript() { ReportSelected(); }
  virtual void ReportDesignStatistics();
  virtual void ReportDesignPartsStatistics();
  virtual void ReportSelectedStatistics();

  // Export and program launching: the design written as a DXF drawing to a
  // named or temporary file, and another program started on the file.
  TklDesignExport& Export() { return *export_; }
  TklProgramLauncher& Launcher() { return *launcher_; }

  // A part the select command made current; empty here.
  virtual void PartPicked(Partyp* part) { (void)part; }

  // Signals; each fires with no arguments.
  virtual void SignalSnapCentreLineRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSnapNodeRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSnapPointRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSnapFaceRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalAxisSnapRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalAngleSnapRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalPerpendicularSnapRequested(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalAlignLinkedSnapRequested(TklSIGArgs* callerArgs = nullptr);

  // Handlers of the select command.
  virtual void HandleSelectStarted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectPartPicked(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectNoneSelected(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectOneSelected(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectManySelected(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSelectDestroyed(TklEventObject* sender, TklSIGArgs* args);

  // Condition predicates.
  virtual bool CanPaste(TklCondition*) { return true; }
  virtual bool IsAlways(TklCondition*) { return true; }
  virtual bool IsNever(TklCondition*) { return false; }
  virtual bool IsDesignNotEmpty(TklCondition*);
  virtual bool IsSelectActive(TklCondition*);
  virtual bool IsSingleSelected(TklCondition*);
  virtual bool IsAnySelected(TklCondition*);
  virtual bool IsAnyUnselected(TklCondition*);
  virtual bool IsSelectedLinked(TklCondition*);
  virtual bool CanSnapCentreLine(TklCondition*) { return SnapQuery(kSnapCentreLineRequest, false); }
  virtual bool CanSnapNode(TklCondition*) { return SnapQuery(kSnapNodeRequest, false); }
  virtual bool CanSnapPoint(TklCondition*) { return SnapQuery(kSnapPointRequest, false); }
  virtual bool CanAxisSnap(TklCondition*) { return SnapQuery(kAxisSnapRequest, false); }
  virtual bool CanAngleSnap(TklCondition*) { return SnapQuery(kAngleSnapRequest, false); }
  virtual bool CanPerpendicularSnap(TklCondition*) { return SnapQuery(kPerpendicularSnapRequest, false); }
  virtual bool CanLinkedAlignSnap(TklCondition*) { return SnapQuery(kAlignLinkedSnapRequest, false); }
  virtual bool IsSnapCentreLine(TklCondition*) { return SnapQuery(kSnapCentreLineRequest, true); }
  virtual bool IsSnapNode(TklCondition*) { return SnapQuery(kSnapNodeRequest, true); }
  virtual bool IsSnapPoint(TklCondition*) { return SnapQuery(kSnapPointRequest, true); }
  virtual bool IsAxisSnap(TklCondition*) { return SnapQuery(kAxisSnapRequest, true); }
  virtual bool IsAngleSnap(TklCondition*) { return SnapQuery(kAngleSnapRequest, true); }
  virtual bool IsPerpendicularSnap(TklCondition*) { return SnapQuery(kPerpendicularSnapRequest, true); }
  virtual bool IsLinkedAlignSnap(TklCondition*) { return SnapQuery(kAlignLinkedSnapRequest, true); }
  virtual bool IsSelectedLinkedToRest(TklCondition*);
  virtual bool CanUndoPredicate(TklCondition*) { return CanUndo(); }
  virtual bool CanRedoPredicate(TklCondition*) { return CanRedo(); }

  // Operation executes.
  virtual void ExecuteDoNothing(TklOperation*) {}
  // Nothing here: the duct design manager pastes.
  virtual void ExecutePaste(TklOperation*) {}
  virtual void ExecuteSelectAll(TklOperation*) { RequestSelectAll(); }
  virtual void ExecuteUnselectAll(TklOperation*) { RequestUnselectAll(); }
  virtual void ExecuteSelectLinked(TklOperation*) { RequestSelectLinked(); }
  virtual void ExecuteMeasure(TklOperation*) { StartMeasureCommand(); }
  virtual void ExecuteScaleDesign(TklOperation*);
  virtual void ExecuteSnapCentreLine(TklOperation*) { ForwardSnapCentreLineRequest(); }
  virtual void ExecuteSnapNode(TklOperation*) { ForwardSnapNodeRequest(); }
  virtual void ExecuteSnapPoint(TklOperation*) { ForwardSnapPointRequest(); }
  virtual void ExecuteAxisSnap(TklOperation*) { ForwardAxisSnapRequest(); }
  virtual void ExecuteAngleSnap(TklOperation*) { ForwardAngleSnapRequest(); }
  virtual void ExecutePerpendicularSnap(TklOperation*) { ForwardPerpendicularSnapRequest(); }
  virtual void ExecuteSnapAlignLinked(TklOperation*) { ForwardAlignLinkedSnapRequest(); }
  virtual void ExecuteSpinDesign(TklOperation*) { StartSpinCommand(); }
  virtual void ExecuteRotate(TklOperation*);
  // The export tells the user what went wrong.
  virtual void ExecuteExportToCAD(TklOperation*);
  virtual void ExecuteExportFacesToCAD(TklOperation*);
  virtual void ExecuteExportWireToApplication(TklOperation*);
  virtual void ExecuteExportFacesToApplication(TklOperation*);
  virtual void ExecuteUnlinkSelected(TklOperation*) { UnlinkSelected(); }
  virtual void ExecuteUndo(TklOperation*);
  virtual void ExecuteRedo(TklOperation*);
  // An error message saying that the step was not taken, and why.
  void ReportUndoFailed(bool undo, const TklLoadError& reason) override;
  // Asks for confirmation (windowed), then FreeSelectedParts.
  virtual void ExecuteDeleteParts(TklOperation*);
  virtual void ExecuteReportDesign(TklOperation*) { ReportDesignToTranscript(); }
  virtual void ExecuteReportSelected(TklOperation*) { ReportSelectedToTranscript(); }
  virtual void ExecuteReportDesignStatistics(TklOperation*) { ReportDesignStatistics(); }
  virtual void ExecuteReportDesignPartsStatistics(TklOperation*) { ReportDesignPartsStatistics(); }
  virtual void ExecuteReportSelectedStatistics(TklOperation*) { ReportSelectedStatistics(); }

  void DeclareConditions() override;
  void DeclareOperations() override;
  // Only while the select command is the current command.
  void SnapshotIfModified() override;

  // The manager's message boxes (windowed): an error or information box
  // with OK, and a confirmation with OK and Cancel that answers true for OK.
  static void ShowManagerMessage(const std::string& text, bool error);
  static bool ConfirmManagerMessage(const std::string& text);

 private:
  // False without a design or parts; otherwise the command chain's answer.
  bool SnapQuery(const char* request, bool checked);
  void ConnectSelectCommand(TklSelectMultipleObjectsCommand* command, bool connect);
  // Undo and redo replace every part: the commands running over the parts
  // end first. False when one that cannot be escaped is still running.
  bool EndCommandsForUndo();
  void RunSelectCommand(std::unique_ptr<TklSelectMultipleObjectsCommand> command);
  void WriteStatistics(void (*write)(const TklPartDesignManager& manager, TklStream& stream));

  std::unique_ptr<TklParts> selectedAndLinked_;
  TklSelectMultipleObjectsCommand* selectCommand_ = nullptr;
  std::unique_ptr<TklProgramLauncher> launcher_;
  std::unique_ptr<TklDesignExport> export_;
  std::unique_ptr<TklDesignClipboard> clipboard_;
};

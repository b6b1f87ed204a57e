#pragma once
// The design manager of the duct design windows. Its weld ("WeldAll"),
// the main road, shows the welded solid of every part of the duct design,
// regenerates the display and names the parts the weld refused, each with
// its reason; it takes no undo snapshot and does not zoom. A window opened
// with "ProcessDesignOnChildWindow" on is welded at once.
//
// Non-visual apart from the message that names refused parts.

#include "commands/managers/KelPartDesignManager.h"
#include "model/KestParts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

class CritereonTyp;
class Ductsetyp;

class TklDuctDesignManager : public TklPartDesignManager {
 public:
  explicit TklDuctDesignManager(std::uint32_t options = 0, TklMillisecondClock clock = {});
  // Declares the tables.
  static std::unique_ptr<TklDuctDesignManager> Make(std::uint32_t options, TklMillisecondClock clock = {});
  // The keyed texts of the operations.
  static void StartModule();
  static void StopModule();
  // The keyed texts and dialogs of the commands it starts.
  static void StartCommandModules();
  static void StopCommandModules();

  const std::type_info& DesignClass() const override;
  // The design when it is a duct design; nil otherwise.
  virtual Ductsetyp* GetDuctDesign() const;

  // Representation 3 (the welded solid) of every part; nothing without a
  // duct design.
  void RefreshRepresentations() override;
  // The weld of the whole design.
  void BeforeEdit() override { RunWeldAll(); }
  // Welds every part; the design is then welded as a whole when it has a
  // part with a section.
  virtual void RunWeldAll();
  // Welded as a whole since the design was attached or last outlined: by
  // Weld All, or by the weld task of a DXF import. An edit leaves it so.
  bool IsWelded() const { return welded_; }
  // Each undo state keeps it with the parts that show their weld (those
  // whose welded solid is built), and an undo or a redo back to the state
  // shows both as they were.
  TklWeldedStateRec ShowsWelded() const override;
  // The design read back is welded as Weld All welds it when any of its
  // parts showed its weld, then each part that did not goes back to its
  // outline.
  void ShowWelded(const TklWeldedStateRec& welded) override;
  // After a weld task's hand-over as after Weld All: welded as a whole when
  // the design has a part with a section, the display regenerated.
  void MarkWelded() override;
  void AttachDesign(Assemblytyp* design) override;
  // Welds at once when "ProcessDesignOnChildWindow" is on.
  virtual void WeldOnOpen();
  // A preview welds only when "ProcessDesignOnBrowser" is on.
  void CallBeforeEdit() override;
  // The selected parts with a section show their requested representation.
  virtual void WeldSelectedParts();
  virtual void OutlineDesign();
  virtual void OutlineSelectedParts();
  // One error message with OK naming each refused part by ID and reason;
  // nothing when the last weld refused none.
  virtual void ReportRefusedParts();
  // The text of that message; empty when none was refused.
  std::string RefusedPartsText() const;

  // The net angle (the angle step of the parts' generator lines) of the
  // selected parts, or of every part: the dialog starts at the smallest,
  // 15 degrees without parts; a value not above 0 says "Invalid input." and
  // changes nothing. The parts then show their outline.
  virtual void EditNetAngle(bool wholeDesign);
  // The axis angle of the selected parts with a section: the dialog starts
  // at the single selected part's, else at 0.
  virtual void EditSelectedZAngle();
  // The single selected part's name.
  virtual void EditSelectedName();
  // The single selected part when it is a duct part; nil otherwise.
  virtual CritereonTyp* GetCurrentDuctPart();
  // Turns the whole design, or only the parts linked to the current duct
  // part, by the angle asked (degrees, starting at 0) about the line from
  // that part's axis point 0 to its axis point 2; the parts then show their
  // outline. Cancel, a missing design or part, or an axis of no length
  // changes nothing.
  virtual void RotateCurrentAboutAxis();
  virtual void RotateLinkedAboutAxis();
  // The dialogs (windowed): true when confirmed.
  virtual bool AskNumber(const std::string& title, const std::string& prompt, double& value);
  virtual bool AskText(const std::string& title, const std::string& prompt, std::string& text);

  // Offsets the single selected part against the part it is linked to;
  // the command that does it, nil without a single selected part.
  virtual TklCommand* StartOffsetPart();
  // Every match of the duct design made again.
  virtual void RematchWholeDesign();
  // Copies of the selected parts, both end sections grown by 50 mm in the
  // current length unit and matched to each other, join the design with
  // IDs above its highest; the selected parts stay as they are.
  virtual void CreateTwinWall();
  // 50 mm in the current length unit.
  static double TwinWallGap();

  // Whether a lobster-back bend can be built in the design between the two
  // ends. The lobster bend registers it at start-up; without it no lobster
  // can be made.
  using LobsterProbe = bool (*)(Ductsetyp& design, CritereonTyp& first, CritereonTyp& second);
  static void SetLobsterProbe(LobsterProbe probe);
  static LobsterProbe GetLobsterProbe();
  // "canCreateLobster": exactly two selected parts, both criterion parts,
  // the first and the second end of a bend the probe accepts.
  virtual bool CanCreateLobster(TklCondition* condition);

  // ---- Lobster-back bends and axial copies (KelDuctSpecialOperations.cpp) ----
  // The keyed texts of both and the wizard's dialog.
  static void StartSpecialModule();
  static void StopSpecialModule();
  // The "Segmented Bend Design Wizard" on a bend between the first and the
  // second selected part; on OK the bend is built into the design.
  virtual void CreateLobsterBetweenSelected();
  // The axis part is picked, then the wizard copies the first selected part
  // round it; the command, none without a duct design or selected part.
  virtual TklCommand* StartAxialCopy();
  void ExecuteCreateLobster(TklOperation*) { CreateLobsterBetweenSelected(); }
  void ExecuteAxialCopy(TklOperation*) {
    (void)StartAxialCopy();
    RefreshDisplay();
  }

  void ExecuteWeldAll(TklOperation*) { RunWeldAll(); }
  void ExecuteRematchDesign(TklOperation*) { RematchWholeDesign(); }
  void ExecuteOffsetPart(TklOperation*) { (void)StartOffsetPart(); }
  void ExecuteTwinWall(TklOperation*) {
    CreateTwinWall();
    RefreshDisplay();
  }
  void ExecuteEditSelectedNetAngle(TklOperation*) { EditNetAngle(false); }
  void ExecuteEditDesignNetAngle(TklOperation*) { EditNetAngle(true); }
  void ExecuteEditSelectedZAngle(TklOperation*) { EditSelectedZAngle(); }
  void ExecuteEditSelectedName(TklOperation*) { EditSelectedName(); }
  void ExecuteRotateAxis(TklOperation*) {
    RotateCurrentAboutAxis();
    RefreshDisplay();
  }
  void ExecuteRotateLinkedAxis(TklOperation*) {
    RotateLinkedAboutAxis();
    RefreshDisplay();
  }
  void ExecuteWeldSelected(TklOperation*);
  void ExecuteOutlineAll(TklOperation*);
  void ExecuteOutlineSelected(TklOperation*);

  void DeclareConditions() override;
  void DeclareOperations() override;

  // ---- Commands (KelDuctDesignManagerCommands.cpp) ----
  // The parametric design the window shows, whose parts stand at the same
  // indexes as the duct design's; none for a duct design.
  virtual Assemblytyp* GetParametricDesign() const { return nullptr; }
  // The selected parts that have a section, in order.
  virtual TklParts& GetSelectedDuctParts();
  // Each answers the command it started; none without a duct design.
  virtual TklCommand* StartCreatePart();
  virtual TklCommand* StartCreateConstructionLine();
  virtual TklCommand* StartNormalActivate();
  virtual TklCommand* StartObliqueActivate();
  virtual TklCommand* StartMatchIndividual();
  virtual TklCommand* StartMatchChain();
  // Kind 1 an individual match of the part, 2 a chain match from it, 3 the
  // whole design re-matched; nothing for another kind or for a part with no
  // linked neighbour that has a section.
  virtual void StartMatchByKind(int kind, CritereonTyp* part);
  virtual TklCommand* StartMoveParts();
  virtual TklCommand* StartMoveComplexLink();
  virtual TklCommand* StartDuplicateParts();
  // The part designer on a copy of the part and its directly linked
  // neighbours; the part takes the copy over when the user accepts (true).
  // When matching is offered the chosen match kind is written back and run.
  virtual bool EditPartInDesigner(CritereonTyp* part, bool cancelAllowed, int& matchKind);
  // The designer's modal run on the copy (windowed): true when accepted,
  // with the match kind chosen when matching is offered.
  virtual bool RunPartDesigner(Assemblytyp& copy, CritereonTyp& part, bool cancelAllowed, bool matchEnabled,
                               int& matchKind);
  virtual bool EditCurrentPart();
  // A duct window returns to the duct selection command, each pick toggling.
  void StartDimensionSelectCommand(TSelectDimensionForm* form) override;
  void ClearCommandsNote() override;
  // A picked duct part with a section opens in the part designer.
  void PartPicked(Partyp* part) override;
  // The clipboard's design read as a duct design and placed by the paste
  // command; or why not, the user told when the clipboard held none.
  virtual TklResult<> PasteDuctDesign();
  void ExecutePaste(TklOperation*) override { (void)PasteDuctDesign(); }

  // Condition predicates.
  virtual bool IsSingleDuctSelected(TklCondition*);
  virtual bool AreDuctsSelected(TklCondition*);
  virtual bool IsSelectedLinkedToDucts(TklCondition*);
  virtual bool HasActivatableParts(TklCondition*);

  void ExecuteCreatePart(TklOperation*) { (void)StartCreatePart(); }
  void ExecuteCreateConstructionLine(TklOperation*) { (void)StartCreateConstructionLine(); }
  void ExecuteEditPart(TklOperation*) { (void)EditCurrentPart(); }
  void ExecuteMoveParts(TklOperation*) { (void)StartMoveParts(); }
  void ExecuteMovePartComplexLink(TklOperation*) { (void)StartMoveComplexLink(); }
  void ExecuteDuplicateParts(TklOperation*) { (void)StartDuplicateParts(); }
  void ExecuteMatchSelected(TklOperation*) { (void)StartMatchIndividual(); }
  void ExecuteMatchFromSelected(TklOperation*) { (void)StartMatchChain(); }
  void ExecuteNormalActivate(TklOperation*) { (void)StartNormalActivate(); }
  void ExecuteObliqueActivate(TklOperation*) { (void)StartObliqueActivate(); }

 private:
  // Ductsetyp::WeldAll, timed on the update stopwatch.
  void WeldDesignTimed();
  void DeclareCommandConditions();
  void DeclareCommandOperations();
  void DeclareSpecialOperations();
  std::unique_ptr<TklParts> selectedDucts_;
  bool welded_ = false;
};

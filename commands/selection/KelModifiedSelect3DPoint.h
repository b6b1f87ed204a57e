#pragma once
// The point picker of the part commands: a free pick on the cursor plane and
// four snaps (centre line, node, point, face), of which exactly one is live.
// The part design manager's snap requests switch between them; requesting
// the live snap again returns to the free pick. Whatever child finishes, the
// picker keeps the point (and for snaps the part and node) and reports it.
//
// Non-visual: the children's dialogs are reached through their commands.

#include "commands/KelManagedCommands.h"
#include "foundation/KelVector.h"

#include <cstdint>
#include <memory>

class LinkNodetyp;
class Partyp;
class TklDialogForm;
class TklFaceCoordSystemAction;
class TklFaceListControl;
class TklFacePolygonEntity;
class TklFloatPropertyEdit;
class TklParts;
class TklPartDesignManager;
class TklPlatformComboBox;
class TklSelect3DPointCommand;
class TklSelectRelative3DPointCommand;
class TklSnapSelectCentreLine3DPointCommand;
class TklSnapSelectFace3DPointCommand;
class TklSnapSelectNode3DPointCommand;
class TklSnapSelectPoint3DPointCommand;
class TklVectorPropertyEdit;

class TklModifiedSelect3DPointCommand : public TklManagedCommands {
 public:
  // The relative option chooses the free pick measured from a datum. With
  // restart, the centre-line, node and face snaps start over when their
  // part changes and the face frame action stays on.
  TklModifiedSelect3DPointCommand(bool relative, std::uint8_t flags, bool restart);
  ~TklModifiedSelect3DPointCommand() override;
  static std::unique_ptr<TklModifiedSelect3DPointCommand> Create(bool relative, std::uint8_t flags);
  static std::unique_ptr<TklModifiedSelect3DPointCommand> CreateWithoutRestart(bool relative, std::uint8_t flags);

  bool IsRelative() const { return relative_; }
  TklSelect3DPointCommand* FreeSelect() const { return free_; }
  TklSnapSelectCentreLine3DPointCommand* CentreLineSnap() const { return centreLine_; }
  TklSnapSelectNode3DPointCommand* NodeSnap() const { return node_; }
  TklSnapSelectPoint3DPointCommand* PointSnap() const { return point_; }
  TklSnapSelectFace3DPointCommand* FaceSnap() const { return face_; }
  TklFaceCoordSystemAction* FaceFrameAction() const { return faceFrame_; }

  TqmPointRec GetPoint() const { return result_; }
  // Also the free select's point.
  virtual void SetPoint(const TqmPointRec& point);
  Partyp* GetPickedPart() const { return pickedPart_; }
  void SetPickedPart(Partyp* part);
  LinkNodetyp* GetPickedNode() const { return pickedNode_; }
  void SetPickedNode(LinkNodetyp* node);
  bool GetOptionFlag() const { return optionFlag_; }
  void SetOptionFlag(bool flag) { optionFlag_ = flag; }

  // The free select's controls.
  TklVectorPropertyEdit* GetPointEdit() const;
  void SetPointEdit(TklVectorPropertyEdit* edit);
  TklFloatPropertyEdit* GetPlaneEdit() const;
  void SetPlaneEdit(TklFloatPropertyEdit* edit);
  TklPlatformComboBox* GetActivePlaneCombo() const;
  void SetActivePlaneCombo(TklPlatformComboBox* combo);
  TklDialogForm* GetSelectDialogForm() const;
  void SetSelectDialogForm(TklDialogForm* form);
  // The relative free select's datum; the origin for the plain one.
  TqmPointRec GetDatumPoint() const;
  // Also the centre-line snap's datum.
  void SetDatumPoint(const TqmPointRec& point);
  // None for the plain free select.
  TklPlatformComboBox* GetDatumCombo() const;
  void SetDatumCombo(TklPlatformComboBox* combo);
  // The snaps' dialogs.
  TklDialogForm* GetCentreLineDialogForm() const;
  void SetCentreLineDialogForm(TklDialogForm* form);
  TklDialogForm* GetNodeDialogForm() const;
  void SetNodeDialogForm(TklDialogForm* form);
  TklDialogForm* GetPointDialogForm() const;
  void SetPointDialogForm(TklDialogForm* form);
  TklDialogForm* GetFaceDialogForm() const;
  void SetFaceDialogForm(TklDialogForm* form);
  // The snaps' controls.
  TklFloatPropertyEdit* GetCentreLineEnd1Edit() const;
  void SetCentreLineEnd1Edit(TklFloatPropertyEdit* edit);
  TklFloatPropertyEdit* GetCentreLineEnd2Edit() const;
  void SetCentreLineEnd2Edit(TklFloatPropertyEdit* edit);
  TklPlatformComboBox* GetCentreLinePartCombo() const;
  void SetCentreLinePartCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetCentreLineNodeCombo() const;
  void SetCentreLineNodeCombo(TklPlatformComboBox* combo);
  TklVectorPropertyEdit* GetCentreLinePointEdit() const;
  void SetCentreLinePointEdit(TklVectorPropertyEdit* edit);
  TklPlatformComboBox* GetCentreLineDatumCombo() const;
  void SetCentreLineDatumCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetNodePartCombo() const;
  void SetNodePartCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetNodeNodeCombo() const;
  void SetNodeNodeCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetFacePartCombo() const;
  void SetFacePartCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetFaceFaceCombo() const;
  void SetFaceFaceCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetFirstDirectionCombo() const;
  void SetFirstDirectionCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetSecondDirectionCombo() const;
  void SetSecondDirectionCombo(TklPlatformComboBox* combo);
  TklFloatPropertyEdit* GetFirstValueEdit() const;
  void SetFirstValueEdit(TklFloatPropertyEdit* edit);
  TklFloatPropertyEdit* GetSecondValueEdit() const;
  void SetSecondValueEdit(TklFloatPropertyEdit* edit);
  TklFaceListControl* GetFaceListControl() const;
  void SetFaceListControl(TklFaceListControl* control);
  // The face snap's picked face while the face snap is live, else none.
  TklFacePolygonEntity* GetSnappedFace() const;

  // The centre-line snap's snap parts; every setter reaches all four snaps.
  TklParts& GetSnapParts() const;
  void SetSnapParts(const TklParts& parts);
  // The centre-line snap's second parts; the setter also restricts the free
  // select's picks.
  TklParts& GetPickableParts() const;
  void SetPickableParts(const TklParts& parts);

  // Snap requests of a part design manager (none: nothing).
  virtual void ListenToSnapRequests(TklPartDesignManager* manager);
  virtual void StopSnapRequests(TklPartDesignManager* manager);
  virtual void HandleCentreLineRequest(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleNodeRequest(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandlePointRequest(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleFaceRequest(TklEventObject* sender, TklSIGArgs* args);
  // Each makes its snap the only live child; the live one again: free pick.
  virtual void ActivateCentreLineMode();
  virtual void ActivateNodeMode();
  virtual void ActivatePointMode();
  virtual void ActivateFaceMode();
  virtual void EnableOnly(TklCommand* child);

  // The children's hooks.
  virtual void HandleFreeStarted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleFreeCompleted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleFreeHovered(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleCentreLineStarted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleCentreLineCompleted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleCentreLineHovered(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleNodeStarted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleNodeCompleted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleNodeHovered(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandlePointSnapStarted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandlePointSnapCompleted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandlePointSnapHovered(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleFaceStarted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleFaceCompleted(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleFaceHovered(TklEventObject* sender, TklSIGArgs* args);

  // Each fires with (command).
  virtual void SignalFreePointChosen(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalNodeChosen(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalCentreLinePointChosen(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalSnapPointChosen(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalFacePointChosen(TklSIGArgs* callerArgs = nullptr);

  // Free pick live, the four snaps off.
  void Reset() override;
  // Moves the snap-request listening to the new owner when it is a part
  // design manager, and takes its active-point menu.
  void SetOwner(TklDesignManager* owner) override;
  bool QueryOperationEnabled(const std::string& key, bool& enabled) override;
  bool QueryOperationChecked(const std::string& key, bool& checked) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  void ConnectChildren();
  void Hovered(TklSIGArgs* args);
  void ConnectRequests(TklPartDesignManager* manager, bool connect);

  bool relative_;
  TklSelect3DPointCommand* free_ = nullptr;
  TklSnapSelectCentreLine3DPointCommand* centreLine_ = nullptr;
  TklSnapSelectNode3DPointCommand* node_ = nullptr;
  TklSnapSelectPoint3DPointCommand* point_ = nullptr;
  TklSnapSelectFace3DPointCommand* face_ = nullptr;
  TklFaceCoordSystemAction* faceFrame_ = nullptr;
  Partyp* pickedPart_ = nullptr;
  LinkNodetyp* pickedNode_ = nullptr;
  bool optionFlag_ = true;
  TqmPointRec result_{0, 0, 0, 1};
};

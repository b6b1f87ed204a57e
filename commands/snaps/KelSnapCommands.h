#pragma once
// Snap commands take a point from something that already exists: a part's
// centre line, a node, a point entity or a face. A snap command lets the
// user choose the target (a click in the view or a choice in the docked
// dialog's combo boxes) and makes the point modifier that holds the cursor
// on it; a select command then confirms the point.
//
// Non-visual: the combo boxes, edits and the range message are reached only
// from the windowed KelPointSelectControls.cpp and KelSnapControls.cpp.

#include "commands/modifiers/KelModify.h"
#include "commands/selection/KelSelect3DPoint.h"
#include "drawing/KelEntity.h"
#include "foundation/KelVector.h"
#include "model/KestPart.h"

#include <cstdint>
#include <functional>
#include <memory>

class LinkNodetyp;
class TklFacePolygon;
class TklFacePolygonEntity;
class TklFacePositionOptions;
class TklLineEntity;
class TklPointEntity;
class TklNodeEntity;
class TklSurfaceModel;
class TklEntities;

// The combo lists the parts' names, after "<None>" when asked, and shows the
// part (none: "<None>", or no item).
void TklFillPartCombo(TklPlatformComboBox* combo, const TklParts& parts, Partyp* part, bool noneFirst);
// The combo lists the part's nodes and shows the node (none: no item).
void TklFillNodeCombo(TklPlatformComboBox* combo, const Partyp* part, const LinkNodetyp* node);

// A new overlay of the command holding the shown entities and the targets
// becomes the owner's displayed entities; the targets are its selectable and
// extra entities. Nothing for the owner without one.
void TklShowSnapOverlay(TklCommand& command, TklEntity* shown, TklEntity* targets);

// Holds the tracked point on a fixed point whatever the mouse does.
class Tkl3DNodeModifier : public TklModify {
 public:
  explicit Tkl3DNodeModifier(const TqmPointRec& point) : point_(point) {}
  TqmPointRec GetNodePoint() const { return point_; }
  void ModifyPoint(TklView* view, TqmPointRec& point) override;

 private:
  TqmPointRec point_;
};

// A command that picks a part and can make a point modifier for it.
class TklModifierCommand : public TklManagedCommand {
 public:
  using TklManagedCommand::TklManagedCommand;

  Partyp* GetPart() const { return part_; }
  virtual void SetPart(Partyp* part);
  // A new modifier holding tracked points on the target (the caller owns
  // it); none here.
  virtual std::unique_ptr<TklModify> CreateModifier() { return nullptr; }
  // (part, command).
  virtual void SignalPartChanged(TklSIGArgs* callerArgs = nullptr);
  void Reset() override;

 protected:
  // The stored part, without signal.
  void StorePart(Partyp* part) { part_ = part; }

 private:
  Partyp* part_ = nullptr;
};

class TklSnapCommand : public TklModifierCommand {
 public:
  // Without action: the face snap makes its own action set.
  struct NoAction {};
  explicit TklSnapCommand(NoAction);
  // With its own snap cross as view action.
  explicit TklSnapCommand(std::uint8_t flags = 0);
  ~TklSnapCommand() override;

  // Without owner the empty list; with owner the design's parts of the first
  // call, kept from then on.
  virtual TklParts& GetSnapParts();
  virtual void SetSnapParts(const TklParts& parts);
  virtual TklParts& GetSecondParts();
  virtual void SetSecondParts(const TklParts& parts);
  TklEntity* GetPickedEntity() const { return picked_; }
  // Watched for destruction.
  virtual void SetPickedEntity(TklEntity* entity);
  TklPlatformComboBox* GetPartCombo() const { return partCombo_.Get(); }
  virtual void SetPartCombo(TklPlatformComboBox* combo);
  bool GetRestartFlag() const { return restart_; }
  void SetRestartFlag(bool restart) { restart_ = restart; }
  std::uint8_t GetCrossMode() const { return crossMode_; }
  void SetCrossMode(std::uint8_t mode) { crossMode_ = mode; }
  // The snap part of the chosen item; with a "None" item first, choosing it
  // fires SignalPartCleared.
  virtual void PartComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // The names of the snap parts, after "<None>" when the combo starts with it.
  virtual void RefreshPartCombo();
  virtual bool PartComboStartsWithNone() const { return false; }
  // (command).
  virtual void SignalPartCleared(TklSIGArgs* callerArgs = nullptr);
  virtual void SignalPartRechosen(TklSIGArgs* callerArgs = nullptr);
  // The snap part at the index; none outside the list.
  Partyp* SnapPartAt(int index);
  // The entities of the parts drawn by the drawer, reporting picks to the
  // owner; none without owner.
  TklOwnedEntity<TklEntities> OwnerSnapEntities(const TklParts& parts, const TklPartDrawCallback& drawer) const;

  void ObjectDestroyed(TklEventObject* object) override;
  void AttachAction(TklAction* action) override;
  void DetachAction(TklAction* action) override;
  void SetPart(Partyp* part) override;
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  void HandlePointHovered(TklSelectEntityPacket* packet) override;

 protected:
  // Shows the snap cross of the packet's action snapped or plain.
  static void SetPacketCrossSnapped(TklSelectEntityPacket* packet, bool snapped);
  // The part owning the entity: its owner, or that of the nearest owned
  // group around it in the owner's entities.
  Partyp* OwnerPartOf(TklEntity* entity) const;
  // The starting sequence of the snaps: the action shown, the first display
  // flag set, redisplayed and the display refreshed.
  void StartSnapDisplay();
  // Displayed := B then A in a new overlay; selectable and extra := A.
  void ShowSnapTargets(TklEntity* targets, TklEntity* shown);

 private:
  std::unique_ptr<TklParts> snapParts_;
  std::unique_ptr<TklParts> secondParts_;
  TklEntity* picked_ = nullptr;
  TklControlRef<TklPlatformComboBox> partCombo_;
  bool restart_ = false;
  std::uint8_t crossMode_ = 1;
  std::unique_ptr<TklParts> emptyParts_;
};

class TklSnapCentreLineCommand : public TklSnapCommand {
 public:
  explicit TklSnapCentreLineCommand(std::uint8_t flags = 0);
  ~TklSnapCentreLineCommand() override;
  TklLineEntity* GetCentreLineEntity() const;
  void SetCentreLineEntity(TklEntity* entity) { SetPickedEntity(entity); }

  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  // The picked part's node-line modifier along its axis.
  std::unique_ptr<TklModify> CreateModifier() override;
  void PartComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args) override;

 private:
  TklOwnedEntity<TklEntities> scratch_;
};

class TklSnapNodeCommand : public TklSnapCommand {
 public:
  explicit TklSnapNodeCommand(std::uint8_t flags = 0);
  ~TklSnapNodeCommand() override;
  TklNodeEntity* GetNodeEntity() const;
  void SetNodeEntity(TklEntity* entity) { SetPickedEntity(entity); }
  LinkNodetyp* GetLinkNode() const { return node_; }
  virtual void SetLinkNode(LinkNodetyp* node);
  TklPlatformComboBox* GetNodeCombo() const { return nodeCombo_.Get(); }
  virtual void SetNodeCombo(TklPlatformComboBox* combo);
  virtual void RefreshNodeCombo();
  virtual void NodeComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // (link node, command).
  virtual void SignalNodeChanged(TklSIGArgs* callerArgs = nullptr);

  void Reset() override;
  void SetPart(Partyp* part) override;
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  // Held at the link node's point.
  std::unique_ptr<TklModify> CreateModifier() override;
  bool PartComboStartsWithNone() const override { return true; }
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklControlRef<TklPlatformComboBox> nodeCombo_;
  LinkNodetyp* node_ = nullptr;
};

class TklSnapPointCommand : public TklSnapCommand {
 public:
  explicit TklSnapPointCommand(std::uint8_t flags = 0);
  TklPointEntity* GetPointEntity() const;
  void SetPointEntity(TklEntity* entity) { SetPickedEntity(entity); }
  // The origin without a point entity.
  TqmPointRec GetEntityPoint() const;

  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  std::unique_ptr<TklModify> CreateModifier() override;
};

// Lists the faces of a surface model and reports the face chosen in it.
class TklFaceListControl : public TklEventObject {
 public:
  using FaceChosenHandler = std::function<void(TklFacePolygon* face)>;
  virtual TklSurfaceModel* ShownModel() const = 0;
  virtual void ShowModel(TklSurfaceModel* model) = 0;
  // None selects nothing.
  virtual void SelectEntity(TklFacePolygonEntity* entity) = 0;
  void SetFaceChosenHandler(FaceChosenHandler handler) { chosen_ = std::move(handler); }
  void ChooseFace(TklFacePolygon* face) {
    if (chosen_) chosen_(face);
  }

 private:
  FaceChosenHandler chosen_;
};

class TklSnapFaceCoordsCommand : public TklSnapCommand {
 public:
  TklSnapFaceCoordsCommand();
  ~TklSnapFaceCoordsCommand() override;

  Partyp* GetSurfacePart() const { return surfacePart_; }
  virtual void SetSurfacePart(Partyp* part);
  TklFacePolygonEntity* GetCurrentFaceEntity() const { return current_; }
  virtual void ShowFace(TklFacePolygonEntity* entity);
  TklFacePolygonEntity* GetPickedFaceEntity() const;
  virtual void SetPickedFaceEntity(TklFacePolygonEntity* entity);
  TklFacePolygon* GetFace() const { return face_; }
  void SetFace(TklFacePolygon* face) { face_ = face; }
  bool ChosenFromList() const { return chosenFromList_; }
  TklFacePositionOptions& Options() const { return *options_; }
  TklPlatformComboBox* GetFaceCombo() const { return faceCombo_.Get(); }
  virtual void SetFaceCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetFirstDirectionCombo() const { return firstCombo_.Get(); }
  virtual void SetFirstDirectionCombo(TklPlatformComboBox* combo);
  TklPlatformComboBox* GetSecondDirectionCombo() const { return secondCombo_.Get(); }
  virtual void SetSecondDirectionCombo(TklPlatformComboBox* combo);
  TklFloatPropertyEdit* GetFirstValueEdit() const { return firstEdit_.Get(); }
  virtual void SetFirstValueEdit(TklFloatPropertyEdit* edit);
  TklFloatPropertyEdit* GetSecondValueEdit() const { return secondEdit_.Get(); }
  virtual void SetSecondValueEdit(TklFloatPropertyEdit* edit);
  TklFaceListControl* GetFaceListControl() const { return faceList_; }
  virtual void SetFaceListControl(TklFaceListControl* control);
  virtual void RefreshSurface();
  // The surface part's changed signal.
  void RefreshSurfaceHandler(TklEventObject* sender, TklSIGArgs* args);
  virtual Partyp* FindPartOfFace(const TklFacePolygon* face);
  virtual TklFacePolygonEntity* FindFaceEntity(const TklFacePolygon* face);
  virtual void RefreshDirectionControls();
  virtual void RefreshFirstDirectionCombo();
  virtual void RefreshSecondDirectionCombo();
  virtual void RefreshFirstValueEdit();
  virtual void RefreshSecondValueEdit();
  virtual void FirstDirectionComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void SecondDirectionComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void FirstValueAccepted(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void SecondValueAccepted(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // Modes outside the range leave the options as they are.
  void SetFirstMode(int mode);
  void SetSecondMode(int mode);
  void SetFirstValue(double value);
  void SetSecondValue(double value);
  // The action evaluates its current point again with the options.
  virtual void ReofferCurrentPoint();
  virtual void RefreshFaceCombo();
  virtual void FaceComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  virtual void HandleFaceListChoice(TklFacePolygon* face);
  // (face, command).
  virtual void SignalFaceChanged(TklSIGArgs* callerArgs = nullptr);
  TklEntities& FaceGroup() const { return *faceGroup_; }

  void SetSnapParts(const TklParts& parts) override;
  void SetPart(Partyp* part) override;
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  void HandlePointHovered(TklSelectEntityPacket* packet) override;
  bool PartComboStartsWithNone() const override { return true; }
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  void WatchEntity(TklFacePolygonEntity* old, TklFacePolygonEntity* entity);

  Partyp* surfacePart_ = nullptr;
  TklFacePolygonEntity* current_ = nullptr;
  bool chosenFromList_ = false;
  TklControlRef<TklPlatformComboBox> faceCombo_;
  TklFacePolygon* face_ = nullptr;
  std::unique_ptr<TklFacePositionOptions> options_;
  TklControlRef<TklPlatformComboBox> firstCombo_;
  TklControlRef<TklFloatPropertyEdit> firstEdit_;
  TklControlRef<TklPlatformComboBox> secondCombo_;
  TklControlRef<TklFloatPropertyEdit> secondEdit_;
  TklFaceListControl* faceList_ = nullptr;
  TklOwnedEntity<TklEntities> faceGroup_;
  TklOwnedEntity<TklEntities> scratch_;
  std::unique_ptr<TqmContainedPoint> pointHolder_;
};

// The select commands of the node, point and face snaps: the base pick with
// a point edit.
class TklSelectNode3DPointCommand : public TklSelect3DPointBaseCommand {
 public:
  using TklSelect3DPointBaseCommand::TklSelect3DPointBaseCommand;
  ~TklSelectNode3DPointCommand() override;
  TklVectorPropertyEdit* GetPointEdit() const { return pointEdit_.Get(); }
  virtual void SetPointEdit(TklVectorPropertyEdit* edit);
  virtual void AcceptPointEdit(TklEventObject* sender, TklSIGArgs* args);
  void HandlePointHovered(TklSelectEntityPacket* packet) override;
  void HandleFocusRequested(TklEventObject* sender, TklSIGArgs* args) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklControlRef<TklVectorPropertyEdit> pointEdit_;
};

class TklSelectPoint3DPointCommand : public TklSelectNode3DPointCommand {
 public:
  using TklSelectNode3DPointCommand::TklSelectNode3DPointCommand;
};

class TklSelectFace3DPointCommand : public TklSelectNode3DPointCommand {
 public:
  using TklSelectNode3DPointCommand::TklSelectNode3DPointCommand;
};

// A free or relative pick wrapped with distance entry along a part's axis.
class TklSelectCentreLine3DPointCommand : public TklWrapperCommand {
 public:
  TklSelectCentreLine3DPointCommand(bool relative, std::uint8_t flags);
  ~TklSelectCentreLine3DPointCommand() override;

  bool IsRelative() const { return relative_; }
  TklSelect3DPointCommand* InnerSelect() const;
  TklFloatPropertyEdit* GetEnd1Edit() const { return end1Edit_.Get(); }
  virtual void SetEnd1Edit(TklFloatPropertyEdit* edit);
  TklFloatPropertyEdit* GetEnd2Edit() const { return end2Edit_.Get(); }
  virtual void SetEnd2Edit(TklFloatPropertyEdit* edit);
  TklVectorPropertyEdit* GetPointEdit() const;
  void SetPointEdit(TklVectorPropertyEdit* edit);
  Partyp* GetPart() const { return part_; }
  void SetPart(Partyp* part);
  TqmPointRec GetPoint() const;
  void SetPoint(const TqmPointRec& point);
  TqmPointRec GetDatumPoint() const;
  void SetDatumPoint(const TqmPointRec& point);
  TklPlatformComboBox* GetDatumCombo() const;
  void SetDatumCombo(TklPlatformComboBox* combo);
  // The axis of the centre-line part; false without one.
  bool GetAxis(TqmLineRec& axis) const;
  // The point at the distance from the axis start when it lies in [0, L];
  // otherwise the range message, and the point stays.
  virtual void AcceptEnd1(TklEventObject* sender, TklSIGArgs* args);
  virtual void AcceptEnd2(TklEventObject* sender, TklSIGArgs* args);
  // The point at the typed distance from the axis start (or end) as the
  // point edit's point, handed to the action; false, with the message,
  // outside [0, L].
  bool AcceptDistance(double typed, bool fromEnd, TklPointText message);

  void Reset() override;
  void HandleInnerPointHovered(TklEventObject* sender, TklSIGArgs* args) override;
  void ForwardFocusRequested(TklEventObject* sender, TklSIGArgs* args) override;
  void ObjectDestroyed(TklEventObject* object) override;

  // An information message with an OK button.
  static void ShowRangeMessage(const std::string& message);

 private:
  void ShowDistances();
  bool relative_;
  TklControlRef<TklFloatPropertyEdit> end1Edit_;
  TklControlRef<TklFloatPropertyEdit> end2Edit_;
  Partyp* part_ = nullptr;
};

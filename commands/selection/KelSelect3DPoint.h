#pragma once
// Commands that ask for a point in space: the free pick on the cursor plane,
// the same pick measured from a datum point, and the texts the point and
// snap commands share. While the mouse moves the view action reports hovered
// points, which the command stores and mirrors in its docked dialog; a click
// reports the selected point and completes the command. A point or plane
// coordinate typed in the dialog is handed to the action.
//
// Non-visual: the dialog controls are only declared here; the operations
// that read or write them live in the windowed KelPointSelectControls.cpp.

#include "commands/KelManagedCommands.h"
#include "foundation/KelVector.h"
#include "platform/KelPlatformEvents.h"

#include <cstdint>
#include <memory>
#include <string>

class TklActionSet;
class TklConvertEdit;
class TklFloatPropertyEdit;
class TklParts;
class TklPlatformComboBox;
class TklPlatformControl;
class TklVectorPropertyEdit;
class TqmContainedPoint;

// The keyed texts of point selection and the snaps.
enum class TklPointText : std::uint8_t {
  SelectPoint,
  Absolute,
  Relative,
  Error,
  SelectCenterLine,
  End1OutsideRange,
  End2OutsideRange,
  None,
  SelectNode,
  SelectFaceCoords,
};

class TklPointSelectionTexts {
 public:
  // Module start-up.
  static void Register();
  static void Forget();
  // The current wording; the default before start-up.
  static std::string Text(TklPointText text);
  // "<" + the text of "NONE_STR" + ">": the first item of the object combos.
  static std::string NoneItem();
  // The docked dialogs as translatable frame classes (the windowed part of
  // the module).
  static void RegisterDialogs();
};

// How a point command's view action is made.
enum class TklPointActionKind : std::uint8_t {
  // An action set of a box action and a snap cross.
  BoxAndCross,
  // A snap cross alone.
  SnapCross,
  // An action set of a box action, a rubber-band line and a snap cross.
  BoxLineAndCross,
};

// The static coordinate of a cursor plane: Z for XY (0), Y for XZ (1), X for YZ (2).
int StaticCoordinateOfPlane(int planeIndex);

// Listens to the accepted signal (Enter) of an edit, or lets go of it.
void TklListenEditAccepted(TklObject* listener, TklConvertEdit* edit, const TklHandler& handler, bool listen);

// Moves the listener of the accepted signal from the held edit to the new
// one, which the holder then holds.
template <class Edit>
class TklControlRef;
template <class Edit>
void TklReplaceAcceptedEdit(TklEventObject* holder, TklControlRef<Edit>& held, Edit* edit, const TklHandler& handler);

// The messenger whose end is the end of the control: an edit's own, else
// that of the form or frame owning the control; none without one.
TklEventObject* TklControlMessenger(TklPlatformComboBox* control);
TklEventObject* TklControlMessenger(TklFloatPropertyEdit* control);
TklEventObject* TklControlMessenger(TklVectorPropertyEdit* control);

// A dialog control held by reference: the holder watches the control's
// messenger and forgets the control when it goes.
template <class T>
class TklControlRef {
 public:
  T* Get() const { return control_; }
  void Set(TklEventObject* holder, T* control) {
    if (watched_) watched_->RemoveDestroyObserver(holder);
    control_ = control;
    watched_ = control ? TklControlMessenger(control) : nullptr;
    if (watched_) watched_->AddDestroyObserver(holder);
  }
  // Run from the holder's ObjectDestroyed.
  void Forget(const TklEventObject* object) {
    if (!watched_ || object != watched_) return;
    control_ = nullptr;
    watched_ = nullptr;
  }

 private:
  T* control_ = nullptr;
  TklEventObject* watched_ = nullptr;
};

template <class Edit>
void TklReplaceAcceptedEdit(TklEventObject* holder, TklControlRef<Edit>& held, Edit* edit, const TklHandler& handler) {
  TklListenEditAccepted(holder, held.Get(), handler, false);
  held.Set(holder, edit);
  TklListenEditAccepted(holder, edit, handler, true);
}

class TklSelect3DPointBaseCommand : public TklManagedCommand {
 public:
  explicit TklSelect3DPointBaseCommand(std::uint8_t flags = 0,
                                       TklPointActionKind kind = TklPointActionKind::BoxAndCross);
  // The given action is held by reference.
  TklSelect3DPointBaseCommand(TklAction* action, std::uint8_t flags);
  ~TklSelect3DPointBaseCommand() override;

  virtual TqmPointRec GetPoint() const { return point_; }
  virtual void SetPoint(const TqmPointRec& point) { point_ = point; }
  // X, Y and Z with w = 1.
  virtual TqmPointRec GetPointAsVector() const;
  virtual void SetPointCopy(const TqmPointRec& point) { SetPoint(TqmPointRec(point)); }
  // The restricting list when set, else every part of the owner's design.
  virtual TklParts& GetPickableParts();
  virtual void SetPickableParts(const TklParts& parts);
  bool HasRestrictingParts() const { return restricting_ != nullptr; }
  // Pickable parts that are (un)selected in the owner; empty without owner.
  virtual TklParts& PickableSelectedParts();
  virtual TklParts& PickableUnselectedParts();
  TklActionSet* GetActionSet() const { return actionSet_; }

  void ObjectDestroyed(TklEventObject* object) override;
  // Picks and hover are always heard, whatever the connect flags.
  void AttachAction(TklAction* action) override;
  void DetachAction(TklAction* action) override;
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  // Stores the point and finishes; no point-selected signal.
  void HandlePointSelected(TklSelectEntityPacket* packet) override;
  void HandlePointHovered(TklSelectEntityPacket* packet) override;

 private:
  void MakeLists();
  void MakeAction(TklPointActionKind kind);
  // Refills the list with the pickable parts the owner selects, or the
  // others.
  TklParts& PickableSide(TklParts& list, bool selected);

  TqmPointRec point_;
  std::unique_ptr<TklParts> restricting_;
  std::unique_ptr<TklParts> selected_;
  std::unique_ptr<TklParts> unselected_;
  // Owned as the command's own action; watched so that it is forgotten.
  TklActionSet* actionSet_ = nullptr;
  std::unique_ptr<TklParts> allParts_;
};

// The free pick with the "Select Point" dialog's point edit, active plane
// combo and static plane edit (none owned).
class TklSelect3DPointCommand : public TklSelect3DPointBaseCommand {
 public:
  using TklSelect3DPointBaseCommand::TklSelect3DPointBaseCommand;
  ~TklSelect3DPointCommand() override;

  TklVectorPropertyEdit* GetPointEdit() const { return pointEdit_.Get(); }
  virtual void SetPointEdit(TklVectorPropertyEdit* edit);
  TklPlatformComboBox* GetActivePlaneCombo() const { return planeCombo_.Get(); }
  virtual void SetActivePlaneCombo(TklPlatformComboBox* combo);
  TklFloatPropertyEdit* GetPlaneEdit() const { return planeEdit_.Get(); }
  virtual void SetPlaneEdit(TklFloatPropertyEdit* edit);
  // The combo shows the owner's cursor plane.
  virtual void SyncActivePlaneCombo();
  virtual void AcceptPointEdit(TklEventObject* sender, TklSIGArgs* args);
  virtual void AcceptPlaneEdit(TklEventObject* sender, TklSIGArgs* args);
  virtual void ActivePlaneComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  // The owner's cursor plane; 0 without owner.
  int CursorPlaneIndex() const;

  void SetOwner(TklDesignManager* owner) override;
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandlePointHovered(TklSelectEntityPacket* packet) override;
  void HandleFocusRequested(TklEventObject* sender, TklSIGArgs* args) override;
  void ObjectDestroyed(TklEventObject* object) override;

 protected:
  // The point and static plane edits show the point.
  void ShowInEdits(const TqmPointRec& point);
  // The point edit's point goes to the action's AcceptPoint or AcceptVector.
  void HandPointEditToAction(bool asVector);

 private:
  TklControlRef<TklVectorPropertyEdit> pointEdit_;
  TklControlRef<TklPlatformComboBox> planeCombo_;
  TklControlRef<TklFloatPropertyEdit> planeEdit_;
};

// The free pick measured from a datum point, with the "Absolute"/"Relative"
// datum combo; "@" before a typed point makes that one entry relative.
class TklSelectRelative3DPointCommand : public TklSelect3DPointCommand {
 public:
  explicit TklSelectRelative3DPointCommand(std::uint8_t flags = 0,
                                           TklPointActionKind kind = TklPointActionKind::BoxAndCross);
  TklSelectRelative3DPointCommand(TklAction* action, std::uint8_t flags);
  ~TklSelectRelative3DPointCommand() override;

  // One choice for every relative point command, kept from one to the next.
  static bool RelativeDatumMode();
  static void SetRelativeDatumMode(bool relative);

  TqmPointRec GetDatumPoint() const { return datum_; }
  void SetDatumPoint(const TqmPointRec& point) { datum_ = point; }
  TklPlatformComboBox* GetDatumCombo() const { return datumCombo_.Get(); }
  virtual void SetDatumCombo(TklPlatformComboBox* combo);
  virtual void RefreshPointEdit();
  // Relative to the datum in relative mode; else the point.
  virtual TqmPointRec DisplayedPoint(const TqmPointRec& point) const;
  // Moved by the datum in relative mode or when forced.
  virtual TqmPointRec ToAbsolute(bool force, const TqmPointRec& point) const;
  virtual void DatumComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);
  TqmContainedPoint& AcceptedPoint() const { return *accepted_; }

  void SetPointEdit(TklVectorPropertyEdit* edit) override;
  void AcceptPointEdit(TklEventObject* sender, TklSIGArgs* args) override;
  void AcceptPlaneEdit(TklEventObject* sender, TklSIGArgs* args) override;
  void HandlePointHovered(TklSelectEntityPacket* packet) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TqmPointRec datum_;
  TklControlRef<TklPlatformComboBox> datumCombo_;
  std::unique_ptr<TqmContainedPoint> accepted_;
};

#pragma once
// A point held at an angle to a neighbouring part: first the reference part
// is chosen among the parts linked to the active part (a click, or the
// object combo), then the point, which stays on the ray from the datum at
// the angle to the reference part's axis, with the angle shown as an arc.
//
// Non-visual: the angle edit, the object combo and the refusal message are
// reached only from the windowed KelActivePointsDialogs.cpp.

#include "commands/selection/KelSelect3DPoint.h"

#include <cstdint>
#include <memory>
#include <string>

class Partyp;
class Tkl3DLineRelativeAngleModify;
class TklAngleDimensionAction;

class TklRelativeAngle3DPointCommand : public TklSelectRelative3DPointCommand {
 public:
  // The angle in radians.
  TklRelativeAngle3DPointCommand(Partyp* activePart, std::uint8_t flags, const TqmPointRec& datum, double angle);
  ~TklRelativeAngle3DPointCommand() override;
  // Set up again in place: new lists, no reference part.
  void Init(Partyp* activePart, std::uint8_t flags, const TqmPointRec& datum, double angle);

  // Module start-up: the keyed texts.
  static void RegisterTexts();
  static void ForgetTexts();
  static std::string NotSelectedText();

  double GetAngle() const { return angle_; }
  virtual void SetAngle(double angle);
  Partyp* GetActivePart() const { return activePart_; }
  virtual void SetActivePart(Partyp* part);
  Partyp* GetReferencePart() const { return referencePart_; }
  virtual void SetReferencePart(Partyp* part);
  // The reference part alone, or empty.
  virtual TklParts& ReferencePartList();
  TklParts& Candidates() const { return *candidates_; }
  TklParts& OtherParts() const { return *others_; }
  TklFloatPropertyEdit* GetAngleEdit() const { return angleEdit_.Get(); }
  virtual void SetAngleEdit(TklFloatPropertyEdit* edit);
  TklPlatformComboBox* GetObjectCombo() const { return objectCombo_.Get(); }
  virtual void SetObjectCombo(TklPlatformComboBox* combo);
  // The owned modifier set up on the datum, the angle, the reference part's
  // axis and the current point.
  virtual Tkl3DLineRelativeAngleModify* MakeModifier();
  Tkl3DLineRelativeAngleModify* Modifier() const { return modifier_; }
  virtual void RefreshObjectCombo();
  virtual void ChooseReferencePart(Partyp* part);
  virtual TklAngleDimensionAction* GetAngleDimensionAction() const;
  virtual void RefreshAngleDimension();
  virtual void HandleAngleAccepted(TklEventObject* sender, TklSIGArgs* args);
  virtual void ObjectComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args);

  void ObjectDestroyed(TklEventObject* object) override;
  void AttachAction(TklAction* action) override;
  void DetachAction(TklAction* action) override;
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleSuspended(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleFocusRequested(TklEventObject* sender, TklSIGArgs* args) override;
  // Without a reference part: a beep and the message, and the command waits on.
  void HandlePointSelected(TklSelectEntityPacket* packet) override;
  void HandlePointHovered(TklSelectEntityPacket* packet) override;

  // The message box of a point picked before the reference part (windowed).
  static void ReportNoReference();
  // The modifier leaves the view action and is owned here again.
  void TakeModifierBack();

 private:
  void ShowCross(bool shown);
  void ShowAngle();

  double angle_ = 0.0;
  Partyp* activePart_ = nullptr;
  Partyp* referencePart_ = nullptr;
  // Owned here while no action holds it.
  std::unique_ptr<Tkl3DLineRelativeAngleModify> ownedModifier_;
  Tkl3DLineRelativeAngleModify* modifier_ = nullptr;
  TklControlRef<TklFloatPropertyEdit> angleEdit_;
  TklControlRef<TklPlatformComboBox> objectCombo_;
  std::unique_ptr<TklParts> candidates_;
  std::unique_ptr<TklParts> others_;
  std::unique_ptr<TklParts> reference_;
  std::unique_ptr<TqmContainedPoint> anglePoint_;
};

#pragma once
// Creating a part from two picked points: the first point (free, or snapped
// to a node or centre-line point of another part) places a new part of no
// length, and an activate command then places its second end. Cancelling
// after the first point takes the new part out of the design again.
//
// The duct variants make a duct part with a round section of the default
// diameter at both ends, or a construction line (a duct part without a
// section, drawn as its centre line), link them where they were snapped,
// asking first where the other part is a construction line, and open a new
// duct part in the part designer once its second end is placed.

#include "commands/KelManagedCommands.h"
#include "foundation/KelVector.h"

#include <cstdint>
#include <memory>
#include <string>

class LinkNodetyp;
class Partyp;
class TklModifiedSelect3DPointCommand;
class TklPartActivatePointsSelectCommand;
class TklDuctDesignManager;
class Ductsetyp;

class TklPartCreatePointsSelectCommand : public TklManagedCommands {
 public:
  explicit TklPartCreatePointsSelectCommand(std::uint8_t connectFlags = 0);
  ~TklPartCreatePointsSelectCommand() override;

  // Module start-up: the keyed texts of the create, activate and axis
  // commands.
  static void StartModule();
  static void StopModule();
  static std::string TextOf(const std::string& key);

  TklModifiedSelect3DPointCommand* GetPointPicker() const { return picker_; }
  TklPartActivatePointsSelectCommand* GetActivateCommand() const { return activate_; }
  Partyp* GetNewPart() const { return newPart_; }
  virtual void SetNewPart(Partyp* part);
  // The new part's 1-based index in the owner's design; 0 without design or
  // part.
  virtual int NewPartIndex() const;
  bool GetLineActionFlag() const { return lineAction_; }
  // Also handed to an existing activate command.
  virtual void SetLineActionFlag(bool on);
  Partyp* GetSnappedPart() const { return snappedPart_; }
  LinkNodetyp* GetSnappedNode() const { return snappedNode_; }
  TqmPointRec GetFirstPoint() const { return first_; }

  // Made at the first point; none here.
  virtual Partyp* CreateNewPart() { return nullptr; }
  // Places the second end; none here.
  virtual std::unique_ptr<TklPartActivatePointsSelectCommand> CreateActivateCommand() { return nullptr; }
  virtual void HandleFreePointSelected(TklEventObject* sender, TklSIGArgs* args);
  virtual void HandleSnapPointSelected(TklEventObject* sender, TklSIGArgs* args);
  // Asks the question (Yes, No); on Yes the part links its node with the
  // other node, and the answer is true.
  virtual bool AskAndLink(Partyp* part, LinkNodetyp* node, LinkNodetyp* otherNode, const std::string& question);
  // The activate command's completion and its second point's node.
  virtual void HandleActivateCompleted(TklEventObject* sender, TklSIGArgs* args) {
    (void)sender;
    (void)args;
  }
  virtual void HandleActivated(TklEventObject* sender, TklSIGArgs* args) {
    (void)sender;
    (void)args;
  }

  // The picker snaps to and picks on every part of the owner's design.
  void SetOwner(TklDesignManager* owner) override;
  // A new part made before the cancel leaves the design.
  void HandleCancel() override;
  void ObjectDestroyed(TklEventObject* object) override;

  // The question box (windowed): true for Yes.
  static bool ConfirmLink(const std::string& question);

 protected:
  // The owner's design as a duct design; none otherwise.
  Ductsetyp* OwnerDuctDesign() const;
  TklDuctDesignManager* OwnerDuctManager() const;

 private:
  // The activate command takes the line-action flag and joins as a child.
  void StartActivate(bool escapable);
  // The free pick's docked dialog (windowed).
  void BuildDialogs();

  TklModifiedSelect3DPointCommand* picker_ = nullptr;
  Partyp* snappedPart_ = nullptr;
  LinkNodetyp* snappedNode_ = nullptr;
  TqmPointRec first_{0, 0, 0, 1};
  TklPartActivatePointsSelectCommand* activate_ = nullptr;
  Partyp* newPart_ = nullptr;
  bool lineAction_ = false;
};

class TklDuctPartCreatePointsSelectCommand : public TklPartCreatePointsSelectCommand {
 public:
  explicit TklDuctPartCreatePointsSelectCommand(std::uint8_t connectFlags = 0);

  Partyp* CreateNewPart() override;
  std::unique_ptr<TklPartActivatePointsSelectCommand> CreateActivateCommand() override;
  void HandleActivated(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleActivateCompleted(TklEventObject* sender, TklSIGArgs* args) override;

 protected:
  // The question asked before linking to a construction line.
  virtual std::string LinkQuestion() const;
  // Links the part's node with the other part's: asks first when the other
  // part is a construction line.
  virtual void LinkToPart(Partyp* part, LinkNodetyp* node, Partyp* otherPart, LinkNodetyp* otherNode);
};

class TklDuctConstructionLineCreatePointsSelectCommand : public TklDuctPartCreatePointsSelectCommand {
 public:
  explicit TklDuctConstructionLineCreatePointsSelectCommand(std::uint8_t connectFlags = 0);

  Partyp* CreateNewPart() override;
  std::unique_ptr<TklPartActivatePointsSelectCommand> CreateActivateCommand() override;
  void HandleActivateCompleted(TklEventObject* sender, TklSIGArgs* args) override;

 protected:
  std::string LinkQuestion() const override;
  // A construction line always asks.
  void LinkToPart(Partyp* part, LinkNodetyp* node, Partyp* otherPart, LinkNodetyp* otherNode) override;
};

#pragma once
// "AxialCopy": the parts to copy are shown, every other part of the duct
// design can be picked; the picked part becomes the axis, and the "Axial
// Copy Wizard" copies the first part to copy round that part's axis. On OK
// the copies join the design; Cancel leaves it as it was. Either way the
// command then ends.

#include "commands/KelManagedCommands.h"

#include <memory>
#include <string>

class DuctPartyp;
class TklParts;

class TklDuctAxialCopySelectAxisCommand : public TklManagedCommand {
 public:
  // The list is copied.
  explicit TklDuctAxialCopySelectAxisCommand(const TklParts& partsToCopy);
  ~TklDuctAxialCopySelectAxisCommand() override;

  // Module start-up: "Select Object Copy Axis" and "Axial Copy Wizard".
  static void StartModule();
  static void StopModule();
  static std::string TextOf(const std::string& key);

  const TklParts& PartsToCopy() const { return *parts_; }
  DuctPartyp* GetAxisPart() const { return axis_; }

  // Picks reach the command itself, whatever its connect flags; letting go
  // of the action stops them (the base's detach).
  void AttachAction(TklAction* action) override;
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  // A duct part of the design other than the parts to copy becomes the axis
  // part; the wizard runs and the command ends. Anything else is passed over.
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  void ObjectDestroyed(TklEventObject* object) override;

  // The wizard over the axis part: true after OK, the copies built.
  virtual bool RunWizard();

 private:
  void SetAxisPart(DuctPartyp* part);

  std::unique_ptr<TklParts> parts_;
  DuctPartyp* axis_ = nullptr;
};

#pragma once
// Picks one link node of the design: the node markers are the only
// selectable entities; a click on one finishes with the node and the part
// that owns it.
//
// Non-visual.

#include "commands/KelManagedCommands.h"

#include <cstdint>
#include <string>

class LinkNodetyp;
class Partyp;
class TklLinkNodesSet;
class TklParts;

class TklNodeSelectCommand : public TklManagedCommand {
 public:
  explicit TklNodeSelectCommand(std::uint8_t flags = 0);
  ~TklNodeSelectCommand() override;

  // Module start-up: "SELECT_NODE_STR".
  static void RegisterTexts();
  static void ForgetTexts();

  TklEntity* GetNodeEntity() const { return nodeEntity_; }
  virtual void SetNodeEntity(TklEntity* entity);
  Partyp* GetPart() const { return part_; }
  virtual void SetPart(Partyp* part);
  LinkNodetyp* GetNode() const { return node_; }
  virtual void SetNode(LinkNodetyp* node);
  // Every design part into the parts, and their node sets into the set.
  virtual void CollectNodeSets(TklLinkNodesSet& sets, TklParts& parts) const;

  void AttachAction(TklAction* action) override;
  void DetachAction(TklAction* action) override;
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  void ObjectDestroyed(TklEventObject* object) override;

 private:
  TklEntity* nodeEntity_ = nullptr;
  Partyp* part_ = nullptr;
  LinkNodetyp* node_ = nullptr;
};

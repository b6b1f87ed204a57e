#pragma once
// Picks one part among the snap parts: only they are shown and pickable,
// and a click on one, or a choice in the docked dialog's part combo,
// finishes the command with that part.
//
// Non-visual: the combo is read by the snap command's windowed operations.

#include "commands/snaps/KelSnapCommands.h"

class TklSnapPartCommand : public TklSnapCommand {
 public:
  explicit TklSnapPartCommand(std::uint8_t flags = 0);

  void HandleStarted(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleRedisplay(TklEventObject* sender, TklSIGArgs* args) override;
  void HandleEntityPicked(TklSelectEntityPacket* packet) override;
  // The picked part's node-line modifier.
  std::unique_ptr<TklModify> CreateModifier() override;
  void PartComboChange(TklPlatformComponent* sender, TklPlatformEventArgs& args) override;
};
